/*
 * Shows the saved faces of GameParams::SaveInfos_ as list cells and lets the user reopen or delete
 * them. A cell knows its face by the index in that store, so after a deletion Init() counts the
 * faces again. RenderCell writes the thumbnail's address into the icon as its data, then takes the
 * texture from thumbnails_ or starts a download. When a download arrives, it finds its icons by
 * that address, and the cache is trimmed to its budget. Edit mode is a single flag, which
 * ApplyEditLook puts on the cells one by one.
 */
#include "face/HistoryWnd.h"

#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "face/GameParams.h"
#include "face/SaveInfo.h"
#include "platform/DownloadJson.h"
#include "toolkit/Component.h"
#include "toolkit/Controller.h"
#include "toolkit/Events.h"
#include "toolkit/Loader.h"
#include "toolkit/Transition.h"
#include "ui/WindowLayout.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace mivo {

HistoryWnd::HistoryWnd() = default;

HistoryWnd::~HistoryWnd() = default;

std::optional<std::filesystem::path> HistoryWnd::ThumbnailFile(const SaveInfo& info) {
    return GameParams::ThumbnailPath(info);
}

std::optional<std::string> HistoryWnd::ThumbnailUrl(const SaveInfo& info) {
    const auto name = info.ThumbnailName();
    if (!name)
        return std::nullopt;
    return eng::Application::FileUrl(eng::Application::DataPath() / *name);
}

tk::Controller* HistoryWnd::Model_() const {
    tk::Component* wnd = Wnd_();
    return wnd != nullptr ? wnd->GetController("_Model") : nullptr;
}

bool HistoryWnd::OnOpen() {
    exitBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_ExitBtn"));
    editor_ = tk::Ref<tk::Button>(Child<tk::Button>("_Editor"));
    list_ = tk::Ref<tk::List>(Child<tk::List>("_List"));
    title_ = tk::Ref<tk::Element>(Child("title"));
    isEditor_ = false;
    thumbnails_.clear();
    if (tk::Button* exit = exitBtn_.Get())
        Listen(exit->onClick, [this](tk::EventContext&) { Close(); });
    if (tk::Button* editor = editor_.Get())
        Listen(editor->onClick, [this](tk::EventContext&) { OnEditor(); });
    if (tk::List* list = list_.Get()) {
        // Taps are handled by each cell's own onClick, set in RenderCell, so the list needs no
        // selection of its own.
        list->SetSelectionMode(tk::ListSelection::None);
        list->itemRenderer = Guard([this](int index, tk::Component& cell) { RenderCell(index, cell); });
    }
    Init();
    return UIBase::OnOpen();
}

bool HistoryWnd::OnShow() {
    // The cache goes by the face's number, which says nothing about the file's content: a picture
    // rewritten under the same number would otherwise go on showing its old texture.
    thumbnails_.clear();
    Init();
    return UIBase::OnShow();
}

bool HistoryWnd::OnClose() {
    thumbnails_.clear();
    return UIBase::OnClose();
}

void HistoryWnd::InitLayout(tk::Component& wnd) {
    SetWidthFollows(wnd, {{"_ExitBtn", tk::WidthFollow::Left}, {"_Editor", tk::WidthFollow::Right}});
}

void HistoryWnd::ChangeLge() {
    MText_(title_.Get(), "历史[大]");
    MText_(editor_.Get(), "编辑");
}

void HistoryWnd::Init() {
    const int n = static_cast<int>(GameParams::SaveInfos_.size());
    if (tk::List* list = list_.Get()) {
        // With 2 faces the list still has 6 cells, and RenderCell hides the last 4; with 9 faces
        // it has 9.
        list->SetNumItems(std::max(MinCells, n));
    }
    // Page 1 of the controller is the empty view, page 0 the list.
    if (tk::Controller* model = Model_())
        model->SetSelectedIndex(n == 0 ? 1 : 0);
}

void HistoryWnd::RenderCell(int index, tk::Component& cell) {
    const auto& faces = GameParams::SaveInfos_;
    // Covers the surplus cells as well as null entries in the store. The cell may have shown a
    // face earlier, so its old click handler is removed along with its looks.
    if (index < 0 || index >= static_cast<int>(faces.size()) || !faces[static_cast<std::size_t>(index)]) {
        cell.SetVisible(false);
        cell.onClick.Clear();
        return;
    }
    cell.SetVisible(true);
    const SaveInfo& info = *faces[static_cast<std::size_t>(index)];
    if (tk::Element* title = cell.GetChild("title"))
        title->SetPlainText(info.Time_);
    if (auto* close = cell.GetChild<tk::Button>("_CloseBtn")) {
        // OnRemove reads this back with DataAs<int>, so the data has to stay an int.
        close->SetData(index);
        close->onClick.Set(Guard([this](tk::EventContext& context) { OnRemove(&context); }));
    }
    cell.onClick.Set(Guard([this, index](tk::EventContext&) { Reopen(index); }));
    // Cells that scroll into view in edit mode join in at once.
    ApplyEditLook(cell);

    auto* icon = cell.GetChild<tk::Loader>("icon");
    if (icon == nullptr)
        return;
    // Cleared before the early returns below, so that a reused cell does not keep the picture of
    // the face it showed before.
    icon->Clear();
    const auto number = info.ThumbnailNumber();
    const auto url = ThumbnailUrl(info);
    if (!number || !url) {
        eng::LogError("存档编号不是非负整数，没有缩略图：" + info.Time_);
        // Without an address the icon cannot be matched by IconsShowing, so a late download for
        // the cell's earlier face passes it by.
        icon->SetData({});
        return;
    }
    if (const auto cached = thumbnails_.find(*number); cached != thumbnails_.end()) {
        // The address is needed for a cached picture too: KeepThumbnailsInBudget uses it to tell
        // which thumbnails are on screen.
        icon->SetData(*url);
        icon->SetTexture(cached->second.texture);
        return;
    }
    // A cell of a scrolling list is handed other faces as it scrolls, so the thumbnail goes to
    // whichever cells show its address when it arrives, not to the cell that asked for it.
    icon->SetData(*url);
    const std::int64_t key = *number;
    // A second cell asking for the same face starts no second download. Its address is already
    // set, so the one on its way serves it too.
    if (!loading_.insert(key).second)
        return;
    eng::WebRequestOptions limits;
    limits.maxBodyBytes = ThumbnailMaxBytes;
    limits.textureLimits = eng::PngLimits::Square(ThumbnailMaxSide);
    auto arrived = Guard([this, key, wanted = *url](const std::shared_ptr<eng::Texture>& texture) {
        // Done before the check for failure, so that a face whose download failed can be asked for
        // again at a later render.
        loading_.erase(key);
        if (!texture)
            return;
        thumbnails_[key] = {wanted, texture};
        ShowThumbnail(wanted, texture);
        KeepThumbnailsInBudget();
    });
    DownloadJson::DownImg(*url, std::move(arrived), limits);
}

// Counts four bytes a pixel, so a 200 x 200 thumbnail takes 160,000 bytes and 104 of them fit into
// the budget of 16,777,216. Textures in the map are never null, because failed downloads are not
// stored.
std::size_t HistoryWnd::ThumbnailBytes_() const {
    std::size_t bytes = 0;
    for (const auto& [key, thumbnail] : thumbnails_)
        bytes += static_cast<std::size_t>(thumbnail.texture->Width()) *
                 static_cast<std::size_t>(thumbnail.texture->Height()) * 4;
    return bytes;
}

// Goes through the cache from the lowest number up and drops pictures that no cell shows, adding
// up the total again before each step. It stops as soon as the rest fits. Pictures on screen are
// kept even if they alone exceed the budget.
void HistoryWnd::KeepThumbnailsInBudget() {
    for (auto it = thumbnails_.begin(); it != thumbnails_.end() && ThumbnailBytes_() > ThumbnailBudget;)
        it = IconsShowing(it->second.url).empty() ? thumbnails_.erase(it) : std::next(it);
}

void HistoryWnd::ShowThumbnail(const std::string& url, const std::shared_ptr<eng::Texture>& texture) {
    for (tk::Loader* icon : IconsShowing(url))
        icon->SetTexture(texture);
}

std::vector<tk::Loader*> HistoryWnd::IconsShowing(const std::string& url) const {
    std::vector<tk::Loader*> icons;
    const tk::List* list = list_.Get();
    if (list == nullptr)
        return icons;
    for (tk::Component* cell : list->Cells()) {
        auto* icon = cell->GetChild<tk::Loader>("icon");
        const auto* shows = icon != nullptr ? icon->DataAs<std::string>() : nullptr;
        if (shows != nullptr && *shows == url)
            icons.push_back(icon);
    }
    return icons;
}

void HistoryWnd::ApplyEditLook(tk::Component& cell) const {
    if (tk::Controller* model = cell.GetController("_Model"))
        model->SetSelectedIndex(isEditor_ ? 1 : 0);
    tk::Transition* duang = cell.GetTransition("Duang");
    // A cell can be rendered again while it wobbles; the check lets the running transition go on
    // instead of starting it over.
    if (isEditor_) {
        if (duang != nullptr && !duang->IsPlaying())
            duang->Play(DuangTimes, 0, {});
    } else {
        if (duang != nullptr)
            duang->Stop(tk::TransitionStop::Freeze);
        // Freezing stops the wobble at whatever angle it has reached, so the cell is set upright
        // by hand.
        cell.SetRotation(0);
    }
}

void HistoryWnd::OnEditor() {
    isEditor_ = !isEditor_;
    if (tk::Button* editor = editor_.Get())
        editor->SetSelected(isEditor_);
    if (tk::List* list = list_.Get())
        for (tk::Component* cell : list->Cells())
            ApplyEditLook(*cell);
}

void HistoryWnd::Reopen(int index) {
    const auto& faces = GameParams::SaveInfos_;
    // The index dates from when the cell was rendered and is checked again against the store as it
    // is now.
    if (index < 0 || index >= static_cast<int>(faces.size()) || !faces[static_cast<std::size_t>(index)])
        return;
    Msg::Send(MsgID::StartPinlo, faces[static_cast<std::size_t>(index)]->Sex_, index);
}

void HistoryWnd::OnRemove(tk::EventContext* context) {
    // The delete button lies on the cell; its click must not open the face too.
    if (context != nullptr)
        context->StopPropagation();
    tk::Element* sender = context != nullptr ? context->Sender() : nullptr;
    const int* data = sender != nullptr ? sender->DataAs<int>() : nullptr;
    auto& faces = GameParams::SaveInfos_;
    if (data == nullptr || *data < 0 || *data >= static_cast<int>(faces.size()))
        return;
    const auto position = faces.begin() + *data;
    // This copy keeps the record alive after the erase: it is needed to put the face back, or to
    // name its thumbnail file.
    const std::shared_ptr<SaveInfo> removed = *position;
    faces.erase(position);
    // The store is written first: if that fails the face stays, thumbnail and all, and nothing
    // the user still has on record loses its picture.
    if (!GameParams::SaveData()) {
        // The erase has invalidated the iterator, so the place is worked out anew. Deleting index
        // 1 of A, B, C leaves A, C; inserting at 1 gives A, B, C again.
        faces.insert(faces.begin() + *data, removed);
        eng::LogError("删除存档失败：无法写入存档");
        Init();
        return;
    }
    if (removed) {
        if (const auto file = ThumbnailFile(*removed)) {
            std::error_code ec;
            std::filesystem::remove(*file, ec);
            // By now the store no longer has the face, so a file that cannot be deleted is only
            // logged. A file that was already missing sets no error.
            if (ec)
                eng::LogError("缩略图删除失败：" + file->string() + "：" + ec.message());
            if (const auto number = removed->ThumbnailNumber())
                thumbnails_.erase(*number);
        }
    }
    Init();
}

} // namespace mivo
