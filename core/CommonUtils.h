#pragma once

#include "engine/Scene.h"

namespace tk {
class Element;
}

namespace mivo {

/// Small scene utilities.
class CommonUtils {
public:
    /// Sets the render layer of `go` and of all its descendants to `k`.
    static void SetLayer(eng::GameObject& go, int k);
    /// Sets the render layer of a UI element and of everything inside it to `k` (the drawing
    /// area moves to the capture layer 4 while it is captured and back to 5 afterwards).
    static void SetLayer(tk::Element& element, int k);
};

/// The component of type T on `selfObj`, added first when there is none.
template <class T> T& GetAddComponent(eng::GameObject& selfObj) {
    return selfObj.GetAddComponent<T>();
}

} // namespace mivo
