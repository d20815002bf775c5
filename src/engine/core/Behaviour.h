// A scripted component: the engine calls its handlers at creation, start, every frame,
// every physics step, on trigger contacts, on pause and at destruction.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {

class Collider2D;

class Behaviour : public Component {
public:
    // Handlers, in the order the engine may call them. All creation handlers of the
    // starting scene run before any start handler; an object made later runs Awake at
    // once and Start before its first Update. Update and FixedUpdate run only while the
    // behaviour is enabled and its object active.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // A named operation, for delayed calls, animation events and scene bindings
    // ("IfClose", "Attack"). Returns false when this behaviour has none by that name.
    virtual bool Call(std::string_view operation) { return false; }

    // Starts a routine; it runs at once up to its first wait. Routines stop when they
    // are stopped, or when this object is destroyed or deactivated.
    RoutineHandle StartCoroutine(Routine routine, std::string name = {});
    void StopCoroutine(const RoutineHandle& handle);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();
    // Calls the named operation after `delay` seconds of game time.
    void Invoke(std::string operation, float delay);
    void CancelInvoke();

    Behaviour* AsBehaviour() final { return this; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o) {}

private:
    friend class Scene;
    friend class Engine;
    friend class GameObject;
    Routine InvokeLater(std::string operation, float delay);
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
};

}  // namespace eng
