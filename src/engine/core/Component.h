// Base of everything that can sit on an object: behaviours, renderers, colliders, sources.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"

namespace eng {

class Behaviour;
class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    // The type name shown in the scene dump ("Control2D", "SpriteRenderer").
    virtual const char* TypeName() const = 0;
    // A member-wise copy, used when a template is copied. Handles into the template
    // are pointed at the copy afterwards by RemapReferences.
    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void RemapReferences(const CloneMap& map) {}
    // Adds the fields a tester needs to the component's dump entry.
    virtual void Dump(nlohmann::json& out) const {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // True when enabled, on an object active in its hierarchy, inside the scene and not
    // waiting to be destroyed.
    bool isActiveAndEnabled() const;
    bool destroyPending() const { return destroyPending_; }
    // The behaviour this component is, or nullptr: cheaper than a dynamic cast on paths
    // that touch every component of thousands of copies.
    virtual Behaviour* AsBehaviour() { return nullptr; }

protected:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}

    // Engine areas hook these to register with their systems. Attached: the component
    // is part of the live scene (never for templates). Detached: it is about to go.
    virtual void OnAttached() {}
    virtual void OnDetached() {}
    // The enabled flag or the object's activity changed; `active` is isActiveAndEnabled().
    virtual void OnActivityChanged(bool active) {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool destroyPending_ = false;
    bool attached_ = false;
    bool lastActive_ = false;
};

// Declares the type name and the copy of a component class.
#define TW_COMPONENT(Type)                                                       \
public:                                                                          \
    const char* TypeName() const override { return #Type; }                      \
    std::unique_ptr<eng::Component> Clone() const override {                     \
        return std::make_unique<Type>(*this);                                    \
    }

}  // namespace eng
