// The event queue that hands ad events to the main thread.
#include "platform/AdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace platform {

AdNetwork* AdNetwork::Current() {
    eng::Engine* engine = eng::Engine::current();
    return engine ? engine->GetSystem<AdNetwork>() : nullptr;
}

void AdNetwork::Enqueue(std::function<void()> call) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(call));
}

void AdNetwork::DispatchEvents() {
    // Handlers may post again (a close starts the next load): those wait for the next pass.
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        due.swap(queue_);
    }
    for (auto& call : due) call();
}

void AdNetwork::OnUpdate(eng::Engine&, float) {
    Advance(eng::Time::realtimeAsDouble());
    DispatchEvents();
}

}  // namespace platform
