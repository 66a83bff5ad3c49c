/*
 * Turns the JSON declaration of a package's component into a live tree of toolkit elements.
 * BuildComponent is the way in: it checks nesting depth and self-containment, then lets a fresh
 * Builder read the declaration, and each child that is an instance of another component comes back
 * through BuildComponent. Readers pull typed values out of JSON objects and report bad ones by
 * place, so a mistake usually costs one field or one child and not the whole build. The Kinds
 * table ties a kind's name to its factory, its allowed fields and its reader. Build depth, element
 * budget and the set of reported messages are plain globals shared by nested builds, so builds
 * must not run on several threads at once.
 */
#include "toolkit/PackageBuilder.h"

#include "engine/Log.h"
#include "toolkit/Button.h"
#include "toolkit/Controller.h"
#include "toolkit/Image.h"
#include "toolkit/List.h"
#include "toolkit/Loader.h"
#include "toolkit/Packages.h"
#include "toolkit/Painter.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/SelfContainment.h"
#include "toolkit/Shape.h"
#include "toolkit/TextField.h"
#include "toolkit/TextKeys.h"
#include "toolkit/Transition.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <initializer_list>
#include <limits>
#include <set>
#include <span>
#include <vector>

namespace tk {

namespace {

using eng::Json;

// Components nest; deeper than this is taken as a component that contains itself.
constexpr int MaxDepth = 24;
// Children inside children (groups in groups): the app's windows nest up to five levels; a
// package nesting deeper is broken, and building it would only recurse.
constexpr int MaxChildNesting = 16;
// Elements one component may make, its instances and the cells of its lists included: the
// largest window makes about forty, while instances of instances multiply, so a small package
// could otherwise ask for millions.
constexpr int MaxElements = 10000;
// Cells a package may declare for a list: a list that is not virtual makes all of them.
constexpr int MaxListItems = 1000;

std::string Quoted(std::string_view s) {
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted.append(1, '"').append(s).append(1, '"');
    return quoted;
}

// Where a value sits, for messages: package, component, child path.
struct Where {
    // Empty parts are left out of messages; `child` is a path from the component down, its steps
    // joined by "/".
    std::string package;
    std::string component;
    std::string child;

    // For package "Game", component "Bar", child "row/icon" and field "size" the text is: UI
    // package "Game", component "Bar", child "row/icon", field "size". ReportPackageProblem
    // compares whole messages, so this place is also what tells apart the same mistake made in two
    // children.
    std::string Describe(std::string_view field = {}) const {
        std::string text = "UI package " + Quoted(package);
        if (!component.empty())
            text += ", component " + Quoted(component);
        if (!child.empty())
            text += ", child " + Quoted(child);
        if (!field.empty())
            text += ", field " + Quoted(field);
        return text;
    }
    Where Child(std::string_view name) const {
        // Works on a copy, so the parent's place stays usable for the next sibling. Inside child
        // "row" the name "icon" gives "row/icon"; directly under the component it gives just
        // "icon".
        Where w = *this;
        w.child = child.empty() ? std::string(name) : child + "/" + std::string(name);
        return w;
    }
};

// Reads the members of one JSON object, reporting every wrong type or value by name.
class Reader {
public:
    // Keeps references to both arguments and copies neither: the place and the JSON object have to
    // outlive the reader. That is why callers hold a named `Where` next to the reader or pass on
    // the place of an outer one.
    Reader(const Where& where, const Json& object) : where_(where), object_(object) {}

    const Where& Place() const { return where_; }
    const Json& Object() const { return object_; }
    bool Has(const char* field) const { return object_.contains(field); }

    void Error(std::string_view field, const std::string& problem) const {
        ReportPackageProblem(where_.Describe(field) + ": " + problem);
    }

    std::optional<float> Number(const char* field) const {
        // An absent field returns nothing without a message, a field of the wrong type returns
        // nothing with one. The other readers below follow the same rule, so a caller that must
        // tell the two cases apart asks Has().
        auto it = object_.find(field);
        if (it == object_.end())
            return std::nullopt;
        return NumberOf(*it, field);
    }
    // A number as a float; anything else, a number too large for one included, is reported.
    std::optional<float> NumberOf(const Json& value, std::string_view field) const {
        if (!value.is_number()) {
            Error(field, "expected a number");
            return std::nullopt;
        }
        const std::optional<float> number = eng::JsonNumberAs<float>(value);
        if (!number)
            Error(field, "the number is too large");
        return number;
    }
    // A whole number from `least` to `most`; anything else is reported and read as nothing.
    std::optional<int> WholeNumber(const char* field, int least, int most) const {
        const auto it = object_.find(field);
        if (it == object_.end())
            return std::nullopt;
        const std::optional<int> number = it->is_number() ? eng::JsonNumberAs<int>(*it) : std::nullopt;
        // The first test guards the dereferences after it. The last one compares as doubles: a
        // value with a fraction, such as 2.5, equals no int and is refused whatever whole number
        // the conversion produced.
        if (!number || *number < least || *number > most || it->get<double>() != *number) {
            Error(field,
                  "expected a whole number from " + std::to_string(least) + " to " + std::to_string(most));
            return std::nullopt;
        }
        return number;
    }
    std::optional<bool> Bool(const char* field) const {
        auto it = object_.find(field);
        if (it == object_.end())
            return std::nullopt;
        if (!it->is_boolean()) {
            Error(field, "expected true or false");
            return std::nullopt;
        }
        return it->get<bool>();
    }
    std::optional<std::string> String(const char* field) const {
        auto it = object_.find(field);
        if (it == object_.end())
            return std::nullopt;
        if (!it->is_string()) {
            Error(field, "expected a text");
            return std::nullopt;
        }
        return it->get<std::string>();
    }
    std::optional<Vec2> Pair(const char* field, bool allowSingle = false) const {
        auto it = object_.find(field);
        if (it == object_.end())
            return std::nullopt;
        return PairOf(*it, field, allowSingle);
    }
    std::optional<Vec2> PairOf(const Json& value, std::string_view field, bool allowSingle = false) const {
        // One number stands for both axes where the caller allows it: a scale of 2 reads as (2,
        // 2).
        if (allowSingle && value.is_number()) {
            const auto both = NumberOf(value, field);
            return both ? std::optional<Vec2>(Vec2{*both, *both}) : std::nullopt;
        }
        // The size is tested before the elements are indexed, because a constant JSON array must
        // not be indexed past its end. A list of three numbers is refused, not cut to two.
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
            Error(field,
                  allowSingle ? "expected a number or two numbers [x, y]" : "expected two numbers [x, y]");
            return std::nullopt;
        }
        const auto x = NumberOf(value[0], field);
        const auto y = NumberOf(value[1], field);
        return x && y ? std::optional<Vec2>(Vec2{*x, *y}) : std::nullopt;
    }
    std::optional<Color> ColorValue(const char* field) const {
        auto text = String(field);
        if (!text)
            return std::nullopt;
        // Parse leaves its output alone when the text is malformed, so the colour is handed out
        // only after it reports success.
        Color color;
        if (!Color::Parse(text->c_str(), color)) {
            Error(field, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", not " + Quoted(*text));
            return std::nullopt;
        }
        return color;
    }
    template <class E>
    std::optional<E> Choice(const char* field,
                            std::initializer_list<std::pair<std::string_view, E>> choices) const {
        // The span looks into the caller's braced list, whose array lives until the end of the
        // calling expression. The chosen value is returned by copy, so nothing points into the
        // list afterwards.
        return Choice(field, std::span(choices.begin(), choices.size()));
    }
    template <class E>
    std::optional<E> Choice(const char* field,
                            std::span<const std::pair<std::string_view, E>> choices) const {
        auto text = String(field);
        if (!text)
            return std::nullopt;
        // Collects the names passed over so far. When none matches it holds the complete list for
        // the message, for example: expected one of rect, roundRect, ellipse, not "circle". On a
        // match it is simply dropped.
        std::string allowed;
        for (const auto& [name, value] : choices) {
            if (name == *text)
                return value;
            allowed += (allowed.empty() ? "" : ", ") + std::string(name);
        }
        Error(field, "expected one of " + allowed + ", not " + Quoted(*text));
        return std::nullopt;
    }
    const Json* Array(const char* field) const {
        auto it = object_.find(field);
        if (it == object_.end())
            return nullptr;
        if (!it->is_array()) {
            Error(field, "expected a list");
            return nullptr;
        }
        // Points into the package's JSON, not to a copy, so the result holds only as long as that
        // JSON is neither changed nor destroyed. An empty list gives a valid pointer; null means
        // absent or of the wrong type.
        return &*it;
    }
    const Json* Map(const char* field) const {
        auto it = object_.find(field);
        if (it == object_.end())
            return nullptr;
        if (!it->is_object()) {
            Error(field, "expected an object");
            return nullptr;
        }
        return &*it;
    }
    // Warns about members nobody reads: usually a typing error in the package.
    void CheckKnown(const std::vector<std::string_view>& known) const {
        // An unknown member is logged as a warning and does not stop the build. The place contains
        // the member's name, so each misspelt field gets its own message.
        for (const auto& [key, value] : object_.items())
            if (std::find(known.begin(), known.end(), key) == known.end())
                ReportPackageProblem(where_.Describe(key) + ": unknown field", true);
    }

private:
    const Where& where_;
    const Json& object_;
};

// These lists only feed CheckKnown; they do not cause anything to be read. A field added to one of
// the readers has to be added here as well, or packages that use it get an "unknown field" warning
// although it works.
const std::vector<std::string_view> ElementFields{
    "kind",  "name",    "xy",        "size",   "pivot", "anchor",    "scale", "rotation",
    "alpha", "visible", "touchable", "grayed", "layer", "draggable", "pages", "url"};
const std::vector<std::string_view> ComponentFields{"opaque",      "clip",     "batching",
                                                    "controllers", "children", "transitions"};
const std::vector<std::string_view> TextFields{
    "text", "font",        "fontSize",    "color",       "align",  "valign",  "bold",
    "wrap", "lineSpacing", "strokeColor", "strokeWidth", "shrink", "localise"};
// Kinds copies this vector and the ones for text, lists, progress bars and shapes while the
// program starts. Globals of one source file are initialised from top to bottom, so they have to
// stay above that table.
const std::vector<std::string_view> ButtonFields{"title", "icon", "mode", "selected", "localise"};
const std::vector<std::string_view> ListFields{"item",      "items",   "layout",  "lineGap",
                                               "columnGap", "columns", "virtual", "loop",
                                               "selection", "snap",    "numItems"};
const std::vector<std::string_view> ProgressFields{"max", "value", "titleType"};
const std::vector<std::string_view> ShapeFields{"shape", "fill", "line", "lineWidth", "radius"};

// Takes pointers because an initializer list of vectors would copy every vector first. Repeated
// names are kept, which does no harm as the result is only searched.
std::vector<std::string_view> Join(std::initializer_list<const std::vector<std::string_view>*> lists) {
    std::vector<std::string_view> out;
    for (const auto* list : lists)
        out.insert(out.end(), list->begin(), list->end());
    return out;
}

// The numeric value doubles as the index into Kinds: a new kind needs its row at the same position
// there, and the array's size has to grow with it.
enum class Kind : std::uint8_t { Component, Button, List, Progress, Group, Image, Loader, Text, Shape };

// Gives every element type a factory of the same signature, so that KindSpec can hold a plain
// function pointer.
template <class T> std::unique_ptr<Element> Make() {
    return std::make_unique<T>();
}

// Builds nest (instances of other components, list cells); the depth of all builds in progress.
int buildDepth = 0;
// What the outermost build in progress has made so far, against MaxElements.
struct ElementBudget {
    // Name of the outermost component, since that is the one the message about a spent budget
    // names, however deep the limit was hit.
    std::string component;
    // Counts requests, refused ones included, so it keeps growing past MaxElements once the budget
    // is spent.
    int made = 0;
    // Set with the first refusal; it keeps the siblings that are refused afterwards from reporting
    // again.
    bool spent = false;
};
// Reset by BuildComponent when no other build is in progress. Nested builds add to the same count,
// which is what bounds instances of instances.
ElementBudget budget;

// A local static is created on first use, so a problem reported while other globals are still
// being initialised finds a constructed set.
std::set<std::string>& Reported() {
    static std::set<std::string> reported;
    return reported;
}

// Reads one component declaration and serves for that one only. Containers written inline in the
// declaration are read by the same Builder, while an instance of another component gets its own
// through BuildComponent. The two lists at the end hold raw pointers to controllers and
// transitions owned by the tree under construction; Definition uses them up before it hands the
// tree out.
class Builder {
public:
    explicit Builder(BuildPurpose purpose) : purpose_(purpose) {}

    std::unique_ptr<Component> Definition(Package& package, std::string_view name);

    // Readers of the fields of one kind of element, named in the kind table.
    void ReadImage(Element& element, const Reader& r, Package& package);
    void ReadLoader(Element& element, const Reader& r, Package& package);
    void ReadText(Element& element, const Reader& r, Package& package);
    void ReadShape(Element& element, const Reader& r, Package& package);
    void ReadButton(Element& element, const Reader& r, Package& package);
    void ReadList(Element& element, const Reader& r, Package& package);
    void ReadProgress(Element& element, const Reader& r, Package& package);

private:
    void ApplyContainer(Component& component, const Reader& r, Package& package);
    std::unique_ptr<Element> Child(const Reader& r, Package& package);
    std::unique_ptr<Element> Instance(const Reader& r, const std::string& url, Kind& kind, Package& package);
    void ApplyElement(Element& element, const Reader& r);
    void ApplyKindFields(Element& element, Kind kind, const Reader& r, Package& package);
    void ApplyPictureUrl(Element& element, const Reader& r, Package& package);
    void ListItems(List& list, const Reader& r, Package& package);
    void Controllers(Component& component, const Reader& r);
    void Pages(Component& owner, Element& child, const Reader& r);
    void Transitions(Component& component, const Reader& r);
    void TransitionEntry(Component& component, const Reader& t);
    std::optional<int> PageRef(const Controller& controller, const Json& value, const Reader& r,
                               std::string_view field);

    // Takes one element from the budget of the outermost build; false (reported once) when
    // it is spent.
    bool TakeElement(const Reader& r);

    // Passed on to the builds of instances, so a whole tree is made for one purpose.
    BuildPurpose purpose_;
    // Levels of children inside children being read.
    int nesting_ = 0;
    // Controllers of the component being built pick their pages after all bindings exist.
    std::vector<std::pair<Controller*, int>> initialPages_;
    // Transition, number of plays and delay. Filled by TransitionEntry and started at the end of
    // Definition, when the tree is complete.
    std::vector<std::tuple<Transition*, int, float>> autoPlay_;
};

// What the builder knows of one kind of element: its name in packages, whether it holds
// children, how a new one is made, the fields it reads beyond those of every element (and of
// every container), and the reader of those fields. Every container kind makes a Component.
struct KindSpec {
    Kind kind;
    std::string_view name;
    // True promises that `make` returns a Component; NewContainer casts on the strength of it.
    bool container;
    std::unique_ptr<Element> (*make)();
    std::vector<std::string_view> fields;
    // Null for kinds without fields of their own; ApplyKindFields tests for that.
    void (Builder::*read)(Element& element, const Reader& r, Package& package);
};

// In the order of Kind.
const std::array<KindSpec, 9> Kinds{{
    {Kind::Component, "component", true, Make<Component>, {}, nullptr},
    {Kind::Button, "button", true, Make<Button>, ButtonFields, &Builder::ReadButton},
    {Kind::List, "list", true, Make<List>, ListFields, &Builder::ReadList},
    {Kind::Progress, "progress", true, Make<ProgressBar>, ProgressFields, &Builder::ReadProgress},
    {Kind::Group, "group", true, Make<Group>, {}, nullptr},
    {Kind::Image, "image", false, Make<Image>, {"flip"}, &Builder::ReadImage},
    {Kind::Loader, "loader", false, Make<Loader>, {"fill"}, &Builder::ReadLoader},
    {Kind::Text, "text", false, Make<TextField>, TextFields, &Builder::ReadText},
    {Kind::Shape, "shape", false, Make<Shape>, ShapeFields, &Builder::ReadShape},
}};

const KindSpec& SpecOf(Kind kind) {
    // Direct indexing by the enum value. The assertion catches a table whose rows no longer follow
    // the order of Kind.
    const KindSpec& spec = Kinds[static_cast<std::size_t>(kind)];
    ENG_ASSERT(spec.kind == kind);
    return spec;
}

// Has three outcomes: the fallback when the field is absent, the named kind, or nothing after a
// bad value was reported. Definition goes on with a plain component in the last case, Child drops
// the element.
std::optional<Kind> KindOf(const Reader& r, Kind fallback) {
    if (!r.Has("kind"))
        return fallback;
    // Built once from the table, so names accepted in packages and names in Kinds cannot drift
    // apart.
    static const std::vector<std::pair<std::string_view, Kind>> names = [] {
        std::vector<std::pair<std::string_view, Kind>> out;
        out.reserve(Kinds.size());
        for (const KindSpec& spec : Kinds)
            out.emplace_back(spec.name, spec.kind);
        return out;
    }();
    return r.Choice<Kind>("kind", names);
}

// Moves ownership from an Element pointer to a Component pointer. The cast is unchecked and valid
// only for kinds marked as containers, so callers test `container` first; with an image it would
// be undefined behaviour.
std::unique_ptr<Component> NewContainer(Kind kind) {
    return std::unique_ptr<Component>(static_cast<Component*>(SpecOf(kind).make().release()));
}

// A child that is a container may hold the fields of any container kind: an instance of a
// component takes its kind from the component.
const std::vector<std::string_view>& ContainerChildFields() {
    // Names may repeat in the result, for example "localise" if two container kinds read it;
    // CheckKnown only asks whether a name occurs.
    static const std::vector<std::string_view> fields = [] {
        std::vector<std::string_view> out = Join({&ElementFields, &ComponentFields});
        for (const KindSpec& spec : Kinds)
            if (spec.container)
                out.insert(out.end(), spec.fields.begin(), spec.fields.end());
        return out;
    }();
    return fields;
}

// Applies a declaration in a fixed order: the element's own values, then the container with its
// children, then the fields of its kind, which therefore find the children in place. Starting
// pages and automatic transitions wait until all of that is done. Null means the component is not
// declared or its kind cannot hold children.
std::unique_ptr<Component> Builder::Definition(Package& package, std::string_view name) {
    const Json* declaration = package.ComponentJson(name);
    if (declaration == nullptr)
        return nullptr;
    Where where{package.Name(), std::string(name), {}};
    Reader r(where, *declaration);
    // A misspelt kind has already been reported by KindOf; the build carries on as a plain
    // component so that the rest of the declaration is still shown and checked.
    const Kind kind = KindOf(r, Kind::Component).value_or(Kind::Component);
    if (!SpecOf(kind).container) {
        r.Error("kind", "a component is a component, button, list, progress or group");
        return nullptr;
    }
    auto component = NewContainer(kind);
    // An instance keeps this name unless the child that places it gives its own.
    component->SetName(std::string(name));
    // Stricter than the check in Child: here the kind is known from the declaration itself, so
    // only the fields of that one kind are accepted besides the common ones.
    r.CheckKnown(Join({&ElementFields, &ComponentFields, &SpecOf(kind).fields}));
    ApplyElement(*component, r);
    ApplyContainer(*component, r, package);
    ApplyKindFields(*component, kind, r, package);
    // Includes the controllers of containers written inline, as they were read by this same
    // Builder. A controller without a valid "selected" has no entry and stays on the page it was
    // created with.
    for (auto [controller, page] : initialPages_)
        controller->SetSelectedIndex(page);
    // For another purpose the transitions are created with their tracks but not started.
    if (purpose_ == BuildPurpose::Create)
        for (auto [transition, times, delay] : autoPlay_)
            transition->Play(times, delay, {});
    return component;
}

// Shared by whole declarations and containers written inline. The order matters: controllers exist
// before page bindings look them up by name, children exist before the size is measured from them,
// and transitions come last because their tracks look for children by path.
void Builder::ApplyContainer(Component& component, const Reader& r, Package& package) {
    if (auto v = r.Bool("opaque"))
        component.SetOpaque(*v);
    if (auto v = r.Bool("clip"))
        component.SetClipChildren(*v);
    if (auto v = r.Bool("batching"))
        component.SetBatching(*v);
    Controllers(component, r);
    // Bindings are put off until every child is added and the extent has been measured from the
    // declared positions and sizes. The element is owned by the component by then, and the entry
    // points into the package's JSON.
    std::vector<std::pair<Element*, const Json*>> withPages;
    const Json* children = r.Array("children");
    // The declaration's own call arrives with 0, so 0 to 15 read their children and a call
    // arriving with 16 does not. Instances start again at 0 with a new Builder; their depth is
    // limited by MaxDepth. Only the children are skipped here: size and transitions are still
    // applied.
    if (children != nullptr && nesting_ >= MaxChildNesting) {
        r.Error("children", "children nest deeper than " + std::to_string(MaxChildNesting) +
                                " levels; these are not built");
        children = nullptr;
    }
    // Raised even when there are no children to read, so that it always balances the decrement
    // after the loop.
    ++nesting_;
    if (children != nullptr) {
        std::set<std::string> names;
        int index = 0;
        for (const Json& entry : *children) {
            // A child without a usable name is called by its position, the third one "#2". The
            // tests run in this order because looking up a missing key in a constant JSON object
            // is not allowed.
            const std::string label = entry.is_object() && entry.contains("name") && entry["name"].is_string()
                                          ? entry["name"].get<std::string>()
                                          : "#" + std::to_string(index);
            // Counts broken entries too, so the number in a message matches the position in the
            // package's list.
            ++index;
            const Where where = r.Place().Child(label);
            if (!entry.is_object()) {
                ReportPackageProblem(where.Describe() + ": expected an object");
                continue;
            }
            Reader child(where, entry);
            auto element = Child(child, package);
            // The cause was reported on the way; the remaining siblings are still built.
            if (!element)
                continue;
            // The child is added all the same, with a warning. An instance without a name carries
            // its component's name, so two unnamed instances of "Cell" in one parent count as a
            // repetition; elements with an empty name are not compared.
            if (!element->Name().empty() && !names.insert(element->Name()).second)
                ReportPackageProblem(where.Describe("name") +
                                         ": another child has the same name; lookups find the first",
                                     true);
            Element* added = component.AddChild(std::move(element));
            if (entry.contains("pages"))
                withPages.emplace_back(added, &entry);
        }
    }
    --nesting_;
    // Tests for presence, not validity: a malformed "size" was reported or will be, and the extent
    // is not measured in its place.
    if (!r.Has("size")) {
        // Without a size a component is as large as its children reach.
        Vec2 extent;
        // Measures from the component's origin to the furthest right and bottom edges. A child
        // that lies wholly at negative coordinates adds nothing, and scale, rotation and
        // visibility are not considered.
        for (int i = 0; i < component.NumChildren(); ++i) {
            const Element* c = component.ChildAt(i);
            // With the pivot as anchor the position names the pivot point, so the top-left corner
            // has to be worked out: position 100, width 40 and pivot 0.5 give an origin of 80 and
            // a right edge at 120.
            const Vec2 origin = c->PivotIsAnchor() ? c->Position() - Vec2{c->Pivot().x * c->Width(),
                                                                          c->Pivot().y * c->Height()}
                                                   : c->Position();
            extent = {std::max(extent.x, origin.x + c->Width()), std::max(extent.y, origin.y + c->Height())};
        }
        component.SetSize(extent);
    }
    for (auto [element, entry] : withPages) {
        const Where where = r.Place().Child(element->Name());
        Reader child(where, *entry);
        // The owner is the direct parent, so "pages" can name the controllers of the container the
        // child sits in and not those further up.
        Pages(component, *element, child);
    }
    Transitions(component, r);
}

// Called from Child alone, so an instance counts once where it is placed and its own children
// count as the nested build reads them. The outermost component is not counted.
bool Builder::TakeElement(const Reader& r) {
    // Increments before comparing: with a limit of 10000 the 10000th element still passes and the
    // 10001st is the first to be refused.
    if (++budget.made <= MaxElements)
        return true;
    if (!budget.spent)
        ReportPackageProblem(Where{r.Place().package, budget.component, {}}.Describe() + ": more than " +
                             std::to_string(MaxElements) + " elements; the rest is not built");
    budget.spent = true;
    return false;
}

// Makes one child in one of three ways: a plain element from its factory, an instance when a url
// names a component, or a container whose content is written inline. Whatever the way, the child's
// own values are applied afterwards and so win over those of an instantiated component. ListItems
// uses it for fixed cells too.
std::unique_ptr<Element> Builder::Child(const Reader& r, Package& package) {
    // Comes first so that a spent budget stops the recursion before any JSON is read or any
    // package is loaded.
    if (!TakeElement(r))
        return nullptr;
    auto url = r.String("url");
    // A url alone is enough to mean an instance. The Image fallback is never built: with neither
    // "kind" nor a url the check below returns first.
    std::optional<Kind> kind = KindOf(r, url ? Kind::Component : Kind::Image);
    if (!kind)
        return nullptr;
    if (!r.Has("kind") && !url) {
        r.Error("kind", "missing: say what the child is (image, loader, text, shape, group, component, "
                        "button, list, progress)");
        return nullptr;
    }
    const KindSpec& spec = SpecOf(*kind);
    std::unique_ptr<Element> element;
    // A child declared as a list is left out of the instance branch even when it has a url,
    // because there the url names the component of its cells; see ListItems.
    if (!spec.container) {
        element = spec.make();
    } else if (url && *kind != Kind::List) {
        // May replace `*kind` by the kind of the component it built. `spec` still describes the
        // declared kind, but both are containers, so the test of `spec.container` below stays
        // right.
        element = Instance(r, *url, *kind, package);
        if (!element)
            return nullptr;
    } else {
        auto container = NewContainer(*kind);
        // Runs before ApplyElement, so a container without "size" takes its extent from its
        // children here, and one with "size" gets it afterwards.
        ApplyContainer(*container, r, package);
        element = std::move(container);
    }
    r.CheckKnown(spec.container ? ContainerChildFields() : Join({&ElementFields, &spec.fields}));
    if (auto name = r.String("name"))
        element->SetName(*name);
    ApplyElement(*element, r);
    // Uses the kind as Instance left it: a child that says "component" but places a button has its
    // "title" and "icon" read as a button's.
    ApplyKindFields(*element, *kind, r, package);
    return element;
}

// An instance of a declared component: its own declaration, then the child's values. `kind`
// becomes the component's own kind.
std::unique_ptr<Element> Builder::Instance(const Reader& r, const std::string& url, Kind& kind,
                                           Package& package) {
    // Splits the url into package name and component name, the two parts used from here on.
    auto parts = Packages::ParseUrl(url);
    if (!parts) {
        r.Error("url", "expected ui://Package/Component, not " + Quoted(url));
        return nullptr;
    }
    // A url into the package being read uses that package directly; another one is looked up by
    // name and, if that finds nothing, added from "UI/" and its name.
    Package* source = parts->first == package.Name() ? &package : Packages::Find(parts->first);
    if (source == nullptr)
        source = Packages::Add("UI/" + parts->first);
    if (source == nullptr || !source->HasComponent(parts->second)) {
        r.Error("url", "no component " + Quoted(url));
        return nullptr;
    }
    // A complete build of its own: starting pages are picked and, when creating, automatic
    // transitions started before the placing child's values are laid over the result. Null has its
    // reason reported inside, so nothing is added here.
    auto built = BuildComponent(*source, parts->second, purpose_);
    if (!built)
        return nullptr;
    // The type of the object decides. A plain component or group matches none of the casts and
    // keeps the requested kind; if that was a button, ReadButton's own cast finds no button and
    // leaves the element alone.
    const Kind builtKind = dynamic_cast<Button*>(built.get())        ? Kind::Button
                           : dynamic_cast<ProgressBar*>(built.get()) ? Kind::Progress
                           : dynamic_cast<List*>(built.get())        ? Kind::List
                                                                     : kind;
    // "component" is accepted for an instance of any kind and therefore not reported as a
    // difference.
    if (r.Has("kind") && builtKind != kind && kind != Kind::Component)
        r.Error("kind", "differs from the kind of " + Quoted(url) + "; the component's own kind is used");
    // These are read by ApplyContainer, which does not run on the child's entry of an instance;
    // the message says so instead of letting them vanish silently.
    if (r.Has("children") || r.Has("controllers") || r.Has("transitions"))
        r.Error("children", "an instance of " + Quoted(url) +
                                " takes its children, controllers and "
                                "transitions from the component; these are ignored");
    kind = builtKind;
    return built;
}

// Touches only what the JSON names, so it serves new elements and finished instances alike: a
// field that is absent or unreadable leaves the current value as it is.
void Builder::ApplyElement(Element& element, const Reader& r) {
    if (auto v = r.Pair("size")) {
        // One negative side refuses the pair; the element keeps the size it had.
        if (v->x < 0 || v->y < 0)
            r.Error("size", "a size cannot be negative");
        else
            element.SetSize(*v);
    }
    if (auto v = r.Pair("xy"))
        element.SetPosition(*v);
    // Pivot and anchor go into one call. A pivot without "anchor" selects the plain pivot mode,
    // even on an instance whose component had anchored it, while "anchor" alone keeps the pivot
    // point and changes just the mode.
    const auto anchor = r.Bool("anchor");
    if (auto v = r.Pair("pivot"))
        element.SetPivot(*v, anchor.value_or(false) ? PivotMode::Anchor : PivotMode::Pivot);
    else if (anchor)
        element.SetPivot(element.Pivot(), *anchor ? PivotMode::Anchor : PivotMode::Pivot);
    if (auto v = r.Pair("scale", true))
        element.SetScale(*v);
    if (auto v = r.Number("rotation"))
        element.SetRotation(*v);
    if (auto v = r.Number("alpha")) {
        if (*v < 0 || *v > 1)
            r.Error("alpha", "expected a number from 0 to 1; clamped");
        element.SetAlpha(*v);
    }
    if (auto v = r.Bool("visible"))
        element.SetVisible(*v);
    if (auto v = r.Bool("touchable"))
        element.SetTouchable(*v);
    if (auto v = r.Bool("grayed"))
        element.SetGrayed(*v);
    if (auto v = r.Bool("draggable"))
        element.SetDraggable(*v);
    if (auto v = r.Number("layer")) {
        // The range is tested first because converting a float outside the range of int is
        // undefined. The round trip then finds fractions: 3.5 becomes 3, which differs from 3.5
        // and is refused.
        if (*v < 0 || *v > 31 || *v != static_cast<float>(static_cast<int>(*v)))
            r.Error("layer", "expected a render layer from 0 to 31");
        else
            element.SetRenderLayer(static_cast<int>(*v));
    }
}

// Common to images and loaders. The url is checked against the package before it is handed over,
// so that the message can name the child and field. An empty url counts as none given.
void Builder::ApplyPictureUrl(Element& element, const Reader& r, Package& package) {
    auto url = r.String("url");
    if (!url || url->empty())
        return;
    auto parts = Packages::ParseUrl(*url);
    if (!parts) {
        r.Error("url", "expected ui://Package/Item, not " + Quoted(*url));
        return;
    }
    Package* source = parts->first == package.Name() ? &package : Packages::Find(parts->first);
    if (source == nullptr)
        source = Packages::Add("UI/" + parts->first);
    if (source == nullptr || !source->HasImage(parts->second)) {
        r.Error("url", "no image item " + Quoted(*url));
        return;
    }
    if (auto* image = dynamic_cast<Image*>(&element))
        image->SetUrl(*url);
    else if (auto* loader = dynamic_cast<Loader*>(&element))
        loader->SetUrl(*url);
    // Pictures come in at their natural size unless the package gives one.
    if (!r.Has("size")) {
        // Asked for after SetUrl, which is what brings the picture in. The raw pointer is good for
        // these few lines because the element holds a share of the picture. Without a picture the
        // size stays as it was.
        const Picture* picture = nullptr;
        if (auto* image = dynamic_cast<Image*>(&element))
            picture = image->GetPicture().get();
        else if (auto* loader = dynamic_cast<Loader*>(&element))
            picture = loader->GetPicture().get();
        if (picture != nullptr)
            element.SetSize(picture->Size());
    }
}

// Gathers the changes in a copy of the current style and sets it once. The cast needs no check:
// text is not a container kind, so the element comes straight from the factory in Kinds and cannot
// be an instance of something else.
void Builder::ReadText(Element& element, const Reader& r, Package& /*package*/) {
    auto& text = static_cast<TextField&>(element);
    TextStyle style = text.Style();
    if (auto v = r.String("font"))
        style.font = *v;
    if (auto v = r.Number("fontSize")) {
        if (*v <= 0)
            r.Error("fontSize", "expected a size above 0");
        else
            style.size = *v;
    }
    if (auto v = r.ColorValue("color"))
        style.color = *v;
    if (auto v = r.Choice<HAlign>(
            "align", {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}}))
        style.align = *v;
    if (auto v = r.Choice<VAlign>(
            "valign", {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}}))
        style.valign = *v;
    if (auto v = r.Bool("bold"))
        style.bold = *v;
    if (auto v = r.Bool("wrap"))
        style.wrap = *v;
    if (auto v = r.Number("lineSpacing"))
        style.lineSpacing = *v;
    if (auto v = r.ColorValue("strokeColor"))
        style.strokeColor = *v;
    // A negative width is quietly taken as 0, unlike a font size of 0 or less, which is reported
    // and ignored.
    if (auto v = r.Number("strokeWidth"))
        style.strokeWidth = std::max(0.0f, *v);
    if (auto v = r.Bool("shrink"))
        style.shrinkToFit = *v;
    text.SetStyle(style);
    // Default box for a text without a size: 200 wide and one and a quarter font sizes high, so a
    // size of 24 gives a height of 30. It uses the style after the fields above were applied.
    if (!r.Has("size"))
        text.SetSize({200, style.size * 1.25f});
    if (auto v = r.String("text")) {
        // An explicit "localise" decides; without it the text's form does, through IsLocaleKey.
        // Setting it to false shows a text that looks like a key as it is written.
        const bool key = r.Bool("localise").value_or(IsLocaleKey(*v));
        if (key)
            text.SetTextKey(*v);
        else
            text.SetText(*v);
    }
}

// The one place where a kind's reader is called. Components and groups have none, so nothing
// happens for them.
void Builder::ApplyKindFields(Element& element, Kind kind, const Reader& r, Package& package) {
    if (auto read = SpecOf(kind).read)
        (this->*read)(element, r, package);
}

void Builder::ReadImage(Element& element, const Reader& r, Package& package) {
    // Unchecked like the one in ReadText, and for the same reason: an image is always made by its
    // own factory.
    auto& image = static_cast<Image&>(element);
    ApplyPictureUrl(image, r, package);
    if (auto v = r.Choice<Flip>("flip", {{"none", Flip::None},
                                         {"horizontal", Flip::Horizontal},
                                         {"vertical", Flip::Vertical},
                                         {"both", Flip::Both}}))
        image.SetFlip(*v);
}

void Builder::ReadLoader(Element& element, const Reader& r, Package& package) {
    auto& loader = static_cast<Loader&>(element);
    if (auto v = r.Choice<LoaderFill>("fill", {{"none", LoaderFill::None},
                                               {"fit", LoaderFill::Fit},
                                               {"stretch", LoaderFill::Stretch},
                                               {"cover", LoaderFill::Cover}}))
        loader.SetFill(*v);
    ApplyPictureUrl(loader, r, package);
}

void Builder::ReadShape(Element& element, const Reader& r, Package& /*package*/) {
    auto& shape = static_cast<Shape&>(element);
    if (auto v = r.Choice<ShapeKind>("shape", {{"rect", ShapeKind::Rect},
                                               {"roundRect", ShapeKind::RoundRect},
                                               {"ellipse", ShapeKind::Ellipse}}))
        shape.SetKind(*v);
    if (auto v = r.ColorValue("fill"))
        shape.SetFillColor(*v);
    // Both are read before either is used, since each fills in for the other. A colour alone draws
    // a line of width 1, a width alone keeps the shape's current colour, and with neither the line
    // is left alone.
    const auto line = r.ColorValue("line");
    const auto width = r.Number("lineWidth");
    if (line || width)
        shape.SetLine(line.value_or(shape.LineColor()), width.value_or(line ? 1.0f : shape.LineWidth()));
    // A radius by itself implies a rounded rectangle. If "shape" is present the kind is not
    // touched, so a "rect" with a radius remains a rect with the radius merely stored.
    if (auto v = r.Number("radius")) {
        shape.SetCornerRadius(*v);
        if (!r.Has("shape"))
            shape.SetKind(ShapeKind::RoundRect);
    }
}

// Buttons, lists and progress bars may be instances of components of another kind, which keep
// their own kind; hence the checked casts.
void Builder::ReadButton(Element& element, const Reader& r, Package& /*package*/) {
    auto* button = dynamic_cast<Button*>(&element);
    if (button == nullptr)
        return;
    if (auto v = r.Choice<ButtonMode>(
            "mode",
            {{"common", ButtonMode::Common}, {"check", ButtonMode::Check}, {"radio", ButtonMode::Radio}}))
        button->SetMode(*v);
    if (auto v = r.String("title")) {
        // The same rule as for texts: an explicit "localise" first, otherwise the form of the
        // title.
        if (r.Bool("localise").value_or(IsLocaleKey(*v)))
            button->SetTextKey(*v);
        else
            button->SetTitle(*v);
    }
    if (auto v = r.String("icon")) {
        // Only the form of the url is checked here, not whether the item exists. An empty text is
        // let through, so an instance can replace its component's icon by an empty one.
        if (!v->empty() && !Packages::ParseUrl(*v))
            r.Error("icon", "expected ui://Package/Item, not " + Quoted(*v));
        else
            button->SetIcon(*v);
    }
    if (auto v = r.Bool("selected"))
        button->SetSelected(*v);
}

// Sets up layout, gaps and modes first, then the cells, then the count, since the count depends on
// whether a cell component was accepted.
void Builder::ReadList(Element& element, const Reader& r, Package& package) {
    auto* list = dynamic_cast<List*>(&element);
    if (list == nullptr)
        return;
    if (auto v = r.Choice<ListLayout>(
            "layout", {{"column", ListLayout::Column}, {"row", ListLayout::Row}, {"grid", ListLayout::Grid}}))
        list->SetLayout(*v);
    if (auto v = r.Number("lineGap"))
        list->SetLineGap(*v);
    if (auto v = r.Number("columnGap"))
        list->SetColumnGap(*v);
    // 0 is a valid value and lets the list fit as many columns as its width allows.
    if (auto v = r.WholeNumber("columns", 0, MaxListItems))
        list->SetColumnCount(*v);
    if (auto v = r.Choice<ListSelection>("selection",
                                         {{"none", ListSelection::None}, {"single", ListSelection::Single}}))
        list->SetSelectionMode(*v);
    if (auto v = r.Bool("snap"))
        list->SetSnapToCells(*v);
    if (auto v = r.Bool("virtual"))
        list->SetVirtual(*v);
    if (auto v = r.Bool("loop"))
        list->SetLooping(*v);
    ListItems(*list, r, package);
    // The number is read before the cell component is tested, so a bad count is reported either
    // way. Without an accepted cell component, as with a list that has just "items", the count is
    // not applied.
    if (auto v = r.WholeNumber("numItems", 0, MaxListItems); v && !list->DefaultItem().empty())
        list->SetNumItems(*v);
}

// A list's cells: instances of one component ("item", or the list's "url"), or the components
// declared in "items".
void Builder::ListItems(List& list, const Reader& r, Package& package) {
    // "item" takes precedence; "url" is the fallback for a list that names its cells that way.
    auto item = r.String("item");
    if (!item)
        item = r.String("url");
    if (item) {
        auto parts = Packages::ParseUrl(*item);
        // A url that cannot be parsed leads to null here, and the check below tests `parts` first,
        // so it is not dereferenced when empty.
        Package* source = !parts                           ? nullptr
                          : parts->first == package.Name() ? &package
                                                           : Packages::Find(parts->first);
        if (parts && source == nullptr)
            source = Packages::Add("UI/" + parts->first);
        if (!parts || source == nullptr || !source->HasComponent(parts->second))
            r.Error(r.Has("item") ? "item" : "url",
                    "no component " + Quoted(*item) + " for the list's cells");
        else
            list.SetDefaultItem(*item);
    }
    const Json* items = r.Array("items");
    if (items == nullptr)
        return;
    // Reported but not fatal: the default item set above stays, and the fixed cells are set last.
    if (r.Has("item"))
        r.Error("items", "a list takes its cells from \"item\" or from \"items\", not both; \"items\" wins");
    std::vector<std::unique_ptr<Component>> cells;
    int index = 0;
    for (const Json& entry : *items) {
        // The number advances for broken entries as well, so "#2" is the third entry of the
        // package's list.
        const Where where = r.Place().Child("#" + std::to_string(index++));
        if (!entry.is_object()) {
            ReportPackageProblem(where.Describe() + ": expected a component");
            continue;
        }
        const Reader itemReader(where, entry);
        // The item is still built. Its "pages" have no effect, because bindings are made in
        // ApplyContainer for children and not for list items.
        if (itemReader.Has("pages"))
            itemReader.Error("pages", "list items cannot use the controllers of the list's parent");
        // Goes through the same path as an ordinary child, so an item may be an instance or
        // written inline, and it counts against the element budget.
        auto element = Child(itemReader, package);
        // Images, texts and other plain elements are dropped here. What passes is known to be a
        // Component, which makes the cast below valid.
        if (element && element->AsComponent() == nullptr) {
            itemReader.Error("kind", "list items are components, buttons or other containers");
            continue;
        }
        if (element)
            cells.emplace_back(static_cast<Component*>(element.release()));
    }
    // Called even when no cell is left: an empty "items" list still turns the list into one of
    // fixed items, with none in it.
    list.SetFixedItems(std::move(cells));
}

void Builder::ReadProgress(Element& element, const Reader& r, Package& /*package*/) {
    auto* bar = dynamic_cast<ProgressBar*>(&element);
    if (bar == nullptr)
        return;
    // The maximum goes in before the value, so the value is set with the declared maximum already
    // in place.
    if (auto v = r.Number("max")) {
        if (*v <= 0)
            r.Error("max", "expected a maximum above 0");
        else
            bar->SetMax(*v);
    }
    if (auto v = r.Number("value"))
        bar->SetValue(*v);
    if (auto v = r.Choice<ProgressTitle>("titleType", {{"none", ProgressTitle::None},
                                                       {"percent", ProgressTitle::Percent},
                                                       {"value", ProgressTitle::Value},
                                                       {"valueAndMax", ProgressTitle::ValueAndMax}}))
        bar->SetTitleKind(*v);
}

// Creates the controllers before any child is read. An entry without a name or without a single
// usable page is skipped; the others are still created.
void Builder::Controllers(Component& component, const Reader& r) {
    const Json* list = r.Array("controllers");
    if (list == nullptr)
        return;
    for (const Json& entry : *list) {
        if (!entry.is_object()) {
            r.Error("controllers", "expected objects with a name and pages");
            continue;
        }
        const Reader c(r.Place(), entry);
        auto name = c.String("name");
        if (!name || name->empty()) {
            c.Error("controllers", "a controller needs a name");
            continue;
        }
        const std::string field = "controllers/" + *name;
        std::vector<std::string> pages;
        // Entries that are not texts are reported and left out, which moves later pages forward:
        // of "a", 3, "b" the page "b" gets index 1. If "pages" is missing, the list stays empty
        // and the test below skips the controller.
        if (auto it = entry.find("pages"); it != entry.end() && it->is_array()) {
            for (const Json& page : *it) {
                if (page.is_string())
                    pages.push_back(page.get<std::string>());
                else
                    c.Error(field, "page names must be texts");
            }
        } else {
            c.Error(field, "expected \"pages\": a list of page names");
        }
        if (pages.empty()) {
            c.Error(field, "a controller needs at least one page");
            continue;
        }
        // Does the work of CheckKnown by hand so that the message carries the controller's name,
        // as in "controllers/tab/colour".
        for (const auto& [key, value] : entry.items())
            if (key != "name" && key != "pages" && key != "selected")
                ReportPackageProblem(r.Place()
                                         .Describe(std::string(field).append(1, '/').append(key))
                                         .append(": unknown field"),
                                     true);
        if (component.GetController(*name) != nullptr)
            c.Error(field, "another controller has the same name; lookups find the first");
        // Keeps the reference it gets back instead of looking the name up again: a lookup would
        // find the first controller when two share a name.
        Controller& controller = component.AddController(*name, pages);
        if (auto it = entry.find("selected"); it != entry.end())
            if (auto page = PageRef(controller, *it, c, field + "/selected"))
                initialPages_.emplace_back(&controller, *page);
    }
}

// Turns a page given by name or index into an index from 0 to PageCount() - 1, or reports it and
// returns nothing. With pages "up" and "down", the values "down", 1 and "1" all give 1, while 2
// and "2" are refused.
std::optional<int> Builder::PageRef(const Controller& controller, const Json& value, const Reader& r,
                                    std::string_view field) {
    // A number written with a fraction part, such as 1.0, is not an integer to the JSON library
    // and ends in the message at the bottom.
    if (value.is_number_integer()) {
        const std::optional<int> index = eng::JsonNumberAs<int>(value);
        if (index && *index >= 0 && *index < controller.PageCount())
            return *index;
        r.Error(field, "controller " + Quoted(controller.Name()) + " has no page " + value.dump());
        return std::nullopt;
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // Names come before numbers, so a page that is called "1" is found by its name even if it
        // is not at index 1.
        if (int index = controller.PageIndex(text); index >= 0)
            return index;
        int index = 0;
        // Keys of JSON objects are always texts, so an index used as a key arrives as digits and
        // has to be parsed.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
        // The first character must be a digit, which keeps "-1" out; the end test refuses "1a",
        // and the error code catches a number too large for an int. The cast to unsigned char is
        // needed because isdigit is undefined for negative values.
        if (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front())) && error == std::errc() &&
            end == text.data() + text.size() && index < controller.PageCount())
            return index;
        r.Error(field, "controller " + Quoted(controller.Name()) + " has no page " + Quoted(text));
        return std::nullopt;
    }
    r.Error(field, "expected a page name or index");
    return std::nullopt;
}

// Reads three levels: controller name, then property, then the pages with their values. "visible"
// differs in form, being a list of pages where the other properties map a page to a value. Each
// property becomes one binding, and mistakes cost a page, a property or a controller, whichever
// they are found in.
void Builder::Pages(Component& owner, Element& child, const Reader& r) {
    const Json* pages = r.Map("pages");
    if (pages == nullptr)
        return;
    for (const auto& [controllerName, properties] : pages->items()) {
        const std::string base = "pages/" + controllerName;
        Controller* controller = owner.GetController(controllerName);
        if (controller == nullptr) {
            r.Error(base, "the component has no controller " + Quoted(controllerName));
            continue;
        }
        if (!properties.is_object()) {
            r.Error(base, "expected an object of properties");
            continue;
        }
        for (const auto& [property, values] : properties.items()) {
            const std::string field = std::string(base).append(1, '/').append(property);
            // Keyed by page index, so a page named twice, once by name and once by number, ends up
            // with the value read last.
            std::map<int, PageValue> map;
            if (property == "visible") {
                if (!values.is_array()) {
                    r.Error(field, "expected the list of pages on which the child is visible");
                    continue;
                }
                for (const Json& page : values)
                    if (auto index = PageRef(*controller, page, r, field))
                        map[*index] = true;
                owner.BindPage(*controller, child, PageProperty::Visible, std::move(map));
                continue;
            }
            // "visible" has no row because it was dealt with above.
            static const std::vector<std::pair<std::string_view, PageProperty>> kinds{
                {"xy", PageProperty::Position}, {"size", PageProperty::Size}, {"scale", PageProperty::Scale},
                {"look", PageProperty::Look},   {"text", PageProperty::Text}, {"icon", PageProperty::Icon}};
            // An ordinary reference for the lambda to capture: `property` is a structured binding,
            // and not every compiler accepts capturing one.
            const std::string& propertyName = property;
            auto kind = std::find_if(kinds.begin(), kinds.end(),
                                     [&propertyName](const auto& k) { return k.first == propertyName; });
            if (kind == kinds.end()) {
                r.Error(field, "unknown page property (visible, xy, size, scale, look, text or icon)");
                continue;
            }
            if (!values.is_object()) {
                r.Error(field, "expected an object of page and value");
                continue;
            }
            for (const auto& [pageKey, value] : values.items()) {
                // Wrapped as a JSON text so that PageRef handles keys and listed pages alike.
                auto index = PageRef(*controller, Json(pageKey), r, field);
                if (!index)
                    continue;
                std::string valueField = field;
                valueField.append(1, '/').append(pageKey);
                switch (kind->second) {
                case PageProperty::Position:
                case PageProperty::Size:
                case PageProperty::Scale:
                    // Only a scale may be one number for both sides; a position or size needs two.
                    if (auto v = r.PairOf(value, valueField, kind->second == PageProperty::Scale))
                        map[*index] = *v;
                    break;
                case PageProperty::Look: {
                    if (!value.is_object()) {
                        r.Error(valueField, "expected {\"alpha\", \"rotation\", \"grayed\", \"touchable\"}");
                        break;
                    }
                    // Starts from the child's own values, which were applied before its bindings
                    // are read, so a page names just what differs: a child with alpha 0.5 and a
                    // look that only sets "grayed" stays at 0.5.
                    PageLook look{child.Alpha(), child.Rotation(), child.Grayed(), child.Touchable()};
                    const Reader lr(r.Place(), value);
                    lr.CheckKnown({"alpha", "rotation", "grayed", "touchable"});
                    // Quietly brought into 0 to 1, without a message.
                    look.alpha = std::clamp(lr.Number("alpha").value_or(look.alpha), 0.0f, 1.0f);
                    look.rotation = lr.Number("rotation").value_or(look.rotation);
                    look.grayed = lr.Bool("grayed").value_or(look.grayed);
                    look.touchable = lr.Bool("touchable").value_or(look.touchable);
                    map[*index] = look;
                    break;
                }
                case PageProperty::Text:
                case PageProperty::Icon:
                    if (!value.is_string())
                        r.Error(valueField, "expected a text");
                    else
                        map[*index] = value.get<std::string>();
                    break;
                // Cannot come up, since `kinds` has no such row; the case is there to keep the
                // switch complete.
                case PageProperty::Visible:
                    break;
                }
            }
            // Binds whatever could be read; pages with a bad value simply have no entry.
            owner.BindPage(*controller, child, kind->second, std::move(map));
        }
    }
}

// The value of a keyframe as the property takes it: two numbers for a position or a scale (one
// for both sides of a scale), one number, or true and false as 1 and 0.
std::optional<Vec2> KeyValue(const Reader& t, const Json& value, TransitionProperty property,
                             const std::string& field) {
    // Every property travels as a Vec2, so a Keyframe needs one type of value: an alpha of 0.5
    // becomes (0.5, 0) and `true` becomes (1, 0).
    switch (property) {
    case TransitionProperty::Position:
    case TransitionProperty::Scale:
        return t.PairOf(value, field, property == TransitionProperty::Scale);
    case TransitionProperty::Alpha:
    case TransitionProperty::Rotation:
        if (const auto number = t.NumberOf(value, field))
            return Vec2{*number, 0};
        return std::nullopt;
    case TransitionProperty::Visible:
        if (value.is_boolean())
            return Vec2{value.get<bool>() ? 1.0f : 0.0f, 0};
        t.Error(field, "expected true or false");
        return std::nullopt;
    }
    // Reached only by a value outside the cases above; without it the function could end without
    // returning.
    return std::nullopt;
}

// A key without a usable time or value is refused as a whole, because it could not be placed or
// played. A bad "ease" is reported too, but the key stays with the default ease.
std::optional<Keyframe> KeyframeOf(const Reader& t, const Json& key, TransitionProperty property,
                                   const std::string& field) {
    if (!key.is_object()) {
        t.Error(field, "expected {\"time\", \"value\"}");
        return std::nullopt;
    }
    // `kr` reads the members, while `t` writes the messages that carry the full path, such as
    // "transitions/show/tracks/0/keys/2/time".
    const Reader kr(t.Place(), key);
    kr.CheckKnown({"time", "value", "ease", "tween"});
    Keyframe frame;
    auto time = kr.Number("time");
    if (!time || *time < 0) {
        t.Error(field + "/time", "expected a time in seconds, 0 or more");
        return std::nullopt;
    }
    frame.time = *time;
    auto value = key.find("value");
    if (value == key.end()) {
        t.Error(field + "/value", "missing");
        return std::nullopt;
    }
    auto v = KeyValue(t, *value, property, field + "/value");
    if (!v)
        return std::nullopt;
    frame.value = *v;
    if (auto easeName = kr.String("ease")) {
        if (auto ease = EaseFromName(*easeName))
            frame.ease = *ease;
        else
            t.Error(field + "/ease", "unknown ease " + Quoted(*easeName));
    }
    // Keys tween unless the package says otherwise.
    frame.tween = kr.Bool("tween").value_or(true);
    return frame;
}

// One track of a transition: a child (or the component itself), a property and its keys. A
// track without a valid key is left out.
void AddTrack(Component& component, Transition& transition, const Reader& t, const Json& track,
              const std::string& field) {
    if (!track.is_object()) {
        t.Error(field, "expected an object with target, property and keys");
        return;
    }
    const Reader tr(t.Place(), track);
    const std::string target = tr.String("target").value_or("");
    // An empty target means the component itself. Another target has to exist already, which is
    // why transitions are read after the children. The lookup only checks: the track is given the
    // path, not the element.
    if (!target.empty() && component.GetChildByPath(target) == nullptr) {
        t.Error(field + "/target", "the component has no child " + Quoted(target));
        return;
    }
    auto property = tr.Choice<TransitionProperty>("property", {{"xy", TransitionProperty::Position},
                                                               {"scale", TransitionProperty::Scale},
                                                               {"alpha", TransitionProperty::Alpha},
                                                               {"rotation", TransitionProperty::Rotation},
                                                               {"visible", TransitionProperty::Visible}});
    if (!property) {
        // A wrong name was reported by Choice, so just the absent field is left to report here.
        if (!tr.Has("property"))
            t.Error(field + "/property", "missing (xy, scale, alpha, rotation or visible)");
        return;
    }
    const Json* keyList = tr.Array("keys");
    if (keyList == nullptr) {
        t.Error(field + "/keys", "expected a list of keyframes");
        return;
    }
    std::vector<Keyframe> keys;
    int keyIndex = 0;
    // A bad key is skipped and the good ones are kept, in the order of the package; nothing here
    // sorts them by time.
    for (const Json& key : *keyList)
        if (auto frame = KeyframeOf(t, key, *property, field + "/keys/" + std::to_string(keyIndex++)))
            keys.push_back(*frame);
    if (!keys.empty())
        transition.AddTrack(target, *property, std::move(keys));
}

void Builder::Transitions(Component& component, const Reader& r) {
    const Json* list = r.Array("transitions");
    if (list == nullptr)
        return;
    for (const Json& entry : *list) {
        if (!entry.is_object()) {
            r.Error("transitions", "expected objects with a name and tracks");
            continue;
        }
        // The temporary reader refers to the outer place and to the entry, both of which outlive
        // the call.
        TransitionEntry(component, Reader(r.Place(), entry));
    }
}

void Builder::TransitionEntry(Component& component, const Reader& t) {
    auto name = t.String("name");
    if (!name || name->empty()) {
        t.Error("transitions", "a transition needs a name");
        return;
    }
    const std::string base = "transitions/" + *name;
    // Checked by hand, like the fields of controllers, to get the transition's name into the
    // message.
    for (const auto& [key, value] : t.Object().items())
        if (key != "name" && key != "tracks" && key != "autoPlay" && key != "times" && key != "delay")
            ReportPackageProblem(
                t.Place().Describe(std::string(base).append(1, '/').append(key)).append(": unknown field"),
                true);
    // Added before its tracks are read, so it exists under its name even if every track turns out
    // to be unusable.
    Transition& transition = component.AddTransition(*name);
    if (auto it = t.Object().find("tracks"); it != t.Object().end()) {
        if (!it->is_array()) {
            t.Error(base + "/tracks", "expected a list of tracks");
        } else {
            int trackIndex = 0;
            for (const Json& track : *it)
                AddTrack(component, transition, t, track, base + "/tracks/" + std::to_string(trackIndex++));
        }
    }
    if (t.Bool("autoPlay").value_or(false)) {
        // The full range of int is allowed, so this only makes sure of a whole number; 0 and
        // negative counts are passed on to Play unchanged. Absent or refused, it is 1.
        const int times =
            t.WholeNumber("times", std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
                .value_or(1);
        // Started at the end of Definition and then only when building to create.
        autoPlay_.emplace_back(&transition, times, t.Number("delay").value_or(0));
    }
}

} // namespace

// Entry for outside callers and for instances found during a build. Returns null when the
// component is undeclared, nests too deep, contains itself or is not of a container kind; all but
// the first are reported here or in Definition.
std::unique_ptr<Component> BuildComponent(Package& package, std::string_view name, BuildPurpose purpose) {
    // Depths 0 to 23 are built, so 24 builds may be in progress at once and the next one is
    // refused.
    if (buildDepth >= MaxDepth) {
        ReportPackageProblem(Where{package.Name(), std::string(name), {}}.Describe() +
                             ": components nest too deep (does it contain itself?)");
        return nullptr;
    }
    // Built, it would nest until the depth limit, and a list of two such cells doubles at
    // every level.
    if (auto loop = SelfContainmentPath(package, name)) {
        ReportPackageProblem(Where{package.Name(), std::string(name), {}}.Describe() + ": contains itself (" +
                             *loop + "); it is not built");
        return nullptr;
    }
    // Only the outermost build starts a new count. Resetting it in a nested one would give every
    // instance a full budget of its own.
    if (buildDepth == 0)
        budget = {std::string(name), 0, false};
    ++buildDepth;
    // A new Builder for each component keeps its pending pages, transitions and nesting level
    // apart from those of the build that asked for it.
    Builder builder(purpose);
    auto built = builder.Definition(package, name);
    --buildDepth;
    return built;
}

void ReportPackageProblem(const std::string& message, bool warning) {
    // Each distinct text is logged once, so building the same component again does not repeat its
    // problems. The text alone counts: the same message is dropped even if it comes back with
    // another severity.
    if (!Reported().insert(message).second)
        return;
    if (warning)
        eng::LogWarning(message);
    else
        eng::LogError(message);
}

void ForgetReportedPackageProblems() {
    // After this, problems that still exist are logged again the next time they are met.
    Reported().clear();
}

} // namespace tk
