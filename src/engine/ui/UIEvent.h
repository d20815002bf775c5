// A list of bindings a UI element calls: callbacks, or named operations on scene objects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class GameObject;

// Operations are sent with GameObject::SendMessage, so scene data can bind a button to
// "IfClose" on a dialog as a string. Targets inside a copied template follow the copy.
class UIEvent {
public:
    void AddListener(std::function<void()> callback);
    void AddCall(GameObject* target, std::string operation);
    void RemoveAllListeners() { bindings_.clear(); }
    size_t size() const { return bindings_.size(); }

    // Calls every binding in the order added; a binding added during the call waits for
    // the next one. A call whose target is gone, or which no behaviour answers, is logged.
    void Invoke() const;
    void RemapReferences(const CloneMap& map);

private:
    struct Binding {
        std::function<void()> callback;
        Handle<GameObject> target;
        std::string operation;
    };
    std::vector<Binding> bindings_;
};

}  // namespace eng
