/*
 * Moves a whole subtree to one render layer, by recursion over scene objects or one deep element
 * call.
 */
#include "core/CommonUtils.h"

#include "toolkit/Element.h"

namespace mivo {

void CommonUtils::SetLayer(eng::GameObject& go, int k) {
    go.SetLayer(k);
    for (eng::GameObject* child : go.Children())
        SetLayer(*child, k);
}

void CommonUtils::SetLayer(tk::Element& element, int k) {
    element.SetRenderLayerDeep(k);
}

} // namespace mivo
