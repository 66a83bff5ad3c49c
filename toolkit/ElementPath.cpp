/*
 * Resolves a slash-separated path one segment at a time, each looked up in the container the
 * previous one found.
 */
#include "toolkit/ElementPath.h"

#include "toolkit/Component.h"
#include "toolkit/List.h"

#include <charconv>

namespace tk {

namespace {

Element* ListItem(List& list, std::string_view number) {
    int index = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), index);
    // The whole segment must be a number, so "#3x" matches nothing.
    if (error != std::errc() || end != number.data() + number.size())
        return nullptr;
    // In a list of 5, -1 becomes 4, while -6 becomes -1 and is rejected below.
    if (index < 0)
        index += list.NumItems();
    if (index < 0 || index >= list.NumItems())
        return nullptr;
    list.ScrollToView(index);
    return list.CellForItem(index);
}

} // namespace

Element* FindElement(Component& from, std::string_view path) {
    Element* current = &from;
    while (!path.empty()) {
        Component* container = current->AsComponent();
        if (container == nullptr)
            return nullptr;
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty segments are skipped, so "/a//b" equals "a/b".
        if (segment.empty())
            continue;
        // Outside a List, "#3" is an ordinary child name.
        auto* list = dynamic_cast<List*>(container);
        current = list != nullptr && segment.front() == '#' ? ListItem(*list, segment.substr(1))
                                                            : container->GetChild(segment);
        if (current == nullptr)
            return nullptr;
    }
    return current;
}

} // namespace tk
