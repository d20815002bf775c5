// Components on an object, and telling them when their activity changes.
#include "engine/core/GameObject.h"

#include <mutex>
#include <ostream>
#include <unordered_set>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace eng {

// Keeps each component's view of its activity in step with its object. Enabling a component,
// activating an object, attaching and reparenting all end in RefreshComponent, which compares the
// present state with the last one reported and calls handlers only on a difference. For a
// behaviour that means Awake once, then OnEnable and OnDisable in pairs. Tag texts are interned in
// one locked, process-wide set, so tags compare by pointer.
Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before Attach sets an owner, the flag is only stored.
    if (owner_) owner_->RefreshComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && owner_ && !owner_->isTemplate() && owner_->activeInHierarchy();
}

namespace {
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct TagTexts {
    std::mutex lock;
    // Nodes never move, so the kept texts stay where they are as the set grows.
    std::unordered_set<std::string, TextHash, std::equal_to<>> texts;
};
TagTexts& Texts() {
    static TagTexts* texts = new TagTexts;  // never freed: tags outlive every scene
    return *texts;
}
}  // namespace

const std::string& Tag::Intern(std::string_view value) {
    TagTexts& t = Texts();
    std::lock_guard<std::mutex> hold(t.lock);
    auto it = t.texts.find(value);
    if (it == t.texts.end()) it = t.texts.emplace(value).first;
    return *it;
}

const std::string* Tag::Interned(std::string_view value) {
    TagTexts& t = Texts();
    std::lock_guard<std::mutex> hold(t.lock);
    auto it = t.texts.find(value);
    return it == t.texts.end() ? nullptr : &*it;
}

const std::string& Tag::Untagged() {
    // Held in a static so that constructing an object takes the lock and hashes the text only the
    // first time.
    static const std::string& untagged = Intern(kUntagged);
    return untagged;
}

Tag& Tag::Set(const std::string* value) {
    // Comparing addresses is enough: every value comes from Intern, so equal texts share one
    // address.
    if (value == value_) return *this;
    const std::string* old = value_;
    value_ = value;
    // The new value is already in place, so the old pointer goes along to tell the scene which
    // group the object leaves.
    if (owner_.scene_) owner_.scene_->Retag(owner_, old);
    return *this;
}

std::ostream& operator<<(std::ostream& os, const Tag& t) { return os << *t.value_; }

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    // The parents' active flags count, but only this object's own destroy mark does.
    return !destroyPending_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivity();
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    // On a template the component is only owned and listed: it stays unattached, and
    // RefreshComponent passes over it.
    if (inScene_) {
        c->attached_ = true;
        c->OnAttached();
        if (auto* b = c->AsBehaviour()) scene_->RegisterBehaviour(b);
        RefreshComponent(*c);
    }
    return c;
}

bool GameObject::SendMessage(std::string_view operation) {
    bool handled = false;
    // Index loop: an operation may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        auto* b = components_[i]->AsBehaviour();
        if (b && b->isActiveAndEnabled() && b->Call(operation)) handled = true;
    }
    return handled;
}

void GameObject::OnParentChanged(bool wasRoot) {
    scene_->HierarchyChanged();
    // Past this point a move between two parents leaves the root list alone, yet activity is still
    // refreshed because the new parents may be inactive.
    if (!inScene_) return;
    bool isRoot = transform_.parent() == nullptr;
    if (wasRoot && !isRoot) scene_->RemoveRoot(this);
    if (!wasRoot && isRoot) scene_->AddRoot(this);
    RefreshActivity();
}

void GameObject::RefreshActivity() {
    // Index loops, since a handler called from here may add components or children and invalidate
    // iterators.
    for (size_t i = 0; i < components_.size(); ++i) RefreshComponent(*components_[i]);
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->gameObject().RefreshActivity();
}

void GameObject::RefreshComponent(Component& c) {
    if (!inScene_ || !c.attached_) return;
    auto* b = c.AsBehaviour();
    bool objectActive = activeInHierarchy() && !c.destroyPending_;
    // What isActiveAndEnabled() says for a component here in the scene, without walking
    // the parents again.
    bool active = objectActive && c.enabled_;
    if (!b) {
        if (active != c.lastActive_) {
            c.lastActive_ = active;
            c.OnActivityChanged(active);
        }
        return;
    }
    // Behaviours wait for the scene start to run their creation handlers.
    if (!scene_->started()) return;
    // Awake depends on the object being active, not on the component being enabled, so a disabled
    // behaviour still gets it.
    if (objectActive && !b->awoken_) {
        // Marked before the call, so that a refresh triggered inside Awake does not run it again.
        b->awoken_ = true;
        b->Awake();
        // Awake may have changed the state: a behaviour that disables itself there yields false
        // here and gets no OnEnable.
        active = c.isActiveAndEnabled();
    }
    if (active == c.lastActive_) return;
    // Stored before the handlers run, so a nested refresh compares against the new state.
    c.lastActive_ = active;
    if (active) {
        b->enableCalled_ = true;
        b->OnEnable();
    } else {
        if (b->enableCalled_) {
            b->enableCalled_ = false;
            b->OnDisable();
        }
        // A deactivated object stops its routines; a merely disabled behaviour keeps them.
        if (!objectActive) b->StopAllCoroutines();
    }
    c.OnActivityChanged(active);
}

}  // namespace eng
