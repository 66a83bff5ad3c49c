#include "core/CommonUtils.h"

namespace mivo {

void CommonUtils::SetLayer(eng::GameObject& go, int k) {
    go.SetLayer(k);
    for (eng::GameObject* child : go.Children())
        SetLayer(*child, k);
}

} // namespace mivo
