#include "face/BuyOkWnd.h"

#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "face/Face.h"
#include "face/FaceLayerManager.h"
#include "toolkit/Loader.h"
#include "toolkit/Packages.h"

namespace mivo {

void BuyOkWnd::SetValue(const Face* face, std::function<void()> cb, std::string style) {
    Face_ = face;
    Cb_ = std::move(cb);
    Style_ = std::move(style);
}

std::string BuyOkWnd::DescText(const Face& face) {
    const FaceLayer* row = FaceLayerManager::GetSingleDataForLayer(face.FaceLayer_);
    const std::string title = row != nullptr ? LocalisedText(row->Title_) : std::string();
    // The pair of brackets around the name is the language's own (【】 in Chinese and
    // Japanese, none where the colour alone sets the name apart).
    const std::string name = FormatTextOr("[color=#6402FE]{0}[/color]", LocalisedFormat("【{0}】", title));
    return LocalisedFormat("获得{0}道具!", name);
}

bool BuyOkWnd::OnOpen() {
    YesBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_YesBtn"));
    if (tk::Button* yes = YesBtn_.Get())
        yes->onClick.Set([this](tk::EventContext&) { Close(); });
    if (Face_ != nullptr) {
        if (auto* icon = Child<tk::Loader>("_BtmPanel/icon"))
            icon->SetUrl(tk::Packages::Url("Game", Face_->Name_ + "s"), Style_);
    }
    Msg::PlaySound("获得素材");
    return UIBase::OnOpen();
}

void BuyOkWnd::ChangeLge() {
    MText_(YesBtn_.Get(), "好的");
    if (Face_ != nullptr)
        if (tk::Element* desc = Child("_BtmPanel/_DescLab"))
            desc->SetText(DescText(*Face_));
}

bool BuyOkWnd::OnClose() {
    if (Cb_) {
        // Taken first: the action may open a new dialog that replaces this one's action.
        std::function<void()> cb = std::move(Cb_);
        Cb_ = nullptr;
        cb();
    }
    return UIBase::OnClose();
}

} // namespace mivo
