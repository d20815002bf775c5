// Routine and delayed-call helpers of behaviours.
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
// Passes a behaviour's routine requests to the current engine's scheduler and builds delayed calls
// on top of them. Invoke starts InvokeLater under this one shared name, so CancelInvoke, which
// stops by name, covers all pending calls of the behaviour.
constexpr const char* kInvokeName = "\x01invoke";
}

RoutineHandle Behaviour::StartCoroutine(Routine routine, std::string name) {
    Engine* engine = Engine::current();
    if (!engine) {
        Log::Error("StartCoroutine without a running engine");
        return {};
    }
    return engine->routines().Start(this, std::move(routine), std::move(name));
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    // Without a current engine the stop calls do nothing, whereas a start logs an error.
    if (Engine* e = Engine::current()) e->routines().Stop(handle);
}

void Behaviour::StopCoroutine(std::string_view name) {
    if (Engine* e = Engine::current()) e->routines().StopNamed(this, name);
}

void Behaviour::StopAllCoroutines() {
    if (Engine* e = Engine::current()) e->routines().StopAll(this);
}

// `operation` is taken by value so the coroutine keeps its own copy; a reference would dangle once
// Invoke returns.
Routine Behaviour::InvokeLater(std::string operation, float delay) {
    co_await WaitForSeconds{delay};
    if (!Call(operation)) Log::Warning("no operation named " + operation + " on " + TypeName());
}

void Behaviour::Invoke(std::string operation, float delay) {
    StartCoroutine(InvokeLater(std::move(operation), delay), kInvokeName);
}

void Behaviour::CancelInvoke() { StopCoroutine(kInvokeName); }

}  // namespace eng
