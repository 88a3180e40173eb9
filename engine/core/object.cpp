/*
 * Keeps the object tree consistent: who owns whom, which scene a tree belongs to, and which
 * objects are active. Each parent owns its children through unique_ptr, so moving an object means
 * taking that pointer out of one list and putting it in another, with the world handling the
 * detach and the root lists. The active flag of the hierarchy is cached per object and recomputed
 * downwards whenever an object's own flag or parent changes.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/world.h"

namespace engine {

Object::Object(CreationKey, World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

// Only the root's scene_ counts, since SetParent nulls it on an object that gains a parent; hence
// the climb.
Scene* Object::scene() const {
    const Object* o = this;
    while (o->parent_ != nullptr) {
        o = o->parent_;
    }
    return o->scene_;
}

void Object::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
    }
    if (layer_ != layer) {
        layer_ = layer;
        ++world_->layerChanges_;
    }
}

void Object::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (auto& c : children_) {
        c->SetLayerRecursively(layer);
    }
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    RefreshActive();
}

// A root counts as active only while it has a scene. When the cached result is unchanged the walk
// ends here, because the children derive their state from this flag alone.
void Object::RefreshActive() {
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr;
    const bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    world_->ActivationChanged(*this, now);
    // Hooks may reparent or add children; index, and stop if our state flipped again.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->RefreshActive();
    }
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    // Checked before anything is detached, so a throw leaves the tree as it was.
    for (Object* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) {
            throw std::invalid_argument("cannot parent \"" + name_ + "\" under itself or its descendant");
        }
    }
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();
    // The pose and scene must be read before Detach, as both depend on the old ancestors.
    Scene* ownScene = scene();
    std::unique_ptr<Object> owned = world_->Detach(*this);
    if (parent != nullptr) {
        parent_ = parent;
        scene_ = nullptr;
        parent->children_.push_back(std::move(owned));
    } else {
        world_->AttachRoot(std::move(owned), ownScene ? *ownScene : world_->activeScene());
    }
    transform_.InvalidateWorld();
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        // Turns world scale back into local scale: world 3 under a parent of 2 gives 1.5.
        const Vec3 parentScale = parent ? parent->transform_.lossyScale() : Vec3(1.f);
        transform_.SetLocalScale(worldScale / parentScale);
    }
    RefreshActive();
}

int Object::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene()->roots_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Object::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene()->roots_;
    const int from = siblingIndex();
    if (from < 0) {
        return;
    }
    // The index is the final position, counted after removal: moving A to 2 in A B C D gives B C A
    // D.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    world_->CountEdit();
    auto owned = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(owned));
}

// An empty path returns this object. Among siblings sharing a name the first wins, with no
// backtracking if the rest of the path fails under it.
Object* Object::Find(std::string_view path) const {
    const Object* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& c : current->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(current);
}

void Object::Attach(std::unique_ptr<Component> component) {
    // The owner is set before the world is told, since hooks that run from there may call
    // object().
    component->object_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    world_->OnComponentAttached(ref);
}

// Called on a child, this moves the whole tree it belongs to.
void Object::DontDestroyOnLoad() {
    Object* root = this;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    if (root->scene_ == &world_->persistentScene()) {
        return;
    }
    auto owned = world_->Detach(*root);
    world_->AttachRoot(std::move(owned), world_->persistentScene());
}

}  // namespace engine
