#pragma once

#include "toolkit/Button.h"
#include "toolkit/Element.h"
#include "toolkit/List.h"
#include "ui/UIBase.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eng {
class Texture;
}
namespace tk {
class Component;
class Controller;
class EventContext;
class Loader;
} // namespace tk

namespace mivo {

struct SaveInfo;

/// The saved faces, most recently saved first, each with its thumbnail and save time. Touching
/// one opens it in the editor; in edit mode each cell wobbles and shows a delete button.
class HistoryWnd : public UIBase {
public:
    /// Cells the list always has, shown or not.
    static constexpr int MinCells = 6;
    /// Plays of "Duang" asked for in edit mode: as good as endless.
    static constexpr int DuangTimes = 9999999;
    /// Thumbnails are written at 200 x 200; a file far larger than that is not one of ours and
    /// is not decoded.
    static constexpr std::uint32_t ThumbnailMaxSide = 512;
    /// Longest thumbnail file read.
    static constexpr std::size_t ThumbnailMaxBytes = std::size_t{4} << 20;
    /// Memory the loaded thumbnails may take; beyond it those of faces not on screen are let go
    /// (they load again when they scroll back into view).
    static constexpr std::size_t ThumbnailBudget = std::size_t{16} << 20;

    HistoryWnd();
    ~HistoryWnd() override;

    std::string PkgName_() const override { return "Game"; }
    std::string WndName_() const override { return "HistoryWnd"; }

    void ChangeLge() override;
    tk::Button* BackButton_() const override { return exitBtn_.Get(); }

    /// Counts the saved faces again: the list's cells and the empty view.
    void Init();
    /// Turns edit mode on or off.
    void OnEditor();
    /// A delete button was clicked: removes that face and its thumbnail.
    void OnRemove(tk::EventContext* context);

    bool IsEditor_() const { return isEditor_; }
    /// Bytes of pixels the loaded thumbnails hold.
    std::size_t ThumbnailBytes_() const;
    tk::List* List_() const { return list_.Get(); }
    tk::Controller* Model_() const;

    /// The thumbnail file of a saved face, or nullopt when its creation time is not a whole
    /// non-negative number (such a record never names a file).
    static std::optional<std::filesystem::path> ThumbnailFile(const SaveInfo& info);
    /// The address the thumbnail is loaded from: the file:// address of data folder + "/" +
    /// name, percent-encoded, so that any folder name reaches the file.
    static std::optional<std::string> ThumbnailUrl(const SaveInfo& info);

protected:
    bool OnOpen() override;
    bool OnShow() override;
    bool OnClose() override;
    void InitLayout(tk::Component& wnd) override;

private:
    void RenderCell(int index, tk::Component& cell);
    void ApplyEditLook(tk::Component& cell) const;
    void Reopen(int index);
    void ShowThumbnail(const std::string& url, const std::shared_ptr<eng::Texture>& texture);
    std::vector<tk::Loader*> IconsShowing(const std::string& url) const;
    void KeepThumbnailsInBudget();

    struct Thumbnail {
        std::string url;
        std::shared_ptr<eng::Texture> texture;
    };

    tk::Ref<tk::Button> exitBtn_;
    tk::Ref<tk::Button> editor_;
    tk::Ref<tk::List> list_;
    tk::Ref<tk::Element> title_;
    bool isEditor_ = false;
    // Thumbnails loaded while the window is up, by face; a face saved again while the window
    // lies beneath the editor is loaded afresh when the window comes back to the top.
    std::map<std::int64_t, Thumbnail> thumbnails_;
    // Faces whose thumbnail is on its way.
    std::set<std::int64_t> loading_;
};

} // namespace mivo
