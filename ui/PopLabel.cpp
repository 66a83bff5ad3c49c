/*
 * Moves one reusable label between a container and its pooled owner. While shown, the container
 * owns the label and `idle` is null; after Detach, `idle` owns it. The Refs only observe, so an
 * empty `label` means there is nothing to reuse and Attach builds a new one.
 */
#include "ui/PopLabel.h"

#include "engine/Log.h"
#include "toolkit/Component.h"
#include "toolkit/Packages.h"
#include "toolkit/TextField.h"

#include <string>

namespace mivo::pop_label {

namespace {

constexpr tk::Vec2 OffScreen{-5000, -5000};

std::unique_ptr<tk::Component> TakeFromParent(tk::Component& label) {
    std::unique_ptr<tk::Element> taken = label.RemoveFromParent();
    if (taken == nullptr)
        return nullptr;
    // The cast holds because the removed element is `label` itself, which is a Component.
    return std::unique_ptr<tk::Component>(static_cast<tk::Component*>(taken.release()));
}

} // namespace

bool Attach(tk::Ref<tk::Component>& label, tk::Ref<tk::TextField>& title1,
            std::unique_ptr<tk::Component>& idle, std::string_view component, tk::Component& com) {
    if (!label) {
        idle = tk::Packages::Create("UtilsPkg", component);
        if (idle == nullptr) {
            eng::LogError("浮动文字无法创建：UtilsPkg/" + std::string(component));
            return false;
        }
        idle->SetTouchable(false);
        idle->SetPivot({0.5f, 0.5f}, tk::PivotMode::Anchor);
        // Both Refs are taken while `idle` still holds the pointer; AddChild below takes it away.
        label = tk::Ref<tk::Component>(idle.get());
        title1 = tk::Ref<tk::TextField>(idle->GetChild<tk::TextField>("title1"));
    }
    // A live label without an idle owner is still in a container, so it is taken out first.
    if (idle == nullptr)
        idle = TakeFromParent(*label);
    if (idle == nullptr)
        return false;
    com.AddChild(std::move(idle));
    return true;
}

void Detach(tk::Ref<tk::Component>& label, tk::Ref<tk::TextField>& title1,
            std::unique_ptr<tk::Component>& idle) {
    tk::Component* l = label.Get();
    if (l == nullptr)
        return;
    if (idle == nullptr)
        idle = TakeFromParent(*l);
    l->SetPosition(OffScreen);
    if (tk::TextField* text = title1.Get()) {
        text->SetText("");
        text->SetColor({1, 1, 1, 1});
    }
}

} // namespace mivo::pop_label
