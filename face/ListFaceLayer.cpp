/*
 * Keeps one layer of the face: its parts, the box that shows the chosen one in the drawing area,
 * and the overlay that turns drags and pinches into moves and scaling. Select_ counts an extra
 * "nothing" entry in front when CanRemove_ is 1, and GetFace takes that offset off again. ShowBox
 * builds the picture, or a mirrored pair on a plural layer, and FilpXy places the copy whenever
 * the box moves. ClearTouch has to come before CanDir and CanScale, because it creates the overlay
 * they attach their handlers to.
 */
#include "face/ListFaceLayer.h"

#include "engine/Log.h"
#include "face/Face.h"
#include "face/FaceLayerManager.h"
#include "toolkit/Events.h"
#include "toolkit/Packages.h"
#include "toolkit/PinchGesture.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace mivo {

namespace {

constexpr const char* Package = "Game";

// Layers 10 and 11 are held within limits on both axes, 7 and 9 only vertically; drags on other
// layers have no limits.
bool VerticallyBounded(int layer) {
    return layer == 7 || layer == 9 || layer == 10 || layer == 11;
}

bool HorizontallyBounded(int layer) {
    return layer == 10 || layer == 11;
}

std::unique_ptr<tk::Component> CreatePackaged(const char* name) {
    std::unique_ptr<tk::Component> created = tk::Packages::Create(Package, name);
    if (!created) {
        // The package has logged what is missing; a plain container keeps the editor working.
        created = std::make_unique<tk::Component>();
    }
    return created;
}

} // namespace

// Only pointers to the parts are kept, here and in AddFiles, so the Face objects must outlive the
// layer. A layer without a data row gets no "nothing" entry.
ListFaceLayer::ListFaceLayer(tk::Component& Root_, const Face& Face_) : root_(&Root_) {
    std::unique_ptr<tk::Component> box = CreatePackaged("Layer");
    box->SetName("Layer");
    box->SetSize(Root_.Size());
    box->SetPosition({0, 0});
    box->SetOpaque(false);
    Box_ = tk::Ref<tk::Component>(Root_.AddChild(std::move(box)));
    layerRow_ = FaceLayerManager::GetSingleDataForLayer(Face_.FaceLayer_);
    CanRemove_ = layerRow_ != nullptr && layerRow_->CanRemove_ == 1 ? 1 : 0;
    Faces_.push_back(&Face_);
    SetTouchable_(false);
}

ListFaceLayer::~ListFaceLayer() {
    // The overlay's handlers point at this object; the elements themselves belong to the
    // drawing area and go with it.
    DropPinch();
    DropTouchHandlers();
}

void ListFaceLayer::AddFiles(const Face& Face_) {
    Faces_.push_back(&Face_);
}

// Equal parts keep the order in which they were added. Select_ is an index and is not adjusted
// here, so sorting after a selection can make it mean another part.
void ListFaceLayer::SortNum() {
    if (Faces_.size() < 2)
        return;
    try {
        std::stable_sort(Faces_.begin(), Faces_.end(),
                         [](const Face* a, const Face* b) { return ListsBefore(*a, *b); });
    } catch (const std::exception& e) {
        eng::LogError(std::string("部件排序失败：") + e.what());
    }
}

void ListFaceLayer::SetLayer(int layer, std::optional<int> childIndex) {
    tk::Component* box = Box_.Get();
    tk::Component* root = root_.Get();
    if (box == nullptr || root == nullptr)
        return;
    box->SetName(std::to_string(layer));
    root->SetChildIndex(box, childIndex.value_or(layer));
}

int ListFaceLayer::FaceLayer_() const {
    return Faces_.empty() ? -1 : Faces_.front()->FaceLayer_;
}

// Counts the parts without the "nothing" entry, unlike GetFace: with CanRemove_ at 1, Item(0) and
// GetName(1) give the same name.
std::string ListFaceLayer::Item(int index) const {
    if (index < 0 || index >= static_cast<int>(Faces_.size()))
        return {};
    return Faces_[static_cast<std::size_t>(index)]->Name_;
}

// A name that is not in the layer leaves the selection as it was.
void ListFaceLayer::SetSelect(std::string_view name) {
    for (std::size_t i = 0; i < Faces_.size(); ++i)
        if (Faces_[i]->Name_ == name) {
            Select_ = static_cast<int>(i) + CanRemove_;
            return;
        }
}

// With CanRemove_ at 1, entry 3 is Faces_[2], and entry 0 becomes -1, which gives null: nothing is
// worn on this layer.
const Face* ListFaceLayer::GetFace(int i) const {
    const int index = i - CanRemove_;
    if (index < 0 || index >= static_cast<int>(Faces_.size()))
        return nullptr;
    return Faces_[static_cast<std::size_t>(index)];
}

std::optional<std::string> ListFaceLayer::GetName(int i) const {
    if (const Face* face = GetFace(i))
        return face->Name_;
    return std::nullopt;
}

std::optional<std::string> ListFaceLayer::GetName() const {
    return GetName(Select_);
}

std::string ListFaceLayer::GetSmImg(int index) const {
    if (const Face* face = GetFace(index))
        return face->Name_ + "s";
    return "缩略图_空";
}

void ListFaceLayer::ShowBox(bool ResetPos_) {
    if (tk::Image* img = Img1_.Get())
        img->Dispose();
    if (tk::Image* img = Img2_.Get())
        img->Dispose();
    Img1_.Reset();
    Img2_.Reset();
    // New pictures start unscaled. A caller restoring a saved scale therefore has to call
    // SetXY_Scale after ShowBox, not before.
    Scale_ = 1;

    tk::Component* box = Box_.Get();
    const Face* face = Selected();
    if (box == nullptr || face == nullptr)
        return;

    const std::string url = tk::Packages::Url(Package, face->Name_);
    auto first = std::make_unique<tk::Image>();
    first->SetName("img1");
    first->SetUrl(url, style_);
    first->SizeToPicture();
    first->SetTouchable(false);
    first->SetPivot({0.5f, 0.5f});
    // A part of layer 0 fills the whole box. This comes after SizeToPicture, which would otherwise
    // set the picture's own size again.
    if (face->FaceLayer_ == 0)
        first->SetSize(box->Size());
    tk::Image* img1 = box->AddChild(std::move(first));
    Img1_ = tk::Ref<tk::Image>(img1);

    tk::Image* img2 = nullptr;
    if (layerRow_ != nullptr && layerRow_->Plural_ == 1) {
        auto copy = std::make_unique<tk::Image>();
        copy->SetName("img2");
        copy->SetUrl(url, style_);
        copy->SizeToPicture();
        copy->SetTouchable(false);
        copy->SetFlip(tk::Flip::Horizontal);
        img2 = box->AddChild(std::move(copy));
        Img2_ = tk::Ref<tk::Image>(img2);
        // The first picture is held by its right edge and the copy by its left one. Scaling then
        // leaves those two edges in place, and FilpXy can mirror one x onto the other.
        img1->SetPivot({1.0f, 0.5f}, tk::PivotMode::Anchor);
        img2->SetPivot({0.0f, 0.5f}, tk::PivotMode::Anchor);
    }

    // Without the reset the new part appears where the box already is, not at its own default
    // place.
    if (ResetPos_)
        box->SetPosition({static_cast<float>(face->X_), static_cast<float>(face->Y_)});
    // In a box 600 wide, a picture 100 wide gets x = 300 - 50 = 250. For a pair this settles only
    // the first picture; FilpXy then gives the copy its final place.
    for (tk::Image* img : {img1, img2})
        if (img != nullptr)
            img->SetPosition(box->Size() * 0.5f - img->Size() * 0.5f);
    FilpXy();
    if (tk::Component* overlay = TouchNull_.Get())
        overlay->SetTouchable(true);
}

void ListFaceLayer::FilpXy() {
    tk::Image* img1 = Img1_.Get();
    tk::Image* img2 = Img2_.Get();
    tk::Component* box = Box_.Get();
    if (img1 == nullptr || img2 == nullptr || box == nullptr)
        return;
    // Mirrors about the middle of the drawing area, not of the box, which is as wide but may have
    // moved. With width 600, box x 20 and first picture x 250, the copy gets 600 - 250 - 40 = 310.
    // In the drawing area that is 270 and 330, each 30 from the middle.
    img2->SetPosition({box->Width() - img1->X() - 2 * box->X(), img1->Y()});
}

void ListFaceLayer::SetPictureStyle(std::string style) {
    if (style == style_)
        return;
    // Kept as well as applied, so that pictures built by a later ShowBox get the same style.
    style_ = std::move(style);
    for (tk::Image* img : {Img1_.Get(), Img2_.Get()})
        if (img != nullptr)
            img->SetUrl(img->Url(), style_);
}

// The box moves first because FilpXy reads its position. The values are taken as given; the limits
// for drags and pinches are not applied here.
void ListFaceLayer::SetXY_Scale(float x, float y, float scale) {
    if (tk::Component* box = Box_.Get())
        box->SetPosition({x, y});
    FilpXy();
    for (tk::Image* img : {Img1_.Get(), Img2_.Get()})
        if (img != nullptr)
            img->SetScale({scale, scale});
    Scale_ = scale;
}

// The overlay is created once and then reused. Stripping it each time means that a direction or
// pinch allowed earlier does not linger when CanDir or CanScale is not asked for it again.
void ListFaceLayer::ClearTouch() {
    tk::Component* root = root_.Get();
    if (!TouchNull_ && root != nullptr) {
        std::unique_ptr<tk::Component> overlay = CreatePackaged("TouchNull");
        overlay->SetName("TouchNull");
        overlay->SetPosition({0, 0});
        overlay->SetSize(root->Size());
        TouchNull_ = tk::Ref<tk::Component>(root->AddChild(std::move(overlay)));
    }
    DropPinch();
    DropTouchHandlers();
    if (tk::Component* overlay = TouchNull_.Get())
        overlay->SetDraggable(false);
}

// Passing false does not take an existing pinch away; ClearTouch does that.
void ListFaceLayer::CanScale(bool v) {
    tk::Component* overlay = TouchNull_.Get();
    if (!v || overlay == nullptr)
        return;
    if (!gesture3)
        gesture3 = std::make_unique<tk::PinchGesture>(*overlay);
    gesture3->onAction = [this](const tk::PinchEvent& event) { OnPinch(event); };
}

// The first flag frees vertical movement and the second horizontal movement, as Step reads them.
void ListFaceLayer::CanDir(bool up, bool down) {
    UD_ = up;
    RL_ = down;
    tk::Component* overlay = TouchNull_.Get();
    if (overlay == nullptr || (!up && !down))
        return;
    overlay->onTouchBegin.Set([this](tk::EventContext& c) { OnTouchBegin(c); });
    overlay->onTouchMove.Set([this](tk::EventContext& c) { OnTouchUpdate(c); });
    overlay->onTouchEnd.Set([this](tk::EventContext& c) { OnTouchEnd(c); });
    overlay->SetDraggable(true);
}

// Switching off destroys the overlay with its handlers, so switching on again has no effect until
// ClearTouch has made a new one.
void ListFaceLayer::SetTouchable_(bool touchable) {
    if (touchable) {
        if (tk::Component* overlay = TouchNull_.Get())
            overlay->SetTouchable(true);
        return;
    }
    DestroyOverlay();
}

void ListFaceLayer::DestroyOverlay() {
    // The gesture was built on the overlay and has to go before the overlay is disposed of.
    DropPinch();
    DropTouchHandlers();
    if (tk::Component* overlay = TouchNull_.Get())
        overlay->Dispose();
    TouchNull_.Reset();
    IsTouchBegin_ = false;
    dragFinger_ = -1;
}

void ListFaceLayer::DropPinch() {
    gesture3.reset();
}

void ListFaceLayer::DropTouchHandlers() {
    if (tk::Component* overlay = TouchNull_.Get()) {
        overlay->onTouchBegin.Clear();
        overlay->onTouchMove.Clear();
        overlay->onTouchEnd.Clear();
    }
}

void ListFaceLayer::OnTouchBegin(tk::EventContext& context) {
    if (context.TouchCount() != 1 || TrueSelect_() < 0)
        return;
    IsTouchBegin_ = true;
    // Remembered so that moves and lifts of a second finger are not taken for this drag.
    dragFinger_ = context.Finger();
    TouchPosBegin_ = context.Position();
}

void ListFaceLayer::OnTouchUpdate(tk::EventContext& context) {
    if (!IsTouchBegin_ || context.Finger() != dragFinger_)
        return;
    if (context.TouchCount() != 1) {
        // A pinch is going on: follow the finger without moving the part, so that the drag
        // goes on smoothly once the other finger is lifted.
        TouchPosBegin_ = context.Position();
        return;
    }
    Step(context);
}

void ListFaceLayer::OnTouchEnd(tk::EventContext& context) {
    // The toolkit drags the overlay with any finger, whether or not the layer took the drag,
    // so it goes back at the end of every one; else a strip of the drawing area stays uncovered.
    if (tk::Component* overlay = TouchNull_.Get())
        overlay->SetPosition({0, 0});
    if (!IsTouchBegin_ || context.Finger() != dragFinger_)
        return;
    // Applies the last stretch since the previous move event. If other fingers are involved, the
    // drag ends without moving the part.
    if (context.TouchCount() == 1)
        Step(context);
    IsTouchBegin_ = false;
    dragFinger_ = -1;
}

void ListFaceLayer::Step(tk::EventContext& context) {
    tk::Component* box = Box_.Get();
    const Face* face = Selected();
    if (box == nullptr || face == nullptr)
        return;
    tk::Vec2 d = context.Position() - TouchPosBegin_;
    // Only the larger direction counts in each step: (6, -2) becomes (6, 0). A tie goes to the
    // vertical, so (3, 3) becomes (0, 3).
    d = std::fabs(d.x) > std::fabs(d.y) ? tk::Vec2{d.x, 0} : tk::Vec2{0, d.y};
    d = d * DragFactor;
    const int layer = face->FaceLayer_;
    tk::Vec2 p = box->Position();
    if (UD_) {
        p.y += d.y;
        if (VerticallyBounded(layer))
            p.y = std::clamp(p.y, MinY, MaxY);
    } else {
        // A locked axis returns to the part's default coordinate rather than staying where it was;
        // the same holds for x below.
        p.y = static_cast<float>(face->Y_);
    }
    if (RL_) {
        p.x += d.x;
        if (HorizontallyBounded(layer))
            p.x = std::clamp(p.x, MinX, MaxX);
    } else {
        p.x = static_cast<float>(face->X_);
    }
    box->SetPosition(p);
    // The next step measures from here, so movement already applied is not added twice.
    TouchPosBegin_ = context.Position();
    FilpXy();
}

void ListFaceLayer::OnPinch(const tk::PinchEvent& event) {
    for (tk::Image* img : {Img1_.Get(), Img2_.Get()}) {
        if (img == nullptr)
            continue;
        // The change is added to the present scale, not multiplied. The pictures are scaled about
        // their pivots and keep their positions, so FilpXy is not needed afterwards.
        const float s = std::clamp(img->Scale().x + event.delta, MinScale, MaxScale);
        Scale_ = s;
        img->SetScale({s, s});
    }
}

} // namespace mivo
