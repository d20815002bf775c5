// Base of everything that can sit on an object: behaviours, renderers, colliders, sources.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <type_traits>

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
    // Which of the per-frame and physics-step handlers this type has (FrameHandler bits),
    // so that the scene's passes visit only behaviours that asked for them.
    virtual unsigned FrameHandlers() const;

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

// The handlers the scene's frame passes call.
enum FrameHandler : unsigned { kUpdateHandler = 1u << 0, kFixedUpdateHandler = 1u << 1, kAllFrameHandlers = 3u };

namespace detail {
template <class M>
struct MemberClass {};
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...)> {
    using type = C;
};
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...) noexcept> {
    using type = C;
};
}  // namespace detail

// The frame handlers type T overrides: a handler whose nearest declaration is still
// Behaviour's empty one is left out. Anything that cannot be told counts as a handler.
template <class T>
constexpr unsigned FrameHandlersOf() {
    unsigned mask = kAllFrameHandlers;
    if constexpr (requires { &T::Update; })
        if (std::is_same_v<typename detail::MemberClass<decltype(&T::Update)>::type, Behaviour>) mask &= ~kUpdateHandler;
    if constexpr (requires { &T::FixedUpdate; })
        if (std::is_same_v<typename detail::MemberClass<decltype(&T::FixedUpdate)>::type, Behaviour>)
            mask &= ~kFixedUpdateHandler;
    return mask;
}

inline unsigned Component::FrameHandlers() const { return kAllFrameHandlers; }

// Declares the type name, the copy and the frame handlers of a component class.
#define TW_COMPONENT(Type)                                                       \
public:                                                                          \
    const char* TypeName() const override { return #Type; }                      \
    std::unique_ptr<eng::Component> Clone() const override {                     \
        return std::make_unique<Type>(*this);                                    \
    }                                                                            \
    unsigned FrameHandlers() const override { return eng::FrameHandlersOf<Type>(); }

}  // namespace eng
