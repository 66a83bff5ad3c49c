#include "face/GameParams.h"

#include "data/TimeUtils.h"
#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/PngCodec.h"
#include "engine/ReplaceFile.h"
#include "engine/Texture.h"
#include "face/Capture.h"
#include "face/FaceAliasManager.h"
#include "face/Leftovers.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>
#include <utility>
#include <variant>

namespace mivo {

namespace {

namespace fs = std::filesystem;

// Writes a file so that a crash leaves either the old or the complete new one.
bool WriteFileAtomic(const fs::path& file, std::string_view text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    return eng::ReplaceFile(file, text, ec);
}

// The copy of an unreadable value kept before, if there is one: a value the app cannot read
// stays in the store until the next save replaces it, and is met again at every start.
std::optional<fs::path> KeptCopy(std::string_view key, const std::string& text) {
    const std::string prefix = std::string(key) + ".unreadable-";
    std::error_code ec;
    for (fs::directory_iterator it(eng::Application::DataPath(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code sizeEc;
        if (!name.starts_with(prefix) || !name.ends_with(".json") || it->file_size(sizeEc) != text.size())
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        const std::string kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (kept == text)
            return it->path();
    }
    return std::nullopt;
}

// Keeps a stored value that could not be read, so that nothing written later destroys it: a
// file in the data folder (one per distinct value), or, when that cannot be written, a second
// store key.
void KeepUnreadable(std::string_view key, const std::string& text, std::string_view why) {
    if (const auto kept = KeptCopy(key, text)) {
        eng::LogError(std::string("存档数据无法读取：") + std::string(key) + "（" + std::string(why) +
                      "），原数据已保存在 " + kept->string());
        return;
    }
    const auto stamp = static_cast<long long>(std::trunc(TimeUtils::GetTimeStamp()));
    const std::string base = std::string(key) + ".unreadable-" + std::to_string(stamp);
    // Another value kept within the same second has the name already; it must stay.
    fs::path file = eng::Application::DataPath() / (base + ".json");
    std::error_code ec;
    for (int n = 2; fs::exists(file, ec); ++n)
        file = eng::Application::DataPath() / (base + "-" + std::to_string(n) + ".json");
    if (WriteFileAtomic(file, text)) {
        eng::LogError(std::string("存档数据无法读取：") + std::string(key) + "（" + std::string(why) +
                      "），原数据已保存到 " + file.string());
        return;
    }
    if (eng::KeyValueStore* store = eng::KeyValueStore::Current())
        store->SetString(std::string(key) + ".unreadable", text);
    eng::LogError(std::string("存档数据无法读取：") + std::string(key) + "（" + std::string(why) +
                  "），原数据已另存于键 " + std::string(key) + ".unreadable");
}

// The text stored under a key; nothing when there is none. A number where text belongs is
// kept aside like any other unreadable value, since the next save would replace it.
std::optional<std::string> Stored(std::string_view key) {
    eng::KeyValueStore* store = eng::KeyValueStore::Current();
    if (store == nullptr)
        return std::nullopt;
    std::optional<eng::StoreValue> value = store->Get(key);
    if (!value)
        return std::nullopt;
    if (auto* text = std::get_if<std::string>(&*value))
        return text->empty() ? std::nullopt : std::optional<std::string>(std::move(*text));
    const std::string number = std::holds_alternative<int>(*value)
                                   ? std::to_string(std::get<int>(*value))
                                   : fmt::format("{}", std::get<float>(*value));
    KeepUnreadable(key, number, "是数字，不是文本");
    return std::nullopt;
}

// Reads the saved faces; true when a stored list was there and every face of it was read.
bool LoadSaveInfos() {
    GameParams::SaveInfos_.clear();
    const std::optional<std::string> text = Stored(GameParams::SaveInfosKey);
    if (!text)
        return false;
    const std::optional<eng::Json> json = eng::ParseJson(*text);
    if (!json || !json->is_object()) {
        KeepUnreadable(GameParams::SaveInfosKey, *text, "不是 JSON 对象");
        return false;
    }
    const auto target = json->find("target");
    if (target == json->end() || target->is_null())
        return true;
    if (!target->is_array()) {
        KeepUnreadable(GameParams::SaveInfosKey, *text, "target 不是数组");
        return false;
    }
    bool lossy = false;
    for (const eng::Json& entry : *target) {
        auto info = std::make_shared<SaveInfo>();
        if (!ReadSaveInfo(entry, *info, lossy)) {
            lossy = true;
            continue;
        }
        // A face saved before colours were chosen apart from shapes names its parts the old way.
        if (!entry.contains("_Colors"))
            FaceAliasManager::Upgrade(*info);
        GameParams::SaveInfos_.push_back(std::move(info));
    }
    if (lossy)
        KeepUnreadable(GameParams::SaveInfosKey, *text, "部分记录无法读取");
    return !lossy;
}

void LoadUnlocks() {
    GameParams::Unlocks_.clear();
    const std::optional<std::string> text = Stored(GameParams::UnlocksKey);
    if (!text)
        return;
    const std::optional<eng::Json> json = eng::ParseJson(*text);
    const auto arrayOf = [&json](const char* name) -> const eng::Json* {
        const auto it = json->find(name);
        return it != json->end() && it->is_array() ? &*it : nullptr;
    };
    if (!json || !json->is_object() || !arrayOf("keys") || !arrayOf("values")) {
        KeepUnreadable(GameParams::UnlocksKey, *text, "不是 keys/values 对象");
        return;
    }
    const eng::Json& keys = *arrayOf("keys");
    const eng::Json& values = *arrayOf("values");
    bool lossy = false;
    const std::size_t n = std::min(keys.size(), values.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::optional<int> value = eng::JsonNumberAs<int>(values[i]);
        if (!keys[i].is_string() || !value) {
            lossy = true;
            continue;
        }
        GameParams::Unlocks_[keys[i].get<std::string>()] = *value;
    }
    if (lossy)
        KeepUnreadable(GameParams::UnlocksKey, *text, "部分记录无法读取");
    FaceAliasManager::Upgrade(GameParams::Unlocks_);
}

} // namespace

void GameParams::Init() {
    const bool everyFaceRead = LoadSaveInfos();
    LoadUnlocks();
    const std::filesystem::path& folder = eng::Application::DataPath();
    Leftovers::RemoveTemporaryFiles(folder);
    // Only a list read whole says which thumbnails belong to no face; a face that could not be
    // read may still own one.
    if (!everyFaceRead)
        return;
    std::set<std::int64_t> referenced;
    for (const auto& info : SaveInfos_)
        if (const auto number = info->ThumbnailNumber())
            referenced.insert(*number);
    Leftovers::RemoveUnreferencedThumbnails(folder, referenced);
}

bool GameParams::SaveData() {
    eng::KeyValueStore* store = eng::KeyValueStore::Current();
    if (store == nullptr) {
        eng::LogError("存档失败：没有存储");
        return false;
    }
    // A store that could not open its file keeps values for this run only: a face written
    // there would look saved and be gone at the next start.
    if (store->InMemoryOnly()) {
        eng::LogError("存档失败：存储文件无法使用，存档不能保存");
        return false;
    }
    eng::Json list = eng::Json::array();
    for (const auto& info : SaveInfos_)
        list.push_back(*info);
    eng::Json json = eng::Json::object();
    json["target"] = std::move(list);
    return store->SetString(SaveInfosKey, eng::DumpJson(json));
}

bool GameParams::SaveUnlock() {
    eng::KeyValueStore* store = eng::KeyValueStore::Current();
    if (store == nullptr) {
        eng::LogError("解锁保存失败：没有存储");
        return false;
    }
    // Two parallel arrays filled in one loop, so that position i of both belongs to the same part,
    // as LoadUnlocks reads them.
    eng::Json keys = eng::Json::array();
    eng::Json values = eng::Json::array();
    for (const auto& [name, value] : Unlocks_) {
        keys.push_back(name);
        values.push_back(value);
    }
    eng::Json json = eng::Json::object();
    json["keys"] = std::move(keys);
    json["values"] = std::move(values);
    return store->SetString(UnlocksKey, eng::DumpJson(json));
}

void GameParams::Reset() {
    Index_ = 0;
    Ctrls_.clear();
}

void GameParams::Push(int tab1, int index1, int tab2, int index2) {
    // Index_ is public and may have been set from outside, so it is brought into range before it
    // is used as an iterator offset. With five records and Index_ 3, the last two are erased, the
    // new record becomes the fourth and Index_ becomes 4.
    Index_ = std::clamp(Index_, 0, static_cast<int>(Ctrls_.size()));
    Ctrls_.erase(Ctrls_.begin() + Index_, Ctrls_.end());
    Ctrls_.emplace_back(tab1, index1, tab2, index2);
    ++Index_;
}

void GameParams::PushColor(int tab, int select, ColorCtrl change) {
    // Both ends of the record name the same tab and position, so a step either way lands on the
    // tab where the colour was chosen. Push has just appended the record, so back() is the one to
    // receive the colour.
    Push(tab, select, tab, select);
    Ctrls_.back().Color_ = std::move(change);
}

void GameParams::PushFace(int tab, int select, FaceCtrl change) {
    Push(tab, select, tab, select);
    Ctrls_.back().Face_ = std::move(change);
}

// Only the sign of i counts, and 0 returns nothing. Going back lowers the cursor before reading,
// going forward reads before raising it, so both return the record stepped over. With three
// records and Index_ 3, Pop(-1) returns record 2 and leaves 2; Pop(1) then returns record 2 again
// and leaves 3.
std::optional<UserCtrl> GameParams::Pop(int i) {
    const int count = static_cast<int>(Ctrls_.size());
    Index_ = std::clamp(Index_, 0, count);
    if (i < 0) {
        if (Index_ == 0)
            return std::nullopt;
        --Index_;
        return Ctrls_[static_cast<std::size_t>(Index_)];
    }
    if (i > 0) {
        if (Index_ >= count)
            return std::nullopt;
        return Ctrls_[static_cast<std::size_t>(Index_++)];
    }
    return std::nullopt;
}

bool GameParams::IsZore() {
    return Index_ <= 0 || Ctrls_.empty();
}

bool GameParams::IsFull() {
    return Index_ >= static_cast<int>(Ctrls_.size()) || Ctrls_.empty();
}

void GameParams::SetCurSaveInfo(int value2) {
    if (value2 >= 0 && value2 < static_cast<int>(SaveInfos_.size())) {
        // Shares the pointer with the list, so a change to the current face is a change to the
        // saved entry. SaveCurInfo relies on this to recognise a face that is already listed.
        CurSaveInfo_ = SaveInfos_[static_cast<std::size_t>(value2)];
        return;
    }
    if (value2 != -1)
        eng::LogError("没有这个存档：" + std::to_string(value2) + "，开始新的脸");
    // Also reached for a bad position, after logging it. The new face joins SaveInfos_ only when
    // it is first saved.
    CurSaveInfo_ = std::make_shared<SaveInfo>(Sex_);
}

bool GameParams::SaveCurInfo(std::vector<SubInfo> StrNames_) {
    const Capture* capture = Capture::inst_;
    return SaveCurInfo(std::move(StrNames_), capture != nullptr ? &capture->screenShot : nullptr);
}

bool GameParams::SaveCurInfo(std::vector<SubInfo> StrNames_, FaceColors colors) {
    if (!CurSaveInfo_)
        CurSaveInfo_ = std::make_shared<SaveInfo>(Sex_);
    FaceColors before = std::exchange(CurSaveInfo_->Colors_, std::move(colors));
    if (SaveCurInfo(std::move(StrNames_)))
        return true;
    CurSaveInfo_->Colors_ = std::move(before);
    return false;
}

bool GameParams::SaveCurInfo(std::vector<SubInfo> StrNames_, const eng::Texture* shot) {
    if (!CurSaveInfo_)
        CurSaveInfo_ = std::make_shared<SaveInfo>(Sex_);
    SaveInfo& info = *CurSaveInfo_;
    // A save that cannot be written leaves the face as it was: nothing may look saved that is not.
    const SaveInfo before = info;
    const bool isNew = std::find(SaveInfos_.begin(), SaveInfos_.end(), CurSaveInfo_) == SaveInfos_.end();
    info.Info_ = std::move(StrNames_);
    info.Time_ = TimeUtils::GetToNow();
    info.TimeNum_ = std::trunc(TimeUtils::GetTimeStamp());

    if (isNew) {
        // The creation time names the thumbnail: two faces made within one second must not
        // share a file.
        const auto taken = [&info](const std::shared_ptr<SaveInfo>& other) {
            return other->OrderNumber_ == info.OrderNumber_;
        };
        while (std::any_of(SaveInfos_.begin(), SaveInfos_.end(), taken))
            info.OrderNumber_ += 1;
        SaveInfos_.push_back(CurSaveInfo_);
    }

    const auto byLastSave = [](const auto& a, const auto& b) { return a->TimeNum_ > b->TimeNum_; };
    const auto thumbnailPath = ThumbnailPath(info);
    bool thumbnailWritten = false;
    if (!thumbnailPath) {
        eng::LogError("存档编号不是非负整数，没有缩略图：" + info.Time_);
    } else if (shot != nullptr && !shot->Empty()) {
        const eng::Texture thumbnail = ScaleTexture(*shot, ThumbnailSize, ThumbnailSize);
        thumbnailWritten = eng::PngCodec::WriteFile(*thumbnailPath, thumbnail);
        // A face is only stored with its thumbnail: the history never lists one without it.
        if (!thumbnailWritten) {
            eng::LogError("缩略图写入失败，存档没有保存：" + thumbnailPath->string());
            info = before;
            if (isNew)
                std::erase(SaveInfos_, CurSaveInfo_);
            return false;
        }
    } else {
        eng::LogError("没有截图，存档没有缩略图：" + thumbnailPath->filename().string());
    }

    std::stable_sort(SaveInfos_.begin(), SaveInfos_.end(), byLastSave);
    if (SaveData())
        return true;
    eng::LogError("存档写入失败，存档没有保存：" + info.Time_);
    info = before;
    if (isNew) {
        std::erase(SaveInfos_, CurSaveInfo_);
        // The new face's thumbnail names no stored face.
        std::error_code ec;
        if (thumbnailWritten)
            std::filesystem::remove(*thumbnailPath, ec);
    }
    std::stable_sort(SaveInfos_.begin(), SaveInfos_.end(), byLastSave);
    return false;
}

// Width and height are scaled independently, so a source of other proportions is stretched.
eng::Texture GameParams::ScaleTexture(const eng::Texture& source, int targetWidth, int targetHeight) {
    eng::Texture target(targetWidth, targetHeight);
    // Returns the target unsampled when either texture is empty, before the divisions by its size.
    if (target.Empty() || source.Empty())
        return target;
    std::span<eng::Color32> pixels = target.MutablePixels();
    // Clamps before scaling so that a value outside 0 to 1 cannot wrap round in eight bits; 0.5
    // gives 128.
    const auto to8 = [](float c) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    };
    const float invW = 1.0f / static_cast<float>(targetWidth);
    const float invH = 1.0f / static_cast<float>(targetHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Column and row come from the running index: at width 200, pixel 450 is column 50 of row
        // 2.
        const auto x = static_cast<int>(i % static_cast<std::size_t>(targetWidth));
        const auto y = static_cast<int>(i / static_cast<std::size_t>(targetWidth));
        const eng::ColorF c =
            source.GetPixelBilinear(static_cast<float>(x) * invW, static_cast<float>(y) * invH);
        pixels[i] = {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
    }
    target.Apply();
    return target;
}

std::optional<std::filesystem::path> GameParams::ThumbnailPath(const SaveInfo& info) {
    const auto name = info.ThumbnailName();
    if (!name)
        return std::nullopt;
    return eng::Application::DataPath() / *name;
}

bool GameParams::IsUnlocked(std::string_view name) {
    // Presence decides, not the stored number.
    return Unlocks_.find(name) != Unlocks_.end();
}

void GameParams::Clear() {
    // Changes memory only; what the store holds stays until the next save.
    Sex_ = 0;
    Ctrls_.clear();
    Index_ = 0;
    SaveInfos_.clear();
    CurSaveInfo_.reset();
    Unlocks_.clear();
}

} // namespace mivo
