#pragma once

#include "toolkit/Element.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tk {

class Controller;
class Transition;

/// What a state controller changes on a child when its page changes.
enum class PageProperty : std::uint8_t { Visible, Position, Size, Scale, Look, Text, Icon };

/// The "look" a page gives a child.
struct PageLook {
    float alpha = 1;
    float rotation = 0;
    bool grayed = false;
    bool touchable = true;
    friend bool operator==(const PageLook&, const PageLook&) = default;
};

/// A value a page gives to one property of a child.
using PageValue = std::variant<bool, Vec2, PageLook, std::string>;

/// A container: an element with named children, state controllers and named transitions.
/// Children are drawn in order, the last on top; hits are tested from the top down.
class Component : public Element {
public:
    Component();
    ~Component() override;

    /// Adds a child on top of the others and returns it.
    template <class T> T* AddChild(std::unique_ptr<T> child) {
        T* raw = child.get();
        InsertChild(std::move(child), NumChildren());
        return raw;
    }
    /// Adds a child at a drawing position (0 is the bottom; clamped to the valid range).
    template <class T> T* AddChildAt(std::unique_ptr<T> child, int index) {
        T* raw = child.get();
        InsertChild(std::move(child), index);
        return raw;
    }
    /// Detaches a child and hands it over; null when it is not a child of this container.
    std::unique_ptr<Element> RemoveChild(Element* child);
    /// Disposes every child.
    void RemoveChildren();
    /// Number of children.
    int NumChildren() const { return static_cast<int>(children_.size()); }
    /// The child at a drawing position, or null.
    Element* ChildAt(int index) const;
    /// Drawing position of a child, or -1.
    int ChildIndex(const Element* child) const;
    /// Moves a child to a drawing position (clamped to the valid range).
    void SetChildIndex(Element* child, int index);
    /// Moves a child above all others.
    void BringToFront(Element* child) { SetChildIndex(child, NumChildren() - 1); }

    /// The first direct child of that name, or null.
    Element* GetChild(std::string_view name) const;
    /// The first direct child of that name and type, or null.
    template <class T> T* GetChild(std::string_view name) const { return dynamic_cast<T*>(GetChild(name)); }
    /// A descendant by a path of child names separated by '/' ("_Bottom/_List"), or null.
    Element* GetChildByPath(std::string_view path) const;
    template <class T> T* GetChildByPath(std::string_view path) const {
        return dynamic_cast<T*>(GetChildByPath(path));
    }

    /// Adds a state controller with named pages (page 0 selected) and returns it.
    Controller& AddController(std::string name, std::vector<std::string> pages);
    /// The controller of that name, or null.
    Controller* GetController(std::string_view name) const;
    /// Every controller, in declaration order.
    std::vector<Controller*> Controllers() const;

    /// Adds an empty named transition (replacing one of the same name) and returns it.
    Transition& AddTransition(std::string name);
    /// The transition of that name, or null.
    Transition* GetTransition(std::string_view name) const;
    /// Every transition, in declaration order.
    std::vector<Transition*> Transitions() const;

    /// Makes a controller's pages give `child` a value of `property`. Pages without a value give
    /// the value the child had when it was bound. For Visible, the value is a bool per page.
    void BindPage(Controller& controller, Element& child, PageProperty property,
                  std::map<int, PageValue> values);
    /// Applies the bindings of a controller for its selected page (controllers call this).
    void ApplyPage(const Controller& controller);

    /// Whether the component itself is hit inside its box (true) or only through its children.
    void SetOpaque(bool opaque) { opaque_ = opaque; }
    bool Opaque() const { return opaque_; }
    /// Clips the children to the component's box.
    void SetClipChildren(bool clip);
    bool ClipsChildren() const override { return clip_; }
    /// A hint for the renderer that the children may be drawn as one batch.
    void SetBatching(bool batching) { batching_ = batching; }
    bool Batching() const { return batching_; }

    /// Labels show their text in the child "title".
    std::string Text() const override;
    std::string ShownText() const override;
    void Relocalise() override;

    bool HitSelf(Vec2 local) const override;
    Component* AsComponent() override { return this; }
    const Component* AsComponent() const override { return this; }

protected:
    void ApplyText(std::string text, TextMode mode) override;

private:
    struct Binding {
        const Controller* controller;
        Ref<Element> target;
        PageProperty property;
        std::map<int, PageValue> values;
        PageValue fallback;
    };
    void InsertChild(std::unique_ptr<Element> child, int index);
    static PageValue CurrentValue(const Element& element, PageProperty property);
    static void ApplyValue(Element& element, PageProperty property, const PageValue& value);

    std::vector<std::unique_ptr<Element>> children_;
    std::vector<std::unique_ptr<Controller>> controllers_;
    std::vector<std::unique_ptr<Transition>> transitions_;
    std::vector<Binding> bindings_;
    bool opaque_ = true;
    bool clip_ = false;
    bool batching_ = true;
};

/// A container that is hit only through its children and groups them for moving and hiding.
class Group : public Component {
public:
    Group() { SetOpaque(false); }
};

} // namespace tk
