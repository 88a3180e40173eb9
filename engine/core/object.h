// Objects of the scene graph.
//
// An object has a name, a tag, a layer (0-31), an active flag and a transform; it owns
// its children and its components. Objects are created by the World (CreateObject,
// Instantiate) and destroyed with World::Destroy, which takes effect at the end of the
// frame. An object is active in the hierarchy when it and all its ancestors are active;
// components of inactive objects receive no hooks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Object : public Tracked {
  public:
    ~Object();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Sets the layer of this object and all its descendants.
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    // The scene of this object's root.
    Scene* scene() const;

    Object* parent() const { return parent_; }
    void SetParent(Object* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Object& child(std::size_t index) const { return *children_.at(index); }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    // Finds a descendant by a path of names separated by '/', such as "Body/Wheel".
    Object* Find(std::string_view path) const;
    // True once Destroy was called on this object or an ancestor.
    bool destroying() const { return destroying_; }

    // Adds a component; when the object is live and active its OnCreate and OnEnable
    // run inside this call (inside a template build they run when the build ends).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying()) {
                out.push_back(t);
            }
        }
        return out;
    }
    // Depth-first over this object and its descendants (active ones only unless asked).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& ch : children_) {
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o != nullptr; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Moves this root object to the world's persistent scene, which survives scene loads.
    void DontDestroyOnLoad();

    // Only the World can make the key, so only it creates objects.
    class CreationKey {
        friend class World;
        CreationKey() = default;
    };
    Object(CreationKey, World& world, std::string name);

  private:
    friend class World;
    friend class Scene;

    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        auto mine = GetComponents<T>();
        out.insert(out.end(), mine.begin(), mine.end());
        for (const auto& ch : children_) {
            ch->CollectInChildren<T>(out, includeInactive);
        }
    }
    void RefreshActive();

    World* world_;
    Scene* scene_ = nullptr;
    Object* parent_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace engine
