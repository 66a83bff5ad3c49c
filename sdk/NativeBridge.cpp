/*
 * Keeps the process-wide pointer to the native bridge, passes native answers on to the current
 * scene, and reads returned variants without throwing when they hold another type.
 */
#include "sdk/NativeBridge.h"

#include "engine/Log.h"
#include "engine/Scene.h"

namespace sdk {

namespace {
// Not owned: replacing a bridge does not delete it, so a bridge must be taken out with SetCurrent
// before it is destroyed.
NativeBridge* current = nullptr;
} // namespace

NativeBridge* NativeBridge::Current() {
    return current;
}

NativeBridge* NativeBridge::SetCurrent(NativeBridge* bridge) {
    NativeBridge* previous = current;
    current = bridge;
    return previous;
}

int NativeBridge::Answer(std::string_view method, std::string_view argument) {
    eng::Scene* scene = eng::Scene::Current();
    // Having no current scene counts as 0 components and so ends in the same warning as a call
    // nobody took.
    const int answered = scene ? scene->SendCall(AnswerObject, method, std::string(argument)) : 0;
    if (answered == 0)
        eng::LogWarning("native answer " + std::string(method) + "(" + std::string(argument) +
                        ") reached no component of \"main\"");
    return answered;
}

std::string NativeText(const NativeValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return {};
}

std::optional<NativeRef> NativeObject(const NativeValue& value) {
    if (const auto* object = std::get_if<NativeRef>(&value))
        return *object;
    return std::nullopt;
}

} // namespace sdk
