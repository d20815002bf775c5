// Calling the bindings of a UI event.
#include "engine/ui/UIEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

// Keeps callbacks and named operations in one ordered list, where a non-empty callback decides
// which kind a binding is, and looks up an operation's target only when the event is invoked.
void UIEvent::AddListener(std::function<void()> callback) { bindings_.push_back({std::move(callback), {}, {}}); }

void UIEvent::AddCall(GameObject* target, std::string operation) {
    bindings_.push_back({{}, Handle<GameObject>(target), std::move(operation)});
}

void UIEvent::Invoke() const {
    // Looping over a copy lets a callback add or clear bindings without invalidating the loop;
    // bindings cleared midway still run this time.
    const std::vector<Binding> calls = bindings_;
    for (const Binding& b : calls) {
        if (b.callback) {
            b.callback();
            continue;
        }
        GameObject* target = b.target.get();
        if (!target) Log::Warning("UI binding \"" + b.operation + "\": its object is gone");
        else if (!target->SendMessage(b.operation))
            Log::Warning("UI binding \"" + b.operation + "\": nothing on " + target->name + " answers it");
    }
}

void UIEvent::RemapReferences(const CloneMap& map) {
    for (Binding& b : bindings_) map.Fix(b.target);
}

}  // namespace eng
