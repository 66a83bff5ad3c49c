#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace eng {

class GameObject;
class Scene;

/// Argument of a named call: a string, or an array of ints ("GameMain").
using CallArg = std::variant<std::monostate, std::string, std::vector<int>>;

/// Behaviour attached to a scene object. Lifecycle: Awake on adding, Start before the first
/// Update, Update every frame, focus and pause changes, OnDestroy when removed.
class Component {
public:
    virtual ~Component() = default;
    /// The object this component belongs to.
    GameObject& Owner() const { return *owner_; }
    /// True once Start has run.
    bool IsStarted() const { return started_; }
    /// True once the component or its object was marked for destruction.
    bool IsDestroyed() const { return destroyed_; }

    /// Called once, right after the component was added.
    virtual void Awake() {}
    /// Called once before the component's first Update (in the frame it was added, or the next).
    virtual void Start() {}
    /// Called every frame, in creation order.
    virtual void Update() {}
    /// Called after every camera has rendered, in creation order.
    virtual void OnPostRender() {}
    /// The window gained (true) or lost (false) focus.
    virtual void OnApplicationFocus(bool /*focus*/) {}
    /// The app was paused (true, minimised) or resumed (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// Called once when the component or its object is destroyed.
    virtual void OnDestroy() {}
    /// A named call with one argument; returns true when this component answers the name.
    virtual bool OnCall(std::string_view /*name*/, const CallArg& /*arg*/) { return false; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool started_ = false;
    bool destroyed_ = false;
    bool destroyCalled_ = false;
};

/// A named object of the scene holding components, with a render layer. Objects may be
/// parented; destroying an object destroys its children too.
class GameObject {
public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    /// The object's name ("main").
    const std::string& Name() const { return name_; }
    /// Render layer of the object (0 to 31).
    int Layer() const { return layer_; }
    /// Sets the render layer.
    void SetLayer(int layer) { layer_ = layer; }
    /// The scene the object lives in (null for an object made on its own).
    Scene* GetScene() const { return scene_; }
    /// True once the object was marked for destruction.
    bool IsDestroyed() const { return doomed_; }

    /// The parent object, or null.
    GameObject* Parent() const { return parent_; }
    /// Makes this object a child of `parent` (null detaches it); a parent that would create a
    /// cycle is refused and logged.
    void SetParent(GameObject* parent);
    /// The children, in the order they were attached.
    const std::vector<GameObject*>& Children() const { return children_; }

    /// Adds a component of type T (constructed with args), runs its Awake and returns it.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c), typeid(T));
        return ref;
    }
    /// The first component of type T, or null.
    template <class T> T* GetComponent() const {
        for (auto& entry : components_)
            if (!entry.component->destroyed_)
                if (auto* c = dynamic_cast<T*>(entry.component.get()))
                    return c;
        return nullptr;
    }
    /// The component of type T, adding one first if there is none.
    template <class T> T& GetAddComponent() {
        if (T* c = GetComponent<T>())
            return *c;
        return AddComponent<T>();
    }
    /// Destroys a component at the end of the current frame (OnDestroy runs then).
    void DestroyComponent(Component& component);

    /// Calls `name` with `arg` on every component that answers it; returns how many answered.
    int SendCall(std::string_view name, const CallArg& arg = {});

    /// Components in creation order (destroyed ones excluded).
    std::vector<Component*> Components() const;

private:
    friend class Scene;
    struct Entry {
        std::unique_ptr<Component> component;
        std::type_index type;
    };
    void Attach(std::unique_ptr<Component> component, std::type_index type);
    void Sweep();
    void NotifyDestroy();

    std::string name_;
    int layer_ = 0;
    std::vector<Entry> components_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    bool doomed_ = false;
};

/// The scene: named objects, frame callbacks into their components. Nothing is deleted while
/// the scene is being walked: destruction waits for Sweep at the end of the frame.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene of the running player; without a player, the most recently created live scene;
    /// null when there is none.
    static Scene* Current();

    /// Creates a new object with this name (names need not be unique).
    GameObject& CreateObject(std::string name);
    /// The first object with this name that is not being destroyed, or null.
    GameObject* Find(std::string_view name) const;
    /// Every live object, in creation order.
    std::vector<GameObject*> Objects() const;
    /// Destroys an object (and its children) at the end of the current frame.
    void DestroyObject(GameObject& object);
    /// Sends a named call to every component of the object with that name; returns answers.
    int SendCall(std::string_view objectName, std::string_view name, const CallArg& arg = {});

    /// Runs Start (once) and Update on every component, in creation order. Components added
    /// during the walk are started and updated in the same walk.
    void Update();
    /// Runs OnPostRender on every started component.
    void PostRender();
    /// Reports a focus change to every component.
    void Focus(bool focus);
    /// Reports a pause change to every component.
    void Pause(bool paused);
    /// Destroys what was marked for destruction during the frame (OnDestroy, then deletion).
    /// Does nothing while the scene is being walked.
    void Sweep();
    /// Destroys every object (OnDestroy runs for each component).
    void Clear();

private:
    friend class GameObject;
    void Register(Component* component);
    void DoomComponent(Component* component);
    template <class F> void Walk(F&& visit);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> doomed_;
    // Every component of the scene in creation order, across objects.
    std::vector<Component*> order_;
    std::vector<Component*> doomedComponents_;
    int walking_ = 0;
};

} // namespace eng
