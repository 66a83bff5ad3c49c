#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

class Component;

/// A state controller of a component: named pages, one selected at a time. Selecting a page
/// gives the component's bound children the properties that page declares.
class Controller {
public:
    Controller(Component& owner, std::string name, std::vector<std::string> pages);

    /// The controller's name ("_Lock", "button").
    const std::string& Name() const { return name_; }
    /// The component it belongs to.
    Component& Owner() const { return *owner_; }
    /// Number of pages.
    int PageCount() const { return static_cast<int>(pages_.size()); }
    /// Name of a page ("" for an index out of range).
    const std::string& PageName(int index) const;
    /// Index of the page of that name, or -1.
    int PageIndex(std::string_view name) const;

    /// The selected page, 0-based (-1 only for a controller without pages).
    int SelectedIndex() const { return selected_; }
    /// Selects a page; an index out of range is logged and ignored.
    void SetSelectedIndex(int index);
    /// Name of the selected page.
    const std::string& SelectedPage() const { return PageName(selected_); }
    /// Selects a page by name; an unknown name is logged and ignored.
    void SetSelectedPage(std::string_view name);
    /// The page selected before the last change.
    int PreviousIndex() const { return previous_; }

    /// Called after every change of the selected page.
    std::function<void(Controller&)> onChanged;

private:
    Component* owner_;
    std::string name_;
    std::vector<std::string> pages_;
    int selected_;
    int previous_;
};

} // namespace tk
