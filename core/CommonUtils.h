#pragma once

#include "engine/Scene.h"

namespace mivo {

/// Small scene utilities.
class CommonUtils {
public:
    /// Sets the render layer of `go` and of all its descendants to `k`.
    static void SetLayer(eng::GameObject& go, int k);
};

/// The component of type T on `selfObj`, added first when there is none.
template <class T> T& GetAddComponent(eng::GameObject& selfObj) {
    return selfObj.GetAddComponent<T>();
}

} // namespace mivo
