/*
 * Fetches the description label before the base class opens, because ChangeLge fills that label.
 */
#include "face/SaveSuccessWnd.h"

#include "data/LocalisedText.h"

namespace mivo {

bool SaveSuccessWnd::OnOpen() {
    descLab_ = tk::Ref<tk::Element>(Child("descLab"));
    return UIBase::OnOpen();
}

void SaveSuccessWnd::ChangeLge() {
    MText_(descLab_.Get(), "保存成功!");
}

} // namespace mivo
