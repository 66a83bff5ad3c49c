#include "engine/Scene.h"

#include "engine/Log.h"
#include "engine/Player.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <fmt/format.h>

namespace eng {

namespace {

// Live scenes in creation order; the newest is current when no player runs.
std::vector<Scene*> liveScenes;

// Destruction may cascade (an OnDestroy destroys further objects); beyond this many rounds in one
// sweep the rest waits for the next frame instead of looping forever.
constexpr int MaxSweepRounds = 64;

std::string TypeName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return name;
}

std::string GuardContext(const Component& component, const char* what) {
    return fmt::format("{} of {} on \"{}\"", what, TypeName(component), component.Owner().Name());
}

// Runs a component's hook; what it throws is logged and swallowed. The context costs an
// allocation and a demangling, so it is only built when something was thrown: the per-frame
// hooks run through here too.
template <class F> void Guard(const Component& component, const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ReportException(GuardContext(component, what), e.what());
    } catch (...) {
        ReportException(GuardContext(component, what), "unknown exception");
    }
}

} // namespace

// ---- GameObject ----

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // An object made on its own has no sweep; its components hear OnDestroy here.
    NotifyDestroy();
    if (parent_)
        std::erase(parent_->children_, this);
    for (GameObject* child : children_)
        child->parent_ = nullptr;
}

void GameObject::NotifyDestroy() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].component.get();
        if (c->destroyCalled_)
            continue;
        c->destroyed_ = true;
        c->destroyCalled_ = true;
        Guard(*c, "OnDestroy", [c] { c->OnDestroy(); });
    }
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_)
        return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            LogError(fmt::format("\"{}\" cannot become a child of its own descendant \"{}\"", name_,
                                 parent->name_));
            return;
        }
    if (parent_)
        std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
}

void GameObject::Attach(std::unique_ptr<Component> component, std::type_index type) {
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back({std::move(component), type});
    if (scene_)
        scene_->Register(c);
    if (doomed_)
        c->destroyed_ = true;
    Guard(*c, "Awake", [c] { c->Awake(); });
}

void GameObject::DestroyComponent(Component& component) {
    if (component.owner_ != this || component.destroyed_)
        return;
    component.destroyed_ = true;
    if (scene_)
        scene_->DoomComponent(&component);
}

int GameObject::SendCall(std::string_view name, const CallArg& arg) {
    if (scene_)
        ++scene_->walking_;
    int answered = 0;
    // Components added by a call do not hear that same call.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i].component.get();
        if (c->destroyed_)
            continue;
        bool answers = false;
        Guard(*c, "named call", [&] { answers = c->OnCall(name, arg); });
        if (answers)
            ++answered;
    }
    if (scene_)
        --scene_->walking_;
    return answered;
}

std::vector<Component*> GameObject::Components() const {
    std::vector<Component*> list;
    list.reserve(components_.size());
    for (const Entry& e : components_)
        if (!e.component->destroyed_)
            list.push_back(e.component.get());
    return list;
}

void GameObject::Sweep() {
    std::erase_if(components_, [](const Entry& e) { return e.component->destroyCalled_; });
}

// ---- Scene ----

Scene::Scene() {
    liveScenes.push_back(this);
}

Scene::~Scene() {
    Clear();
    std::erase(liveScenes, this);
}

Scene* Scene::Current() {
    if (Player* player = Player::Current())
        return &player->GetScene();
    return liveScenes.empty() ? nullptr : liveScenes.back();
}

GameObject& Scene::CreateObject(std::string name) {
    objects_.push_back(std::make_unique<GameObject>(std::move(name)));
    GameObject& object = *objects_.back();
    object.scene_ = this;
    return object;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->doomed_ && o->name_ == name)
            return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::Objects() const {
    std::vector<GameObject*> list;
    for (const auto& o : objects_)
        if (!o->doomed_)
            list.push_back(o.get());
    return list;
}

void Scene::DestroyObject(GameObject& object) {
    if (object.doomed_ || object.scene_ != this)
        return;
    object.doomed_ = true;
    for (auto& e : object.components_)
        e.component->destroyed_ = true;
    doomed_.push_back(&object);
    for (GameObject* child : object.children_)
        DestroyObject(*child);
}

int Scene::SendCall(std::string_view objectName, std::string_view name, const CallArg& arg) {
    GameObject* object = Find(objectName);
    return object ? object->SendCall(name, arg) : 0;
}

void Scene::Register(Component* component) {
    order_.push_back(component);
}

void Scene::DoomComponent(Component* component) {
    doomedComponents_.push_back(component);
}

template <class F> void Scene::Walk(F&& visit) {
    ++walking_;
    // Index loop with a live bound: components added during the walk are visited in it, and
    // the vector may grow while a component runs.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Component* c = order_[i];
        if (!c->destroyed_)
            visit(c);
    }
    --walking_;
}

void Scene::Update() {
    // Every component waiting for its start is started before any update of this frame, as a
    // component may rely on a sibling's Start; one added later in the frame starts right before
    // its first Update.
    Walk([](Component* c) {
        if (!c->started_) {
            c->started_ = true;
            Guard(*c, "Start", [c] { c->Start(); });
        }
    });
    Walk([](Component* c) {
        if (!c->started_) {
            c->started_ = true;
            Guard(*c, "Start", [c] { c->Start(); });
            if (c->destroyed_)
                return;
        }
        Guard(*c, "Update", [c] { c->Update(); });
    });
}

void Scene::PostRender() {
    Walk([](Component* c) {
        if (c->started_)
            Guard(*c, "OnPostRender", [c] { c->OnPostRender(); });
    });
}

void Scene::Focus(bool focus) {
    Walk([focus](Component* c) {
        Guard(*c, "OnApplicationFocus", [c, focus] { c->OnApplicationFocus(focus); });
    });
}

void Scene::Pause(bool paused) {
    Walk([paused](Component* c) {
        Guard(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    });
}

void Scene::Sweep() {
    if (walking_ > 0)
        return;
    ++walking_;
    for (int round = 0; round < MaxSweepRounds && (!doomed_.empty() || !doomedComponents_.empty()); ++round) {
        const std::vector<Component*> components = std::move(doomedComponents_);
        doomedComponents_.clear();
        const std::vector<GameObject*> objects = std::move(doomed_);
        doomed_.clear();

        // Every OnDestroy of the round runs before anything is deleted, so a component may still
        // reach a sibling that goes with it.
        for (Component* c : components)
            if (!c->destroyCalled_) {
                c->destroyCalled_ = true;
                Guard(*c, "OnDestroy", [c] { c->OnDestroy(); });
            }
        for (GameObject* o : objects)
            o->NotifyDestroy();

        // A component added to a dying object by an OnDestroy of this round goes with its object.
        const auto dying = [&](const GameObject* o) {
            return std::find(objects.begin(), objects.end(), o) != objects.end();
        };
        std::erase_if(order_, [&](const Component* c) { return c->destroyCalled_ || dying(c->owner_); });
        for (const auto& o : objects_)
            if (!o->doomed_)
                o->Sweep();
        for (GameObject* o : objects) {
            o->SetParent(nullptr);
            for (GameObject* child : o->children_)
                child->parent_ = nullptr;
            o->children_.clear();
        }
        std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return dying(o.get()); });
    }
    --walking_;
}

void Scene::Clear() {
    if (walking_ > 0) {
        // Called from inside a walk: everything goes at the end of the frame instead.
        for (const auto& o : objects_)
            DestroyObject(*o);
        return;
    }
    for (int round = 0; round < MaxSweepRounds && !objects_.empty(); ++round) {
        for (std::size_t i = 0; i < objects_.size(); ++i)
            DestroyObject(*objects_[i]);
        Sweep();
    }
    if (!objects_.empty()) {
        LogError("the scene kept creating objects while being cleared");
        for (const auto& o : objects_)
            o->scene_ = nullptr;
        objects_.clear();
    }
    order_.clear();
    doomed_.clear();
    doomedComponents_.clear();
}

} // namespace eng
