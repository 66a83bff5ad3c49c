/*
 * Runs the face editing window: it builds one layer per kind of part for the current sex, fills
 * the tabs, part grid and colour swatches, and turns clicks into changes of the drawn face. OnTab
 * is the hub: it picks the layer behind the active tab and refreshes the grid, swatches, layout,
 * touch and hint buttons from it. Part and colour choices are recorded in GameParams before they
 * are applied, and undo and redo play those records back through Step. Colours are edited in
 * colors_, a copy that reaches the saved face when a save completes. Saving takes two stages:
 * MergeImg asks for a capture, and OnUpdate stores the face once the capture is done.
 */
#include "face/GameWnd.h"

#include "core/AppParam.h"
#include "core/CommonUtils.h"
#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "engine/Log.h"
#include "face/BuyOkWnd.h"
#include "face/Capture.h"
#include "face/Face.h"
#include "face/FaceLayerManager.h"
#include "face/FaceManager.h"
#include "face/FaceStyle.h"
#include "face/GameParams.h"
#include "face/ListFaceLayerGroup.h"
#include "toolkit/Controller.h"
#include "toolkit/Events.h"
#include "toolkit/Packages.h"
#include "toolkit/Shape.h"
#include "toolkit/Stage.h"
#include "toolkit/StageRenderer.h"
#include "ui/Pop2Txt.h"
#include "ui/UIRoot.h"
#include "ui/WindowLayout.h"

#include <algorithm>
#include <cmath>

namespace mivo {

namespace {

// Upper limit for the width of the face area, as a share of the screen's height; SetSize applies
// it together with two other limits.
constexpr float DrawShare = 0.6f;
// Space beside the grid of parts, as in the design.
constexpr float PartsMargin = 23;
// How far above the top edge of the bottom panel the back and forward buttons are placed, UI
// units.
constexpr float HistoryButtonsAbove = 100;
// Room the swatch row takes above the part grid while it shows, UI units.
constexpr float ColorRowRoom = 84;

// Null when the button is missing or has no such controller, so callers need one check for both.
tk::Controller* ControllerOf(const tk::Ref<tk::Button>& button, std::string_view name) {
    tk::Button* b = button.Get();
    return b != nullptr ? b->GetController(name) : nullptr;
}

// The screen in UI units: the start-up values once they are known, else the stage's size.
tk::Vec2 ScreenUnits(const tk::Stage* stage) {
    if (AppParam::ScreenWidth_ > 0)
        return {static_cast<float>(AppParam::GUIBaseWidth()), static_cast<float>(AppParam::GUIBaseHeight())};
    // Without a stage the design size stands in, so the layout still has a size to work with.
    return stage != nullptr ? stage->Size() : tk::Vec2{UIBase::DesignWidth, UIBase::DesignHeight};
}

} // namespace

GameWnd::GameWnd() = default;

// The layers go through ForgetLayers here too, so the raw pointers to them are cleared before
// their owner. Running it again after OnClose does nothing further.
GameWnd::~GameWnd() {
    ForgetLayers();
}

// Page 0 means there is a step to undo, page 1 that there is none. SetBackForwardModel sets the
// page and OnBack obeys it.
tk::Controller* GameWnd::BackModel_() const {
    return ControllerOf(BackBtn_, "_Model");
}

tk::Controller* GameWnd::ForwardModel_() const {
    return ControllerOf(ForwardBtn_, "_Model");
}

// Page 1 marks a save that waits for its capture: MergeImg sets it, OnUpdate puts it back to 0.
// This page is the one record that a save is under way.
tk::Controller* GameWnd::IsSave_() const {
    tk::Component* wnd = Wnd_();
    return wnd != nullptr ? wnd->GetController("_IsSave") : nullptr;
}

bool GameWnd::OnOpen() {
    InitCtrlBtn();
    SaveBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_SaveBtn"));
    ExitBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_ExitBtn"));
    BackBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_BackBtn"));
    ForwardBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_ForwardBtn"));
    Qubei_ = tk::Ref<tk::Image>(Child<tk::Image>("_Qubei"));
    DrawImg_ = tk::Ref<tk::Component>(Child<tk::Component>("_DrawImg"));
    Bottom_ = tk::Ref<tk::Component>(Child<tk::Component>("_Bottom"));
    List_ = tk::Ref<tk::List>(Child<tk::List>("_Bottom/_List"));
    OtherList_ = tk::Ref<tk::List>(Child<tk::List>("_Bottom/_OtherList"));
    ColorList_ = tk::Ref<tk::List>(Child<tk::List>("_Bottom/_ColorList"));
    // The face area and the two lists are required, the other children optional. If one of the
    // three is missing, the base class still opens the window, but no layers are built and the
    // handlers below are not set.
    if (!DrawImg_ || !List_ || !OtherList_) {
        eng::LogError("GameWnd 缺少 _DrawImg、_Bottom/_List 或 _Bottom/_OtherList");
        return UIBase::OnOpen();
    }
    // The size is taken before SetSize changes it. SetSize multiplies this stored size, so calling
    // it repeatedly does not compound the scale.
    if (tk::Image* qubei = Qubei_.Get()) {
        qubeiSize_ = qubei->Size();
        qubeiSizeKnown_ = true;
    }
    // The grid's own top, read before LayoutBottom moves the grid down for the swatch row.
    listTop_ = List_->Y();

    if (tk::Button* b = SaveBtn_.Get())
        b->onClick.Set([this](tk::EventContext&) { OnSave(); });
    if (tk::Button* b = ExitBtn_.Get())
        b->onClick.Set([this](tk::EventContext&) { OnExit(); });
    if (tk::Button* b = BackBtn_.Get())
        b->onClick.Set([this](tk::EventContext&) { OnBack(); });
    if (tk::Button* b = ForwardBtn_.Get())
        b->onClick.Set([this](tk::EventContext&) { OnForwardBtn(); });
    OtherList_->onClickItem.Set([this](tk::EventContext&) { OnTab(); });
    OtherList_->itemRenderer = [this](int index, tk::Component& cell) { RenderTab(index, cell); };
    OtherList_->SetNumItems(TabCount());

    // The order matters: InitDic fills UIDic_ and colors_, and the two list setups install the
    // renderers, all of which DefaultSelect needs when it runs OnTab. SetSize comes last and lays
    // out the swatch row as OnTab left it.
    InitDic();
    InitList();
    InitColorList();
    DefaultSelect();
    SetBackForwardModel();
    SetSize();
    return UIBase::OnOpen();
}

// Refreshing the tabs runs RenderTab again, which sets each title anew through MText_.
void GameWnd::ChangeLge() {
    MText_(SaveBtn_.Get(), "保存[大]");
    if (tk::List* tabs = OtherList_.Get())
        tabs->Refresh();
}

// A click on one of these five buttons shows the gesture hint and changes nothing on the part.
// UpdateCtrlBtn decides which of them are visible.
void GameWnd::InitCtrlBtn() {
    const auto hint = [this](const char* name) {
        tk::Button* b = Child<tk::Button>(name);
        if (b != nullptr)
            b->onClick.Set([this](tk::EventContext&) { OnTips(); });
        return tk::Ref<tk::Button>(b);
    };
    MagnifyBtn_ = hint("_MagnifyBtn");
    NarrowBtn_ = hint("_NarrowBtn");
    UpdownBtn_ = hint("_UpdownBtn");
    GatherBtn_ = hint("_GatherBtn");
    SplitBtn_ = hint("_SplitBtn");
}

// FaceDic_ owns the layers, while CurFaceLayer_, UIDic_ and created_ hold raw pointers into it.
// They must be emptied together, or a later tab change or save would follow a dangling pointer.
void GameWnd::ForgetLayers() {
    CurFaceLayer_ = nullptr;
    activeRole_ = nullptr;
    UIDic_.clear();
    created_.clear();
    FaceDic_.clear();
}

// Builds the layers from the face table and then puts the edited face on them. It starts from
// nothing, so it can run again without leaving layers of an earlier build.
void GameWnd::InitDic() {
    ForgetLayers();
    tk::Component* area = DrawImg_.Get();
    if (area == nullptr)
        return;
    for (const Face& face : FaceManager::GetDatas()) {
        // Faces with Sex_ 2 serve both sexes; others must match the sex being edited.
        if (face.Sex_ != 2 && face.Sex_ != GameParams::Sex_)
            continue;
        // The first face with a given layer number creates the layer, and later ones add their
        // files to it.
        auto found = FaceDic_.find(face.FaceLayer_);
        if (found != FaceDic_.end()) {
            found->second->AddFiles(face);
            continue;
        }
        auto layer = std::make_unique<ListFaceLayer>(*area, face);
        ListFaceLayer* raw = layer.get();
        FaceDic_.emplace(face.FaceLayer_, std::move(layer));
        created_.push_back(raw);
        // A layer without a table row, or with UILayer_ -1, is kept and saved but gets no tab. If
        // two layers name the same tab, the one created first keeps it.
        const FaceLayer* row = FaceLayerManager::GetSingleDataForLayer(face.FaceLayer_);
        if (row == nullptr)
            eng::LogError("表 facelayer 没有层：" + std::to_string(face.FaceLayer_));
        else if (row->UILayer_ != -1 && !UIDic_.contains(row->UILayer_))
            UIDic_.emplace(row->UILayer_, raw);
    }
    // Every layer that has parts is ordered by its number, also when the sex leaves some layer
    // numbers without parts.
    colors_ = GameParams::CurSaveInfo_ ? GameParams::CurSaveInfo_->Colors_ : FaceColors();
    // Positions run without gaps although layer numbers may have them: layers 2, 5 and 9 get
    // positions 0, 1 and 2.
    int position = 0;
    for (auto& [number, layer] : FaceDic_) {
        layer->SortNum();
        layer->SetLayer(number, position++);
        layer->SetPictureStyle(LayerStyle(colors_, number));
    }
    DefaultParams();
    // A layer that the face names no part for shows its selection all the same, so that what
    // a save records is what the user sees.
    for (ListFaceLayer* layer : created_)
        if (!layer->Img1_ && layer->GetName())
            layer->ShowBox(true);
}

// Puts the saved parts back on their layers with their place and scale. A part that can't be used
// is logged and skipped, and the rest of the face still loads.
void GameWnd::DefaultParams() {
    if (!GameParams::CurSaveInfo_)
        return;
    for (const SubInfo& sub : GameParams::CurSaveInfo_->Info_) {
        const Face* face = FaceManager::GetSingleDataName(sub.Names_);
        if (face == nullptr) {
            eng::LogWarning("存档中的部件已不存在：" + sub.Names_);
            continue;
        }
        ListFaceLayer* layer = Layer(face->FaceLayer_);
        const auto& faces = layer != nullptr ? layer->Faces_ : std::vector<const Face*>{};
        // A missing layer counts as an empty list, so it ends in this branch as well. Past this
        // check layer is not null.
        if (std::find(faces.begin(), faces.end(), face) == faces.end()) {
            eng::LogWarning("存档中的部件不属于这张脸的性别：" + sub.Names_);
            continue;
        }
        layer->SetSelect(sub.Names_);
        layer->ShowBox(true);
        layer->SetXY_Scale(sub.X_, sub.Y_, sub.Size_);
    }
}

void GameWnd::InitList() {
    tk::List* list = List_.Get();
    if (list == nullptr)
        return;
    list->SetVirtual(true);
    list->itemRenderer = [this](int index, tk::Component& cell) { RenderCell(index, cell); };
    list->onClickItem.Set([this](tk::EventContext& context) { SelectBox(context); });
}

// OnTab is bound to clicks on the tab list, so code that sets the tab itself calls it by hand, as
// Step does too.
void GameWnd::DefaultSelect() {
    if (tk::List* tabs = OtherList_.Get())
        tabs->SetSelectedIndex(0);
    OnTab();
}

// No selection (-1) counts as tab 0, so the result can be used as a tab number without a check.
int GameWnd::ActiveTab() const {
    const tk::List* tabs = OtherList_.Get();
    return tabs != nullptr ? std::max(tabs->SelectedIndex(), 0) : 0;
}

// One more than the highest tab number, so gaps count: rows with UILayer_ -1, 0 and 3 give 4 tabs.
// RenderTab leaves the title empty for a number without a row.
int GameWnd::TabCount() const {
    int count = 0;
    for (const FaceLayer& row : FaceLayerManager::GetDatas())
        count = std::max(count, row.UILayer_ + 1);
    return count;
}

// Null when no part of the current sex belongs to that layer number.
ListFaceLayer* GameWnd::Layer(int number) const {
    const auto found = FaceDic_.find(number);
    return found != FaceDic_.end() ? found->second.get() : nullptr;
}

// Rebuilds what depends on the active tab. It must run after the tab changes and before code uses
// CurFaceLayer_ for the new tab.
void GameWnd::OnTab() {
    tk::List* list = List_.Get();
    if (list == nullptr)
        return;
    const auto found = UIDic_.find(ActiveTab());
    CurFaceLayer_ = found != UIDic_.end() ? found->second : nullptr;
    const int num = CurFaceLayer_ != nullptr ? CurFaceLayer_->Num_() : 0;
    // The grid has at least MinCells cells; RenderCell hides those beyond the layer's parts. A tab
    // without a layer therefore shows an empty grid.
    list->SetNumItems(std::max(MinCells, num));
    // Both this style and the role below are set before the refreshes: RenderCell draws the tiles
    // with tileStyle_, and ShowColors reads activeRole_.
    tileStyle_ = CurFaceLayer_ != nullptr ? LayerStyle(colors_, CurFaceLayer_->FaceLayer_()) : std::string();
    activeRole_ = CurFaceLayer_ != nullptr ? RoleOfParts(*CurFaceLayer_) : nullptr;
    list->SetSelectedIndex(CurFaceLayer_ != nullptr ? CurFaceLayer_->Select_ : -1);
    list->SetScrollPosition(0);
    list->Refresh();
    if (tk::List* swatches = ColorList_.Get())
        swatches->SetScrollPosition(0);
    // Must come before LayoutBottom, which makes room for the swatch row according to the
    // visibility set here.
    ShowColors();
    LayoutBottom();
    // A tab chosen by undo or redo may lie outside the visible tabs.
    if (tk::List* tabs = OtherList_.Get())
        tabs->ScrollToView(ActiveTab(), tk::ScrollAnimation::Animated);
    SetTouch();
    UpdateCtrlBtn();
}

// Of the layers that have a tab, the active one alone takes touches, so a gesture can't move a
// part of another tab.
void GameWnd::SetTouch() {
    const int active = ActiveTab();
    for (auto& [tab, layer] : UIDic_)
        layer->SetTouchable_(tab == active);
}

void GameWnd::UpdateCtrlBtn() {
    // Without a layer or a table row all three flags stay false, which hides all five hint
    // buttons.
    const FaceLayer* row = CurFaceLayer_ != nullptr ? CurFaceLayer_->LayerRow() : nullptr;
    const bool scale = row != nullptr && row->Scale_ == 1;
    const bool ud = row != nullptr && row->UD_ == 1;
    const bool lr = row != nullptr && row->LR_ == 1;
    for (const auto& [button, shown] :
         {std::pair{&MagnifyBtn_, scale}, std::pair{&NarrowBtn_, scale}, std::pair{&UpdownBtn_, ud},
          std::pair{&GatherBtn_, lr}, std::pair{&SplitBtn_, lr}})
        if (tk::Button* b = button->Get())
            b->SetVisible(shown);
    if (CurFaceLayer_ == nullptr)
        return;
    // The flags that show the buttons are handed to the layer as well, so the hints on screen
    // match what the layer is told to accept.
    CurFaceLayer_->ClearTouch();
    CurFaceLayer_->CanScale(scale);
    CurFaceLayer_->CanDir(ud, lr);
}

void GameWnd::InitColorList() {
    tk::List* swatches = ColorList_.Get();
    if (swatches == nullptr)
        return;
    swatches->itemRenderer = [this](int index, tk::Component& cell) { RenderSwatch(index, cell); };
    swatches->onClickItem.Set([this](tk::EventContext& context) { OnColor(context); });
}

const FaceColorRole* GameWnd::ActiveColorRole() const {
    return activeRole_;
}

const FaceColorRole* GameWnd::RoleOfParts(const ListFaceLayer& layer) {
    const FaceColorRole* role = ColorRoleOfLayer(layer.FaceLayer_());
    if (role == nullptr)
        return nullptr;
    // A role whose colour none of the layer's parts takes (the male mouths have no lips) offers
    // no swatches there.
    const bool taken = std::any_of(layer.Faces_.begin(), layer.Faces_.end(), [role](const Face* face) {
        return PartColor(face->Name_, *role).has_value();
    });
    return taken ? role : nullptr;
}

std::string GameWnd::ShownColor(const FaceColorRole& role) const {
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // free function.
    if (std::optional<std::string> chosen = mivo::ShownColor(colors_, role))
        return *chosen;
    // Without a choice the parts show their own colours: the selected part's is the current one.
    const Face* selected = CurFaceLayer_ != nullptr ? CurFaceLayer_->Selected() : nullptr;
    return selected != nullptr ? PartColor(selected->Name_, role).value_or("") : std::string();
}

void GameWnd::ShowColors() {
    tk::List* swatches = ColorList_.Get();
    if (swatches == nullptr)
        return;
    const FaceColorRole* role = ActiveColorRole();
    // Rebuilt before SetNumItems and Refresh, because RenderSwatch looks up its colour here by
    // cell index.
    swatchColors_.clear();
    if (role != nullptr)
        for (const FaceColor* swatch : Swatches(*role))
            swatchColors_.push_back(SwatchColor(*swatch, *role));
    swatches->SetVisible(!swatchColors_.empty());
    swatches->SetNumItems(static_cast<int>(swatchColors_.size()));
    const std::string shown = role != nullptr ? ShownColor(*role) : std::string();
    const auto current = std::find(swatchColors_.begin(), swatchColors_.end(), shown);
    // The shown colour need not be among the swatches, for instance when a part's own colour is
    // not offered. Then nothing is marked and the selection is -1.
    const bool marked = !shown.empty() && current != swatchColors_.end();
    swatches->SetSelectedIndex(marked ? static_cast<int>(current - swatchColors_.begin()) : -1);
    swatches->Refresh();
    if (marked)
        swatches->ScrollToView(swatches->SelectedIndex());
}

void GameWnd::RenderSwatch(int index, tk::Component& cell) {
    if (index < 0 || index >= static_cast<int>(swatchColors_.size())) {
        cell.SetVisible(false);
        return;
    }
    cell.SetVisible(true);
    const std::string& color = swatchColors_[static_cast<std::size_t>(index)];
    // OnColor reads the colour back from the clicked cell, so it needs no index into
    // swatchColors_.
    cell.SetData(color);
    tk::Color rgb;
    if (auto* swatch = cell.GetChild<tk::Shape>("swatch");
        swatch != nullptr && tk::Color::Parse(color.c_str(), rgb))
        swatch->SetFillColor(rgb);
}

void GameWnd::OnColor(tk::EventContext& context) {
    tk::Element* cell = context.Item() != nullptr ? context.Item() : context.Sender();
    const std::string* color = cell != nullptr ? cell->DataAs<std::string>() : nullptr;
    if (const FaceColorRole* role = ActiveColorRole(); role != nullptr && color != nullptr)
        ChooseColor(*role, *color);
}

// Clicking the colour already shown records no step, even when it is just the selected part's own
// colour and nothing was chosen yet.
void GameWnd::ChooseColor(const FaceColorRole& role, const std::string& color) {
    if (color == ShownColor(role))
        return;
    // This is the explicit choice, not the shown colour. With no choice yet it is empty, and
    // undoing the step passes that empty string to ApplyColor, which clears the role so that the
    // parts show their own colours again.
    const std::string before = colors_.Get(role.Role_).value_or("");
    const int tab = ActiveTab();
    GameParams::PushColor(tab, CurFaceLayer_ != nullptr ? CurFaceLayer_->Select_ : 0,
                          ColorCtrl{role.Role_, before, color});
    ApplyColor(role.Role_, color);
    SetBackForwardModel();
}

void GameWnd::ApplyColor(const std::string& role, const std::string& color) {
    if (color.empty())
        colors_.Clear(role);
    else
        colors_.Set(role, color);
    // After a click, color refers to the data of the clicked cell, which RenderSwatch can
    // overwrite during this repaint. It must not be read from here on.
    RepaintColors();
}

// Restyles every layer, not just the current one, since several layers may depend on the same
// role.
void GameWnd::RepaintColors() {
    for (auto& [number, layer] : FaceDic_)
        layer->SetPictureStyle(LayerStyle(colors_, number));
    const std::string style =
        CurFaceLayer_ != nullptr ? LayerStyle(colors_, CurFaceLayer_->FaceLayer_()) : std::string();
    // The tiles are redrawn only when the style of the current layer really changed; the swatches
    // are updated either way to move the mark.
    if (style != tileStyle_) {
        tileStyle_ = style;
        if (tk::List* list = List_.Get())
            list->Refresh();
    }
    ShowColors();
}

void GameWnd::LayoutBottom() {
    tk::Component* bottom = Bottom_.Get();
    tk::List* list = List_.Get();
    if (bottom == nullptr || list == nullptr)
        return;
    const tk::List* swatches = ColorList_.Get();
    const bool row = swatches != nullptr && swatches->Visible();
    // With listTop_ 70 and a panel 500 high, a visible swatch row puts the grid at 154 with height
    // 346; without the row it sits at 70 with height 430. The height is worked out from the new Y,
    // so Y is set first.
    list->SetY(listTop_ + (row ? ColorRowRoom : 0));
    list->SetSize({list->Width(), std::max(0.0f, bottom->Height() - list->Y())});
}

void GameWnd::RenderTab(int index, tk::Component& cell) {
    const FaceLayer* row = FaceLayerManager::GetSingleDataForUILayer(index);
    MText_(cell, row != nullptr ? std::string_view(row->Title_) : std::string_view());
}

void GameWnd::RenderCell(int index, tk::Component& cell) {
    ListFaceLayer* layer = CurFaceLayer_;
    if (layer == nullptr || index >= layer->Num_()) {
        cell.SetVisible(false);
        // With its data cleared, an empty cell gives SelectBox no group, and a click on it is
        // ignored.
        cell.SetData({});
        return;
    }
    // A cell may have been hidden for a tab with fewer parts, so it is shown again explicitly.
    cell.SetVisible(true);
    cell.SetData(ListFaceLayerGroup(layer, index));
    if (auto* button = dynamic_cast<tk::Button*>(&cell))
        button->SetIcon(tk::Packages::Url("Game", layer->GetSmImg(index)), tileStyle_);
    const FaceLayer* row = layer->LayerRow();
    const std::optional<std::string> name = layer->GetName(index);
    // A part is locked when its layer has a table row, the row does not list this index as free,
    // and the user has not unlocked the part by name. Parts of a layer without a row are not
    // locked.
    const bool locked = row != nullptr && !row->IsFree(index) && name && !GameParams::IsUnlocked(*name);
    if (tk::Controller* lock = cell.GetController("_Lock"))
        lock->SetSelectedIndex(locked ? 1 : 0);
}

void GameWnd::SelectBox(tk::EventContext& Context_) {
    tk::Element* cell = Context_.Item() != nullptr ? Context_.Item() : Context_.Sender();
    tk::List* list = List_.Get();
    auto* group = cell != nullptr ? cell->DataAs<ListFaceLayerGroup>() : nullptr;
    if (group == nullptr || group->ListFaceLayer_ == nullptr || list == nullptr || !cell->AsComponent())
        return;
    // Layer and index are taken out of the cell's data first, because RenderCell replaces that
    // data whenever the cell is drawn again.
    ListFaceLayer* layer = group->ListFaceLayer_;
    const int index = group->index;
    const tk::Controller* lock = cell->AsComponent()->GetController("_Lock");
    if (lock != nullptr && lock->SelectedIndex() == 1) {
        // The part stays unselected until its video has been watched.
        list->SetSelectedIndex(CurFaceLayer_ != nullptr ? CurFaceLayer_->Select_ : -1);
        OnLockedPart(layer->FaceLayer_(), index);
        return;
    }
    const int tab = ActiveTab();
    // Must run before Select_ changes, as it records the old selection. Going from part 2 to part
    // 5 on tab 1 stores (1, 2, 1, 5): undo selects 2 again, redo 5.
    GameParams::Push(tab, CurFaceLayer_ != nullptr ? CurFaceLayer_->Select_ : 0, tab, index);
    layer->Select_ = index;
    layer->ShowBox(true);
    list->SetSelectedIndex(index);
    SetBackForwardModel();
}

// Takes the layer's number instead of a pointer: the answer comes through a callback, and the
// layer is looked up again then, so a layer that is gone ends the call quietly.
void GameWnd::OnLockedPart(int layerNumber, int index) {
    Msg::ShowVideo(Guard([this, layerNumber, index](bool ok) {
        if (!ok)
            return;
        ListFaceLayer* layer = Layer(layerNumber);
        const Face* face = layer != nullptr ? layer->GetFace(index) : nullptr;
        if (face == nullptr)
            return;
        // This unlocks the part in memory; the callback given to the dialog below writes it to the
        // store.
        GameParams::Unlocks_[face->Name_] = 1;
        // An earlier dialog is set aside, not destroyed inside this callback; the next OnUpdate
        // releases it.
        if (buyOkWnd_)
            closedDialogs_.push_back(std::move(buyOkWnd_));
        buyOkWnd_ = std::make_unique<BuyOkWnd>();
        buyOkWnd_->SetValue(
            face,
            [redraw = Guard([this] { OnTab(); })]() mutable {
                // The redraw runs OnTab, which draws the cell without its lock. It alone is
                // wrapped in Guard, since SaveUnlock uses no state of the window.
                redraw();
                GameParams::SaveUnlock();
            },
            LayerStyle(colors_, layerNumber));
        buyOkWnd_->Open();
    }));
}

// Has to follow every change of the history, because OnBack and OnForwardBtn decide by these pages
// whether a click does anything.
void GameWnd::SetBackForwardModel() {
    if (tk::Controller* forward = ForwardModel_())
        forward->SetSelectedIndex(GameParams::IsFull() ? 1 : 0);
    if (tk::Controller* back = BackModel_())
        back->SetSelectedIndex(GameParams::IsZore() ? 1 : 0);
}

void GameWnd::OnBack() {
    const tk::Controller* back = BackModel_();
    if (back == nullptr || back->SelectedIndex() != 0)
        return;
    if (const std::optional<UserCtrl> r = GameParams::Pop(-1))
        Step(*r, true);
}

void GameWnd::OnForwardBtn() {
    const tk::Controller* forward = ForwardModel_();
    if (forward == nullptr || forward->SelectedIndex() != 0)
        return;
    if (const std::optional<UserCtrl> r = GameParams::Pop(1))
        Step(*r, false);
}

// Applies one record without pushing a new one, so the history itself stays as Pop left it. Going
// back uses the record's first tab, selection and colour, going forward the second.
void GameWnd::Step(const UserCtrl& r, bool back) {
    if (tk::List* tabs = OtherList_.Get())
        tabs->SetSelectedIndex(back ? r.Tab1_ : r.Tab2_);
    // Switches CurFaceLayer_ to the record's tab; the selection below would otherwise land on the
    // layer of the tab shown before.
    OnTab();
    if (r.Color_) {
        // A colour step leaves the parts, their places and scales as they are.
        ApplyColor(r.Color_->Role_, back ? r.Color_->Before_ : r.Color_->After_);
    } else if (CurFaceLayer_ != nullptr) {
        const int select = back ? r.Select1_ : r.Select2_;
        CurFaceLayer_->Select_ = select;
        if (tk::List* list = List_.Get())
            list->SetSelectedIndex(select);
        CurFaceLayer_->ShowBox(true);
    }
    SetBackForwardModel();
}

// Scales the face area to the screen and gives the rest of the height to the bottom panel.
void GameWnd::SetSize() {
    tk::Component* area = DrawImg_.Get();
    if (area == nullptr)
        return;
    const tk::Vec2 screen = ScreenUnits(GetStage());
    // Never wider than the design's share of the height: on a screen wider than the design the
    // list of parts keeps the room it has there instead of yielding it to a larger face.
    const float designShare = screen.y * tk::Stage::DesignWidth / tk::Stage::DesignHeight;
    const float w = std::min({screen.y * DrawShare, screen.x, designShare});
    // An area 500 wide that may take 600 gets scale 1.2. An area without width keeps scale 1,
    // which avoids dividing by zero.
    D_ = area->Width() > 0 ? w / area->Width() : 1;
    area->SetScale({D_, D_});

    // The area's height is unscaled, so it is multiplied here: at Y 100, with height 500 and scale
    // 1.2, the panel starts at 700.
    const float bottomY = area->Y() + D_ * area->Height();
    if (tk::Component* bottom = Bottom_.Get()) {
        bottom->SetY(bottomY);
        bottom->SetSize({bottom->Width(), std::max(0.0f, screen.y - bottomY - BannerRoom)});
        if (tk::List* list = List_.Get())
            FitGridColumns(*list, bottom->Width(), PartsMargin);
    }
    // Runs after the panel has its new height, from which the grid's height is taken.
    LayoutBottom();
    if (tk::Image* qubei = Qubei_.Get()) {
        if (qubeiSizeKnown_)
            qubei->SetSize(qubeiSize_ * D_);
        qubei->SetX(area->X());
    }
    for (tk::Button* b : {BackBtn_.Get(), ForwardBtn_.Get()})
        if (b != nullptr)
            b->SetY(bottomY - HistoryButtonsAbove);
}

void GameWnd::InitLayout(tk::Component& wnd) {
    SetWidthFollows(wnd, {{"_ExitBtn", tk::WidthFollow::Left},
                          {"_SaveBtn", tk::WidthFollow::Right},
                          {"_Bottom/_OtherList", tk::WidthFollow::Stretch}});
}

void GameWnd::OnTips() {
    tk::Component* root = UIRoot::inst != nullptr ? UIRoot::inst->Container() : nullptr;
    Pop2Txt::Get(AppParam::offxy, LocalisedText("可以用手势调整"), 0.5f, root, 0);
}

void GameWnd::OnSave() {
    MergeImg();
}

// Empty when there is no face area or no stage to measure it on.
eng::IntRect GameWnd::CaptureRect() const {
    const tk::Component* area = DrawImg_.Get();
    if (area == nullptr || GetStage() == nullptr)
        return {};
    return Capture::ScreenRect(*area);
}

// First stage of a save. A click while IsSave_ is on page 1 is ignored, so one capture can't be
// started over another.
void GameWnd::MergeImg() {
    tk::Component* area = DrawImg_.Get();
    tk::Controller* isSave = IsSave_();
    if (area == nullptr || (isSave != nullptr && isSave->SelectedIndex() == 1))
        return;
    // For the capture the face area moves to a layer of its own; OnUpdate moves it back to the UI
    // layer when the save completes.
    CommonUtils::SetLayer(*area, tk::CaptureLayer);
    if (isSave != nullptr)
        isSave->SetSelectedIndex(1);
    if (Capture* capture = Capture::Ensure())
        capture->SetRect(CaptureRect());
}

// Lists what each layer shows, in the order the layers were created. Layers without a selected
// part or without a box are left out. Place and scale are the values DefaultParams feeds to
// SetXY_Scale when the face is opened again.
std::vector<SubInfo> GameWnd::CurrentParts() const {
    std::vector<SubInfo> parts;
    for (const ListFaceLayer* layer : created_) {
        const std::optional<std::string> name = layer->GetName();
        const tk::Component* box = layer->Box_.Get();
        if (!name || name->empty() || box == nullptr)
            continue;
        parts.emplace_back(*name, box->X(), box->Y(), layer->Scale_);
    }
    return parts;
}

bool GameWnd::OnUpdate(int tick) {
    closedDialogs_.clear();
    if (buyOkWnd_ && !buyOkWnd_->Exist_())
        buyOkWnd_.reset();
    tk::Controller* isSave = IsSave_();
    const Capture* capture = Capture::inst_;
    // Second stage of a save: it waits until the capture component reports that it is no longer
    // taking a shot. Without a component there is nothing to wait for, and the face is saved on
    // the next update.
    if (isSave != nullptr && isSave->SelectedIndex() == 1 && (capture == nullptr || !capture->isScreenShot)) {
        // Leaving page 1 first makes this block run once per save and lets the save button work
        // again.
        isSave->SetSelectedIndex(0);
        if (tk::Component* area = DrawImg_.Get())
            CommonUtils::SetLayer(*area, tk::UILayer);
        GameParams::SaveCurInfo(CurrentParts(), colors_);
        Msg::Send(MsgID::SavePinlo);
    }
    return UIBase::OnUpdate(tick);
}

void GameWnd::OnExit() {
    Msg::Send(MsgID::ClosePinlo);
}

// The layers were built on the face area, so they are released before the base class closes the
// window. Closing also asks for the main window, whichever way it was started.
bool GameWnd::OnClose() {
    ForgetLayers();
    buyOkWnd_.reset();
    Msg::Send(MsgID::OpenMain);
    return UIBase::OnClose();
}

} // namespace mivo
