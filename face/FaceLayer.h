#pragma once

#include "data/TableBase.h"
#include "data/TableLoader.h"

#include <string>

namespace mivo {

/// One row of the table "facelayer": a layer of the face and what the editor allows on it.
struct FaceLayer : TableBase {
    int ID_ = 0;
    /// Layer number, also the drawing order (0 at the back).
    int Layer_ = 0;
    std::string LayerName_;
    /// 1: the part is a mirrored pair.
    int Plural_ = 0;
    /// Editor tab that shows the layer, -1 for none.
    int UILayer_ = 0;
    /// 1: horizontal drag (gather and split for pairs).
    int LR_ = 0;
    /// 1: vertical drag.
    int UD_ = 0;
    /// 1: pinch to scale.
    int Scale_ = 0;
    /// 1: the layer may be empty; its list starts with a "none" cell.
    int CanRemove_ = 0;
    /// List positions 0 to UnlockNum_ are free.
    int UnlockNum_ = 0;
    /// Locale key of the layer's display name.
    std::string Title_;

    int Key() const override { return ID_; }

    /// True when the list position (the "none" cell counted) is free without an unlock.
    bool IsFree(int position) const { return position <= UnlockNum_; }

    static const TableColumns<FaceLayer>& Columns() {
        using C = TableColumns<FaceLayer>;
        static const C columns{C::Field("_ID", &FaceLayer::ID_),
                               C::Field("_Layer", &FaceLayer::Layer_),
                               C::Field("_LayerName", &FaceLayer::LayerName_),
                               C::Field("_Plural", &FaceLayer::Plural_),
                               C::Field("_UILayer", &FaceLayer::UILayer_),
                               C::Field("_LR", &FaceLayer::LR_),
                               C::Field("_UD", &FaceLayer::UD_),
                               C::Field("_Scale", &FaceLayer::Scale_),
                               C::Field("_CanRemove", &FaceLayer::CanRemove_),
                               C::Field("_UnlockNum", &FaceLayer::UnlockNum_),
                               C::Field("_Title", &FaceLayer::Title_)};
        return columns;
    }
};

} // namespace mivo
