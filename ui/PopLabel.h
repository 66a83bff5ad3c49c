#pragma once

#include "toolkit/Element.h"

#include <memory>
#include <string_view>

namespace tk {
class Component;
class TextField;
} // namespace tk

namespace mivo::pop_label {

/// Puts a floating label into `com`: the idle label when there is one, else a new component
/// `component` of "UtilsPkg" (untouchable, centred on its position, its text child "title1").
/// A label that is still in some other container moves over. False, logged, when no label can
/// be made.
bool Attach(tk::Ref<tk::Component>& label, tk::Ref<tk::TextField>& title1,
            std::unique_ptr<tk::Component>& idle, std::string_view component, tk::Component& com);

/// Takes the label out of its container into `idle`, moves it far off screen and clears its
/// text and colour (white).
void Detach(tk::Ref<tk::Component>& label, tk::Ref<tk::TextField>& title1,
            std::unique_ptr<tk::Component>& idle);

} // namespace mivo::pop_label
