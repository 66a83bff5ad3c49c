/*
 * Tracks which of a component's named pages is selected and pushes each change to the owner.
 * Selection by name resolves to an index and then takes the same path as selection by index.
 */
#include "toolkit/Controller.h"

#include "engine/Log.h"
#include "toolkit/Component.h"

namespace tk {

namespace {
// Gives PageName an object that outlives the call, since it returns a reference.
const std::string NoPage;
}

Controller::Controller(Component& owner, std::string name, std::vector<std::string> pages)
    : owner_(&owner), name_(std::move(name)), pages_(std::move(pages)), selected_(pages_.empty() ? -1 : 0),
      previous_(selected_) {}

const std::string& Controller::PageName(int index) const {
    if (index < 0 || index >= PageCount())
        return NoPage;
    return pages_[static_cast<std::size_t>(index)];
}

int Controller::PageIndex(std::string_view name) const {
    for (int i = 0; i < PageCount(); ++i)
        if (pages_[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

void Controller::SetSelectedIndex(int index) {
    if (index < 0 || index >= PageCount()) {
        eng::LogError("UI controller \"" + name_ + "\" of \"" + owner_->Name() + "\" has no page " +
                      std::to_string(index));
        return;
    }
    if (index == selected_)
        return;
    TreeWalk walk; // bindings and the listener may dispose elements; they die afterwards
    // Both indices are updated before ApplyPage, which reads SelectedIndex() to choose the values.
    previous_ = selected_;
    selected_ = index;
    owner_->ApplyPage(*this);
    if (onChanged) {
        // Called through a copy, so the listener may replace or clear onChanged without destroying
        // the function that is running.
        auto handler = onChanged;
        handler(*this);
    }
}

void Controller::SetSelectedPage(std::string_view name) {
    const int index = PageIndex(name);
    if (index < 0) {
        eng::LogError("UI controller \"" + name_ + "\" of \"" + owner_->Name() + "\" has no page \"" +
                      std::string(name) + "\"");
        return;
    }
    SetSelectedIndex(index);
}

} // namespace tk
