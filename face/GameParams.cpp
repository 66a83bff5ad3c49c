#include "face/GameParams.h"

#include "data/TimeUtils.h"
#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/PngCodec.h"
#include "engine/Texture.h"
#include "face/Capture.h"
#include "face/FaceAliasManager.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

namespace mivo {

namespace {

namespace fs = std::filesystem;

// Writes a file so that a crash leaves either the old or the complete new one.
bool WriteFileAtomic(const fs::path& file, std::string_view text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out)
            return false;
    }
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// Keeps a stored value that could not be read, so that nothing written later destroys it: a
// file in the data folder, or, when that cannot be written, a second store key.
void KeepUnreadable(std::string_view key, const std::string& text, std::string_view why) {
    const auto stamp = static_cast<long long>(std::trunc(TimeUtils::GetTimeStamp()));
    const fs::path file =
        eng::Application::DataPath() / (std::string(key) + ".unreadable-" + std::to_string(stamp) + ".json");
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

std::optional<std::string> Stored(std::string_view key) {
    eng::KeyValueStore* store = eng::KeyValueStore::Current();
    if (store == nullptr)
        return std::nullopt;
    std::optional<std::string> text = store->GetString(key);
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

void LoadSaveInfos() {
    GameParams::SaveInfos_.clear();
    const std::optional<std::string> text = Stored(GameParams::SaveInfosKey);
    if (!text)
        return;
    const std::optional<eng::Json> json = eng::ParseJson(*text);
    if (!json || !json->is_object()) {
        KeepUnreadable(GameParams::SaveInfosKey, *text, "不是 JSON 对象");
        return;
    }
    const auto target = json->find("target");
    if (target == json->end() || target->is_null())
        return;
    if (!target->is_array()) {
        KeepUnreadable(GameParams::SaveInfosKey, *text, "target 不是数组");
        return;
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
        if (!keys[i].is_string() || !values[i].is_number()) {
            lossy = true;
            continue;
        }
        GameParams::Unlocks_[keys[i].get<std::string>()] = values[i].get<int>();
    }
    if (lossy)
        KeepUnreadable(GameParams::UnlocksKey, *text, "部分记录无法读取");
    FaceAliasManager::Upgrade(GameParams::Unlocks_);
}

} // namespace

void GameParams::Init() {
    LoadSaveInfos();
    LoadUnlocks();
}

bool GameParams::SaveData() {
    eng::KeyValueStore* store = eng::KeyValueStore::Current();
    if (store == nullptr) {
        eng::LogError("存档失败：没有存储");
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
    Index_ = std::clamp(Index_, 0, static_cast<int>(Ctrls_.size()));
    Ctrls_.erase(Ctrls_.begin() + Index_, Ctrls_.end());
    Ctrls_.emplace_back(tab1, index1, tab2, index2);
    ++Index_;
}

void GameParams::PushColor(int tab, int select, ColorCtrl change) {
    Push(tab, select, tab, select);
    Ctrls_.back().Color_ = std::move(change);
}

void GameParams::PushFace(int tab, int select, FaceCtrl change) {
    Push(tab, select, tab, select);
    Ctrls_.back().Face_ = std::move(change);
}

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
        CurSaveInfo_ = SaveInfos_[static_cast<std::size_t>(value2)];
        return;
    }
    if (value2 != -1)
        eng::LogError("没有这个存档：" + std::to_string(value2) + "，开始新的脸");
    CurSaveInfo_ = std::make_shared<SaveInfo>(Sex_);
}

void GameParams::SaveCurInfo(std::vector<SubInfo> StrNames_) {
    const Capture* capture = Capture::inst_;
    SaveCurInfo(std::move(StrNames_), capture != nullptr ? &capture->screenShot : nullptr);
}

void GameParams::SaveCurInfo(std::vector<SubInfo> StrNames_, FaceColors colors) {
    if (!CurSaveInfo_)
        CurSaveInfo_ = std::make_shared<SaveInfo>(Sex_);
    CurSaveInfo_->Colors_ = std::move(colors);
    SaveCurInfo(std::move(StrNames_));
}

void GameParams::SaveCurInfo(std::vector<SubInfo> StrNames_, const eng::Texture* shot) {
    if (!CurSaveInfo_)
        CurSaveInfo_ = std::make_shared<SaveInfo>(Sex_);
    SaveInfo& info = *CurSaveInfo_;
    info.Info_ = std::move(StrNames_);
    info.Time_ = TimeUtils::GetToNow();
    info.TimeNum_ = std::trunc(TimeUtils::GetTimeStamp());

    if (std::find(SaveInfos_.begin(), SaveInfos_.end(), CurSaveInfo_) == SaveInfos_.end()) {
        // The creation time names the thumbnail: two faces made within one second must not
        // share a file.
        const auto taken = [&info](const std::shared_ptr<SaveInfo>& other) {
            return other->OrderNumber_ == info.OrderNumber_;
        };
        while (std::any_of(SaveInfos_.begin(), SaveInfos_.end(), taken))
            info.OrderNumber_ += 1;
        SaveInfos_.push_back(CurSaveInfo_);
    }

    const auto thumbnailPath = ThumbnailPath(info);
    if (!thumbnailPath) {
        eng::LogError("存档编号不是非负整数，没有缩略图：" + info.Time_);
    } else if (shot != nullptr && !shot->Empty()) {
        const eng::Texture thumbnail = ScaleTexture(*shot, ThumbnailSize, ThumbnailSize);
        if (!eng::PngCodec::WriteFile(*thumbnailPath, thumbnail))
            eng::LogError("缩略图写入失败：" + thumbnailPath->string());
    } else {
        eng::LogError("没有截图，存档没有缩略图：" + thumbnailPath->filename().string());
    }

    std::stable_sort(SaveInfos_.begin(), SaveInfos_.end(),
                     [](const auto& a, const auto& b) { return a->TimeNum_ > b->TimeNum_; });
    SaveData();
}

eng::Texture GameParams::ScaleTexture(const eng::Texture& source, int targetWidth, int targetHeight) {
    eng::Texture target(targetWidth, targetHeight);
    if (target.Empty() || source.Empty())
        return target;
    std::span<eng::Color32> pixels = target.MutablePixels();
    const auto to8 = [](float c) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    };
    const float invW = 1.0f / static_cast<float>(targetWidth);
    const float invH = 1.0f / static_cast<float>(targetHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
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
    return Unlocks_.find(name) != Unlocks_.end();
}

void GameParams::Clear() {
    Sex_ = 0;
    Ctrls_.clear();
    Index_ = 0;
    SaveInfos_.clear();
    CurSaveInfo_.reset();
    Unlocks_.clear();
}

} // namespace mivo
