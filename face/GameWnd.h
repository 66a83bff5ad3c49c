#pragma once

#include "engine/Texture.h"
#include "face/FaceColors.h"
#include "face/ListFaceLayer.h"
#include "face/SaveInfo.h"
#include "face/UserCtrl.h"
#include "toolkit/Button.h"
#include "toolkit/Image.h"
#include "toolkit/List.h"
#include "ui/UIBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tk {
class Controller;
class EventContext;
} // namespace tk

namespace mivo {

class BuyOkWnd;
struct FaceColorRole;

/// The face editor: the drawing area with one box per layer, the tabs, the list of the active
/// tab's parts, the back and forward buttons over the edit history, and the save and exit
/// buttons. Tapping a part selects it (a locked one offers a video that unlocks it); drags and
/// pinches on the drawing area move and scale the active layer's part. Saving captures the
/// drawing area, records the face and hands over to the save window.
///
/// A tab whose parts take a colour role (skin, hair, ...) shows a row of swatches above its
/// parts; a swatch recolours every part of the role at once, in the drawing area and in the
/// part tiles, and is a step of the history like a part choice.
class GameWnd : public UIBase {
public:
    /// Cells the part list always has; the surplus is hidden.
    static constexpr int MinCells = 20;
    /// Room kept below the part list for the bottom banner, UI units.
    static constexpr float BannerRoom = 120;
    /// How far an arrow key moves the active part, UI units of the drawing area.
    static constexpr float KeyMoveStep = 4;
    /// How much plus and minus change the active part's scale.
    static constexpr float KeyScaleStep = 0.05f;

    GameWnd();
    ~GameWnd() override;

    std::string PkgName_() const override { return "Game"; }
    std::string WndName_() const override { return "GameWnd"; }
    bool UIBatching_() const override { return false; }

    bool OnUpdate(int tick) override;
    void ChangeLge() override;
    /// The home button is the way back.
    tk::Button* BackButton_() const override { return ExitBtn_.Get(); }
    /// The editor's keys: Ctrl+Z back, Ctrl+Shift+Z and Ctrl+Y forward, Ctrl+S save, the arrows
    /// move and plus and minus scale the active layer's part, Tab and Shift+Tab change the tab,
    /// R makes a random face. The history and save keys tap their buttons.
    bool OnKey(const KeyChord& chord) override;
    /// Shows GameParams::CurSaveInfo_ anew, from the first tab and with an empty history, as
    /// opening the window does: for a face that replaces the one being edited.
    void ShowCurrentFace();

    void InitCtrlBtn();
    void InitDic();
    void DefaultParams();
    void InitList();
    void DefaultSelect();
    void OnTab();
    void SetTouch();
    void UpdateCtrlBtn();
    void SelectBox(tk::EventContext& Context_);
    void SetBackForwardModel();
    void OnBack();
    void OnForwardBtn();
    void SetSize();
    void OnTips();
    void OnSave();
    void MergeImg();
    void OnExit();
    /// The dice: a random face of the current sex from the parts the user may use (free or
    /// unlocked), put as one step of the history, so that back takes all of it back.
    void OnRandom();
    /// The same from a given seed (see Randomise in FaceRandomiser.h). Nothing happens while the
    /// face is being saved, or when the random face is the face shown.
    void RandomFace(std::uint64_t seed);

    /// The colour role of the active tab's parts, or null.
    const FaceColorRole* ActiveColorRole() const;
    /// Chooses a colour for a role ("#rrggbb"; empty forgets the choice) and records the step in
    /// the history. Nothing happens when the role shows that colour already.
    void ChooseColor(const FaceColorRole& role, const std::string& color);
    /// The colours of the face being edited.
    const FaceColors& Colors() const { return colors_; }

    /// The active tab (the tab list's selected index).
    int ActiveTab() const;
    /// The layer object of a layer number, or null.
    ListFaceLayer* Layer(int number) const;
    /// The layer objects in the order they were created.
    const std::vector<ListFaceLayer*>& LayersInCreationOrder() const { return created_; }
    /// The parts as a save would record them now.
    std::vector<SubInfo> CurrentParts() const;
    /// The capture rectangle of the drawing area, screen pixels.
    eng::IntRect CaptureRect() const;
    /// The unlock dialog of the last unlock, while it exists.
    BuyOkWnd* UnlockDialog() const { return buyOkWnd_.get(); }
    /// The controllers of the window, while it is built.
    tk::Controller* BackModel_() const;
    tk::Controller* ForwardModel_() const;
    tk::Controller* IsSave_() const;

    tk::Ref<tk::Button> SaveBtn_;
    tk::Ref<tk::Button> ExitBtn_;
    /// Child "_RandomBtn" of the top bar: the dice.
    tk::Ref<tk::Button> RandomBtn_;
    tk::Ref<tk::Button> BackBtn_;
    tk::Ref<tk::Button> ForwardBtn_;
    tk::Ref<tk::Button> MagnifyBtn_;
    tk::Ref<tk::Button> NarrowBtn_;
    tk::Ref<tk::Button> UpdownBtn_;
    tk::Ref<tk::Button> GatherBtn_;
    tk::Ref<tk::Button> SplitBtn_;
    tk::Ref<tk::Image> Qubei_;
    tk::Ref<tk::Component> DrawImg_;
    tk::Ref<tk::Component> Bottom_;
    tk::Ref<tk::List> List_;
    tk::Ref<tk::List> OtherList_;
    /// Child "_ColorList" of the bottom panel: the swatches of the active tab's colour role.
    tk::Ref<tk::List> ColorList_;
    std::map<int, std::unique_ptr<ListFaceLayer>> FaceDic_;
    std::map<int, ListFaceLayer*> UIDic_;
    ListFaceLayer* CurFaceLayer_ = nullptr;
    float D_ = 1;

protected:
    bool OnOpen() override;
    bool OnClose() override;
    void InitLayout(tk::Component& wnd) override;

private:
    void RenderCell(int index, tk::Component& cell);
    void RenderTab(int index, tk::Component& cell);
    void RenderSwatch(int index, tk::Component& cell);
    void InitColorList();
    void ShowColors();
    void OnColor(tk::EventContext& context);
    void ApplyColor(const std::string& role, const std::string& color);
    void RepaintColors();
    std::string ShownColor(const FaceColorRole& role) const;
    void LayoutBottom();
    static const FaceColorRole* RoleOfParts(const ListFaceLayer& layer);
    void Step(const UserCtrl& r, bool back);
    void ApplyFace(const std::vector<SubInfo>& parts, const FaceColors& colors);
    bool Saving() const;
    /// Taps a history button when it is on.
    bool PressHistoryButton(const tk::Ref<tk::Button>& button, const tk::Controller* model) const;
    void MoveActive(tk::Vec2 d);
    void ScaleActive(float delta);
    void NextTab(int step);
    void OnLockedPart(int layer, int index);
    void ForgetLayers();
    int TabCount() const;

    std::vector<ListFaceLayer*> created_;
    std::unique_ptr<BuyOkWnd> buyOkWnd_;
    std::vector<std::unique_ptr<BuyOkWnd>> closedDialogs_;
    FaceColors colors_;
    /// The style sheet of the active tab's part tiles.
    std::string tileStyle_;
    /// The colour role of the active tab's parts, or null.
    const FaceColorRole* activeRole_ = nullptr;
    /// The colours of the swatches the active tab offers, in list order.
    std::vector<std::string> swatchColors_;
    /// Where the part grid starts in the bottom panel without the swatch row.
    float listTop_ = 0;
    tk::Vec2 qubeiSize_;
    bool qubeiSizeKnown_ = false;
};

} // namespace mivo
