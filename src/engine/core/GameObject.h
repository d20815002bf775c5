// A scene object: name, tag, layer, active flag, a transform and its components.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace eng {

class GameObject;
class Scene;

// An object's tag. Assigning it moves the object between the scene's tag groups, so
// finding by tag visits only the objects that bear it. Each distinct text is kept once for
// the whole program: copying a tag from a template is a pointer copy, and the scene groups
// by that pointer.
class Tag {
public:
    explicit Tag(GameObject& owner) : owner_(owner), value_(&Untagged()) {}
    Tag(const Tag&) = delete;
    Tag& operator=(const Tag& other) { return Set(other.value_); }
    Tag& operator=(std::string_view value) { return Set(&Intern(value)); }
    operator const std::string&() const { return *value_; }
    const std::string& str() const { return *value_; }
    bool empty() const { return value_->empty(); }
    friend bool operator==(const Tag& a, std::string_view b) { return *a.value_ == b; }
    friend std::ostream& operator<<(std::ostream& os, const Tag& t);

    static constexpr const char* kUntagged = "Untagged";
    // The one kept copy of a tag text, made on first use; safe from any thread.
    static const std::string& Intern(std::string_view value);
    // The kept copy, or nullptr when no tag ever had that text.
    static const std::string* Interned(std::string_view value);
    static const std::string& Untagged();

private:
    friend class Scene;
    Tag& Set(const std::string* value);
    GameObject& owner_;
    const std::string* value_;
};

// An object's layer number. Every change is counted, so that engine areas that mirror
// layers (the physics filters) skip looking at thousands of objects while none changed.
class LayerNumber {
public:
    LayerNumber(int value = 0) : value_(value) {}  // NOLINT: reads and writes as an int
    LayerNumber(const LayerNumber&) = default;
    LayerNumber& operator=(const LayerNumber& other) { return *this = other.value_; }
    LayerNumber& operator=(int value) {
        if (value != value_) {
            value_ = value;
            ++changes_;
        }
        return *this;
    }
    operator int() const { return value_; }  // NOLINT
    static std::uint64_t ChangeCount() { return changes_; }

private:
    int value_;
    static inline std::uint64_t changes_ = 0;
};

// An object's components, in the order they were added. The list's room comes from the
// block pool too: every copied tile has one.
using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

class GameObject : public Object {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    Tag tag{*this};
    LayerNumber layer;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    // True when this object and all its parents are active.
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Templates live outside the scene: never updated, never found, only copied.
    bool isTemplate() const { return !inScene_; }
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyPending())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyPending())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy() && !isTemplate()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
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
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const ComponentList& components() const { return components_; }

    // Calls the named operation on every enabled behaviour of this object; true when
    // one of them had it.
    bool SendMessage(std::string_view operation);

private:
    friend class Scene;
    friend class Tag;
    friend class Transform;
    friend class Component;
    Component* Attach(std::unique_ptr<Component> component);
    void OnParentChanged(bool wasRoot);
    // Re-evaluates whether each component here and below is active and tells it.
    void RefreshActivity();
    void RefreshComponent(Component& c);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy() && !isTemplate()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    Scene* scene_;
    // This object's place in its scene's group for its tag (see Scene::Retag).
    std::size_t tagSlot_ = 0;
    // Where the scene's last hierarchy walk found this object (see Scene::Ordered).
    std::uint64_t orderWalk_ = 0;
    std::size_t order_ = 0;
    Transform transform_;
    ComponentList components_;
    bool activeSelf_ = true;
    bool inScene_ = false;
    bool destroyPending_ = false;
    // Marks for the scene's batch unlinking (see Scene::Unlink).
    bool unlinking_ = false;
    // Still in the scene's list of roots, though no longer a root: a hole swept out later.
    bool rootLeft_ = false;
    bool parentListed_ = false;
};

}  // namespace eng
