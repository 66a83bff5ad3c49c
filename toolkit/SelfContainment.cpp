#include "toolkit/SelfContainment.h"

#include "engine/Json.h"
#include "toolkit/Packages.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <vector>

namespace tk {

namespace {

using eng::Json;

constexpr std::array<std::string_view, 5> ContainerKinds{"component", "button", "list", "progress", "group"};

const std::string* TextMember(const Json& object, const char* field) {
    auto it = object.find(field);
    return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

std::string ChildPath(const std::string& parent, std::string_view label) {
    return parent.empty() ? std::string(label) : parent + "/" + std::string(label);
}

std::string ComponentId(std::string_view package, std::string_view component) {
    return std::string(package) + "/" + std::string(component);
}

// A depth-first walk over the declarations, the way the builder reads them, that stops at the
// first way back to the component it started from. Every other component is entered once, so
// a component shared by many children, or a loop that does not pass the start, costs no more.
class Walk {
public:
    explicit Walk(std::string start) : start_(std::move(start)) { path_.push_back(start_); }

    std::optional<std::string> From(Package& package, std::string_view component) {
        if (!Declaration(package, component))
            return std::nullopt;
        std::string text;
        for (const auto& step : path_)
            text += (text.empty() ? "" : " -> ") + step;
        return text;
    }

private:
    bool Declaration(Package& package, std::string_view component) {
        const Json* declaration = package.ComponentJson(component);
        return declaration != nullptr && declaration->is_object() && Container(package, *declaration, {});
    }

    // A container's children, and for a list its cells: the item component or the declared items.
    bool Container(Package& package, const Json& object, const std::string& at) {
        if (auto children = object.find("children"); children != object.end() && children->is_array()) {
            int index = 0;
            for (const Json& child : *children) {
                const std::string* name = child.is_object() ? TextMember(child, "name") : nullptr;
                const std::string label = name != nullptr ? *name : "#" + std::to_string(index);
                ++index;
                if (Child(package, child, ChildPath(at, label)))
                    return true;
            }
        }
        const std::string* kind = TextMember(object, "kind");
        if (kind == nullptr || *kind != "list")
            return false;
        const std::string* item = TextMember(object, "item");
        if (item == nullptr)
            item = TextMember(object, "url");
        if (item != nullptr && Reference(package, *item, at))
            return true;
        if (auto items = object.find("items"); items != object.end() && items->is_array()) {
            int index = 0;
            for (const Json& entry : *items)
                if (Child(package, entry, ChildPath(at, "#" + std::to_string(index++))))
                    return true;
        }
        return false;
    }

    // A child is an instance of a component when it has a url and is no list (whose url names
    // its cells); an inline container is walked into.
    bool Child(Package& package, const Json& child, const std::string& at) {
        if (!child.is_object())
            return false;
        const std::string* kind = TextMember(child, "kind");
        const std::string* url = TextMember(child, "url");
        const bool container = kind != nullptr && std::find(ContainerKinds.begin(), ContainerKinds.end(),
                                                            *kind) != ContainerKinds.end();
        if (url != nullptr && (kind == nullptr || (container && *kind != "list")))
            return Reference(package, *url, at);
        return container && Container(package, child, at);
    }

    bool Reference(Package& from, const std::string& url, const std::string& at) {
        const auto parts = Packages::ParseUrl(url);
        if (!parts)
            return false;
        Package* target = parts->first == from.Name() ? &from : Packages::Find(parts->first);
        if (target == nullptr)
            target = Packages::Add("UI/" + parts->first);
        if (target == nullptr || !target->HasComponent(parts->second))
            return false;
        const std::string id = ComponentId(target->Name(), parts->second);
        const std::size_t depth = path_.size();
        if (!at.empty())
            path_.push_back(at);
        path_.push_back(id);
        if (id == start_ || (entered_.insert(id).second && Declaration(*target, parts->second)))
            return true;
        path_.resize(depth);
        return false;
    }

    std::string start_;
    std::vector<std::string> path_;
    std::set<std::string> entered_;
};

} // namespace

std::optional<std::string> SelfContainmentPath(Package& package, std::string_view component) {
    return Walk(ComponentId(package.Name(), component)).From(package, component);
}

} // namespace tk
