/*
 * Keeps an ordered list of owned child elements and, beside it, the controllers, transitions and
 * page bindings that act on those children. Adding, removing or reordering children marks the
 * component dirty. A binding ties one property of one child to a controller's pages: BindPage
 * records it and applies the current page at once, and ApplyPage later replays the controller's
 * bindings when its page changes. CurrentValue and ApplyValue are the matching read and write
 * halves of that path, so both must agree on the variant type used for each property. Text goes to
 * and comes from the child named "title".
 */
#include "toolkit/Component.h"

#include "toolkit/Button.h"
#include "toolkit/Controller.h"
#include "toolkit/Loader.h"
#include "toolkit/TextKeys.h"
#include "toolkit/Transition.h"

#include <algorithm>

namespace tk {

// Defined here, where Controller and Transition are complete types; the header only
// forward-declares them, and the unique_ptr members need the full types to destroy them.
Component::Component() = default;

// Without the explicit clear, members would be destroyed in reverse order of declaration, so
// bindings, transitions and controllers would be gone before the children.
Component::~Component() {
    // Children go first so that their references are cleared while the parent still exists.
    children_.clear();
}

void Component::InsertChild(std::unique_ptr<Element> child, int index) {
    if (!child)
        return;
    if (child->parent_ != nullptr)
        return; // an element owned by a unique_ptr never has a parent; keep the tree sound anyway
    child->parent_ = this;
    // The upper bound is the count itself, so appending is allowed: with 3 children, 9 becomes 3
    // and -1 becomes 0.
    index = std::clamp(index, 0, NumChildren());
    children_.insert(children_.begin() + index, std::move(child));
    MarkDirty();
}

// The pointer is only compared until a match is found, so a null or foreign pointer simply yields
// null. Ownership is moved out before the erase, which then destroys only an empty slot and not
// the element.
std::unique_ptr<Element> Component::RemoveChild(Element* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const std::unique_ptr<Element>& c) { return c.get() == child; });
    if (it == children_.end())
        return nullptr;
    MarkDirty();
    std::unique_ptr<Element> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

// Relies on Dispose taking the element out of children_, since nothing else here shortens the
// list. The last child is looked up afresh on each pass, so no iterator has to survive the
// removal.
void Component::RemoveChildren() {
    while (!children_.empty())
        children_.back()->Dispose();
}

Element* Component::ChildAt(int index) const {
    if (index < 0 || index >= NumChildren())
        return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

int Component::ChildIndex(const Element* child) const {
    for (int i = 0; i < NumChildren(); ++i)
        if (children_[static_cast<std::size_t>(i)].get() == child)
            return i;
    return -1;
}

// The index is the child's final position, counted after it has been taken out. Moving A to 2 in A
// B C D leaves B C D, then gives B C A D. The early return for a non-child also guarantees at
// least one child, which keeps the clamp bounds valid.
void Component::SetChildIndex(Element* child, int index) {
    const int from = ChildIndex(child);
    if (from < 0)
        return;
    index = std::clamp(index, 0, NumChildren() - 1);
    if (index == from)
        return;
    auto owned = std::move(children_[static_cast<std::size_t>(from)]);
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(owned));
    MarkDirty();
}

Element* Component::GetChild(std::string_view name) const {
    for (const auto& child : children_)
        if (child->Name() == name)
            return child.get();
    return nullptr;
}

// Each pass resolves one name: "_Bottom/_List" finds "_Bottom" here, then "_List" inside it. Only
// elements with more path after them must be components, so the last may be of any kind. An empty
// path gives null, and a trailing slash is ignored.
Element* Component::GetChildByPath(std::string_view path) const {
    const Component* current = this;
    Element* found = nullptr;
    while (!path.empty()) {
        if (current == nullptr)
            return nullptr;
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        found = current->GetChild(name);
        if (found == nullptr)
            return nullptr;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        current = found->AsComponent();
    }
    return found;
}

// Names are not checked for duplicates; GetController returns the first match. Each controller has
// its own heap object, so the returned reference and the raw pointers in bindings stay valid when
// the vector grows.
Controller& Component::AddController(std::string name, std::vector<std::string> pages) {
    controllers_.push_back(std::make_unique<Controller>(*this, std::move(name), std::move(pages)));
    return *controllers_.back();
}

Controller* Component::GetController(std::string_view name) const {
    for (const auto& c : controllers_)
        if (c->Name() == name)
            return c.get();
    return nullptr;
}

std::vector<Controller*> Component::Controllers() const {
    std::vector<Controller*> out;
    for (const auto& c : controllers_)
        out.push_back(c.get());
    return out;
}

Transition& Component::AddTransition(std::string name) {
    for (auto& t : transitions_)
        if (t->Name() == name) {
            // The replacement keeps the old one's place in the list, but the old object is
            // destroyed, so pointers or references to it must not be kept.
            t = std::make_unique<Transition>(*this, std::move(name));
            return *t;
        }
    transitions_.push_back(std::make_unique<Transition>(*this, std::move(name)));
    return *transitions_.back();
}

Transition* Component::GetTransition(std::string_view name) const {
    for (const auto& t : transitions_)
        if (t->Name() == name)
            return t.get();
    return nullptr;
}

std::vector<Transition*> Component::Transitions() const {
    std::vector<Transition*> out;
    for (const auto& t : transitions_)
        out.push_back(t.get());
    return out;
}

PageValue Component::CurrentValue(const Element& element, PageProperty property) {
    switch (property) {
    case PageProperty::Visible:
        return element.Visible();
    case PageProperty::Position:
        return element.Position();
    case PageProperty::Size:
        return element.Size();
    case PageProperty::Scale:
        return element.Scale();
    case PageProperty::Look:
        return PageLook{element.Alpha(), element.Rotation(), element.Grayed(), element.Touchable()};
    case PageProperty::Text:
        // A text key is preferred to the text itself, so that a fallback restored later can go
        // back through SetTextKey.
        return element.TextKey().empty() ? element.Text() : element.TextKey();
    case PageProperty::Icon:
        if (const auto* button = dynamic_cast<const Button*>(&element))
            return button->Icon();
        if (const auto* loader = dynamic_cast<const Loader*>(&element))
            return loader->Url();
        return std::string();
    }
    return false;
}

// A value whose variant type does not fit the property is ignored and leaves the element
// unchanged.
void Component::ApplyValue(Element& element, PageProperty property, const PageValue& value) {
    switch (property) {
    case PageProperty::Visible:
        if (const bool* v = std::get_if<bool>(&value))
            element.SetVisible(*v);
        break;
    case PageProperty::Position:
        if (const Vec2* v = std::get_if<Vec2>(&value))
            element.SetPosition(*v);
        break;
    case PageProperty::Size:
        if (const Vec2* v = std::get_if<Vec2>(&value))
            element.SetSize(*v);
        break;
    case PageProperty::Scale:
        if (const Vec2* v = std::get_if<Vec2>(&value))
            element.SetScale(*v);
        break;
    case PageProperty::Look:
        // The four fields are written together, so a page that means to change only alpha also
        // sets rotation, grayed and touchable.
        if (const PageLook* v = std::get_if<PageLook>(&value)) {
            element.SetAlpha(v->alpha);
            element.SetRotation(v->rotation);
            element.SetGrayed(v->grayed);
            element.SetTouchable(v->touchable);
        }
        break;
    case PageProperty::Text:
        if (const std::string* v = std::get_if<std::string>(&value)) {
            if (IsLocaleKey(*v))
                element.SetTextKey(*v);
            else
                element.SetText(*v);
        }
        break;
    case PageProperty::Icon:
        if (const std::string* v = std::get_if<std::string>(&value)) {
            if (auto* button = dynamic_cast<Button*>(&element))
                button->SetIcon(*v);
            else if (auto* loader = dynamic_cast<Loader*>(&element))
                loader->SetUrl(*v);
        }
        break;
    }
}

void Component::BindPage(Controller& controller, Element& child, PageProperty property,
                         std::map<int, PageValue> values) {
    // The fallback is read before any page value is applied. A child at (0,0) bound with {1:
    // (10,0)} stays at (0,0) on page 0, moves to (10,0) on page 1 and returns on page 0.
    Binding binding{&controller, Ref<Element>(&child), property, std::move(values),
                    CurrentValue(child, property)};
    if (property == PageProperty::Visible)
        binding.fallback = false; // a visibility binding shows the child only on the pages it names
    bindings_.push_back(std::move(binding));
    const Binding& added = bindings_.back();
    auto it = added.values.find(controller.SelectedIndex());
    ApplyValue(child, property, it != added.values.end() ? it->second : added.fallback);
}

void Component::ApplyPage(const Controller& controller) {
    // Applying a value may run user code (text localisers), so the list is walked by index.
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        Binding& b = bindings_[i];
        if (b.controller != &controller)
            continue;
        Element* target = b.target.Get();
        if (target == nullptr)
            continue;
        auto it = b.values.find(controller.SelectedIndex());
        // Taken as a copy, so the value passed on does not refer into bindings_ while user code
        // may run.
        const PageValue value = it != b.values.end() ? it->second : b.fallback;
        ApplyValue(*target, b.property, value);
    }
    // Bindings whose child is gone are dropped after the walk; erasing inside it would move the
    // next binding onto index i and skip it.
    std::erase_if(bindings_, [](const Binding& b) { return !b.target; });
}

void Component::SetClipChildren(bool clip) {
    if (clip == clip_)
        return;
    clip_ = clip;
    MarkDirty();
}

// Without a "title" child the text is dropped, and Text then returns an empty string.
void Component::ApplyText(std::string text, TextMode mode) {
    Element* title = GetChild("title");
    if (title == nullptr)
        return;
    if (mode == TextMode::Plain)
        title->SetPlainText(std::move(text));
    else
        title->SetText(std::move(text));
}

std::string Component::Text() const {
    if (const Element* title = GetChild("title"))
        return title->Text();
    return {};
}

std::string Component::ShownText() const {
    if (const Element* title = GetChild("title"))
        return title->ShownText();
    return Element::ShownText();
}

void Component::Relocalise() {
    Element::Relocalise();
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->Relocalise();
}

// A component that is not opaque never counts as hit itself, even inside its box; Group relies on
// this.
bool Component::HitSelf(Vec2 local) const {
    return opaque_ && Element::HitSelf(local);
}

} // namespace tk
