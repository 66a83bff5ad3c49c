#pragma once

#include <string_view>

namespace tk {

class Component;
class Element;

/// Finds an element by a path of child names below `from` ("_Bottom/_List/#3"). A segment "#N"
/// names the cell showing item N of a list (#-1 is the last item); the list is scrolled to show
/// it first. Null when a segment matches nothing.
Element* FindElement(Component& from, std::string_view path);

} // namespace tk
