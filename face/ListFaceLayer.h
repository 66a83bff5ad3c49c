#pragma once

#include "toolkit/Component.h"
#include "toolkit/Geometry.h"
#include "toolkit/Image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tk {
class EventContext;
class PinchGesture;
struct PinchEvent;
} // namespace tk

namespace mivo {

struct Face;
struct FaceLayer;

/// One layer of the face being edited: its candidate parts for the current sex in list order,
/// the selected one, the box in the drawing area that shows it (twice, mirrored, for pairs),
/// and, while it is the layer being edited, the transparent overlay that turns drags and
/// pinches on the drawing area into moves and scaling within the layer's limits.
///
/// A box has the drawing area's size, so its position is the part's offset. A single part's
/// picture is placed by its top-left corner and scales about its centre; a pair's picture by
/// the middle of its right edge, its flipped copy by the middle of its left edge, each scaling
/// about that point.
class ListFaceLayer {
public:
    /// Vertical drag limits of the bounded layers, and horizontal ones of the eye and brow.
    static constexpr float MinY = -155;
    static constexpr float MaxY = 150;
    static constexpr float MinX = -28;
    static constexpr float MaxX = 60;
    static constexpr float MinScale = 0.3f;
    static constexpr float MaxScale = 2.0f;
    /// Finger movement is halved before it moves a part.
    static constexpr float DragFactor = 0.5f;

    /// Creates the layer in the drawing area `Root_` with its first part.
    ListFaceLayer(tk::Component& Root_, const Face& Face_);
    ~ListFaceLayer();
    ListFaceLayer(const ListFaceLayer&) = delete;
    ListFaceLayer& operator=(const ListFaceLayer&) = delete;

    /// Appends a part.
    void AddFiles(const Face& Face_);
    /// Sorts the parts by ascending sort number, ties by ascending id.
    void SortNum();
    /// Names the box after the layer and puts it at drawing position `childIndex` of the
    /// drawing area (the layer number when not given).
    void SetLayer(int layer, std::optional<int> childIndex = std::nullopt);
    /// Selects the part of that name; an unknown name leaves the selection as it is.
    void SetSelect(std::string_view name);
    /// Name of the selected part; nothing for the "none" cell.
    std::optional<std::string> GetName() const;
    std::optional<std::string> GetName(int i) const;
    const Face* GetFace(int i) const;
    /// Thumbnail item of a list position ("缩略图_空" for the "none" cell).
    std::string GetSmImg(int index) const;
    /// Draws the selected part anew at scale 1, at its default place when `ResetPos_`.
    void ShowBox(bool ResetPos_);
    /// Moves the box, mirrors the pair and scales the pictures.
    void SetXY_Scale(float x, float y, float scale);
    /// Places a pair's flipped copy mirrored about the drawing area's vertical centre line.
    void FilpXy();
    /// Paints the layer's pictures with a style sheet (the face's colours, see FaceStyle.h), now
    /// and for every part shown later; the part keeps its place and scale.
    void SetPictureStyle(std::string style);
    const std::string& PictureStyle() const { return style_; }

    /// Gesture set-up for the layer being edited.
    void ClearTouch();
    void CanScale(bool v);
    void CanDir(bool up, bool down);
    /// True: let the overlay catch touches; false: destroy the overlay.
    void SetTouchable_(bool touchable);

    void OnTouchBegin(tk::EventContext& context);
    void OnTouchUpdate(tk::EventContext& context);
    void OnTouchEnd(tk::EventContext& context);
    void OnPinch(const tk::PinchEvent& event);
    /// Moves the selected part by `d` in the directions the layer's gestures allow (CanDir),
    /// within the limits of the bounded layers; a direction not allowed keeps the part's
    /// default offset.
    void MoveBy(tk::Vec2 d);
    /// Changes the selected part's scale by `delta` within MinScale and MaxScale.
    void ScaleBy(float delta);

    /// List cells that hold something: the parts plus the "none" cell.
    int Num_() const { return static_cast<int>(Faces_.size()) + CanRemove_; }
    /// Index into Faces_ of the selection, -1 for "none".
    int TrueSelect_() const { return Select_ - CanRemove_; }
    /// The layer number.
    int FaceLayer_() const;
    /// Name of the part at index `index` of Faces_.
    std::string Item(int index) const;
    /// The layer's row of "facelayer" (null when the table lacks it).
    const FaceLayer* LayerRow() const { return layerRow_; }
    /// The selected part, or null.
    const Face* Selected() const { return GetFace(Select_); }

    std::vector<const Face*> Faces_;
    int Select_ = 0;
    int CanRemove_ = 0;
    tk::Ref<tk::Component> Box_;
    tk::Ref<tk::Image> Img1_;
    tk::Ref<tk::Image> Img2_;
    bool RL_ = false;
    bool UD_ = false;
    tk::Ref<tk::Component> TouchNull_;
    bool IsTouchBegin_ = false;
    tk::Vec2 TouchPosBegin_;
    float Scale_ = 1;
    std::unique_ptr<tk::PinchGesture> gesture3;

private:
    void Step(tk::EventContext& context);
    void DropPinch();
    void DropTouchHandlers();
    void DestroyOverlay();

    tk::Ref<tk::Component> root_;
    const FaceLayer* layerRow_ = nullptr;
    std::string style_;
    std::int64_t dragFinger_ = -1;
};

} // namespace mivo
