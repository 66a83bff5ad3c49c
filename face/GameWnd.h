#pragma once

#include "engine/Texture.h"
#include "face/ListFaceLayer.h"
#include "face/SaveInfo.h"
#include "toolkit/Button.h"
#include "toolkit/Image.h"
#include "toolkit/List.h"
#include "ui/UIBase.h"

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

/// The face editor: the drawing area with one box per layer, the tabs, the list of the active
/// tab's parts, the back and forward buttons over the edit history, and the save and exit
/// buttons. Tapping a part selects it (a locked one offers a video that unlocks it); drags and
/// pinches on the drawing area move and scale the active layer's part. Saving captures the
/// drawing area, records the face and hands over to the save window.
class GameWnd : public UIBase {
public:
    /// Cells the part list always has; the surplus is hidden.
    static constexpr int MinCells = 20;
    /// Room kept below the part list for the bottom banner, UI units.
    static constexpr float BannerRoom = 120;

    GameWnd();
    ~GameWnd() override;

    std::string PkgName_() const override { return "Game"; }
    std::string WndName_() const override { return "GameWnd"; }
    bool UIBatching_() const override { return false; }

    bool OnUpdate(int tick) override;
    void ChangeLge() override;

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
    void OnLockedPart(int layer, int index);
    void ForgetLayers();
    int TabCount() const;

    std::vector<ListFaceLayer*> created_;
    std::unique_ptr<BuyOkWnd> buyOkWnd_;
    std::vector<std::unique_ptr<BuyOkWnd>> closedDialogs_;
    tk::Vec2 qubeiSize_;
    bool qubeiSizeKnown_ = false;
};

} // namespace mivo
