// Scene ownership, template copies, lookups, lifecycle passes and end-of-frame destruction.
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace eng {

// Owns the objects through objects_, while the roots, handler lists and tag groups hold plain
// pointers to them. Make creates an object; Instantiate builds a whole copy outside the scene,
// remaps its references and only then attaches it and lets its handlers run. Destruction has two
// stages: Destroy marks the target and stops its handlers, and FlushDestroyed later runs the
// destroy handlers, unlinks and frees. Until that flush, pointers used by the frame's passes stay
// valid. Tag lookups share one numbering of the hierarchy, which HierarchyChanged marks as stale.
Scene::~Scene() { Clear(); }

// An object made outside the scene without a parent is listed in objects_ alone, so walks from the
// roots do not reach it.
GameObject* Scene::Make(std::string name, Transform* parent, bool inScene) {
    objects_.push_back(std::make_unique<GameObject>(this, std::move(name)));
    GameObject* o = objects_.back().get();
    o->inScene_ = inScene;
    if (parent) {
        o->transform_.parent_ = parent;
        parent->children_.push_back(&o->transform_);
    } else if (inScene) {
        roots_.push_back(o);
    }
    HierarchyChanged();
    return o;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    // A child of a template is part of that template, so it stays outside the scene as well.
    bool inScene = !parent || !parent->gameObject().isTemplate();
    return Make(std::move(name), parent, inScene);
}

GameObject* Scene::CreateTemplate(std::string name, Transform* parent) {
    return Make(std::move(name), parent, false);
}

// Copies depth first, parent before children, and records each original with its copy in `map`.
// References are left alone here, because a component may point at an object that is copied later;
// Instantiate remaps them once the map is complete.
GameObject* Scene::CloneTree(const GameObject& src, std::string name, Transform* parent, CloneMap& map,
                             std::vector<GameObject*>& made) {
    GameObject* o = Make(std::move(name), parent, false);
    made.push_back(o);
    o->tag = src.tag;
    o->layer = src.layer;
    o->activeSelf_ = src.activeSelf_;
    o->transform_.localPosition_ = src.transform_.localPosition_;
    o->transform_.localRotation_ = src.transform_.localRotation_;
    o->transform_.localScale_ = src.transform_.localScale_;
    o->transform_.worldMadeAt_ = 0;  // set without a change count
    map.Add(&src, o);
    o->components_.reserve(src.components_.size());
    for (const auto& c : src.components_) {
        // A component already marked for destruction is not carried over into the copy.
        if (c->destroyPending_) continue;
        auto copy = c->Clone();
        copy->owner_ = o;
        // These flags describe the original's life in its scene. They are cleared so that the copy
        // is attached and activated on its own account.
        copy->attached_ = false;
        copy->lastActive_ = false;
        copy->destroyPending_ = false;
        map.Add(c.get(), copy.get());
        o->components_.push_back(std::move(copy));
    }
    for (Transform* child : src.transform_.children())
        CloneTree(child->gameObject(), child->gameObject().name, &o->transform_, map, made);
    return o;
}

// The other overload sets the pose through SetPosition and SetRotation, so the local pose is first
// taken through the parent. With an unrotated, unscaled parent at (10, 0, 0), a local position of
// (1, 2, 0) is passed on as (11, 2, 0) and ends up as (1, 2, 0) under the parent again.
GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
    Vec3 pos = original.transform().localPosition();
    Quat rot = original.transform().localRotation();
    if (parent) {
        pos = parent->TransformPoint(pos);
        rot = parent->rotation() * rot;
    }
    return Instantiate(original, pos, rot, parent);
}

GameObject* Scene::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    // The lists of the last copy are reused: a level's finish makes thousands in a row. A
    // handler that copies again while this copy joins finds them taken and makes its own.
    CloneMap ownMap;
    std::vector<GameObject*> ownMade;
    // Only the outermost call borrows the scratch lists, and only it clears copying_ at the end.
    // Clearing the flag in a nested call would let the next nested one empty the lists that the
    // outer loops still walk.
    const bool reuse = !copying_;
    CloneMap& map = reuse ? scratchMap_ : ownMap;
    std::vector<GameObject*>& made = reuse ? scratchMade_ : ownMade;
    map.Clear();
    made.clear();
    copying_ = true;
    // Sized for a copy without children, the common case (a maze tile and its colliders).
    map.Reserve(1 + original.components_.size());
    static constexpr std::string_view kSuffix = "(Clone)";
    // Built in one string of the final size: "Tile" and the suffix make 4 + 7 = 11 characters.
    // Copying a copy appends the suffix a second time.
    std::string name(original.name.size() + kSuffix.size(), '\0');
    original.name.copy(name.data(), original.name.size());
    kSuffix.copy(name.data() + original.name.size(), kSuffix.size());
    GameObject* root = CloneTree(original, std::move(name), parent, map, made);
    root->transform_.SetPosition(position);
    root->transform_.SetRotation(rotation);
    // Must come after the whole tree is cloned and before any handler runs, so that handlers see
    // references into the copy and not into the original.
    for (GameObject* o : made)
        for (auto& c : o->components_) c->RemapReferences(map);
    // Under a template the copy remains a template: it is not attached, registered or refreshed.
    bool inScene = !parent || !parent->gameObject().isTemplate();
    if (inScene) {
        // Join the scene: first every object and component, then the handlers, so that a
        // creation handler finds the whole copy in place.
        // The copy was made outside the scene, so it is in no list of roots yet.
        if (!parent) roots_.push_back(root);
        HierarchyChanged();
        for (GameObject* o : made) o->inScene_ = true;
        // Components are walked by index with the size read afresh each time, since OnAttached may
        // add components and so reallocate the list.
        for (GameObject* o : made)
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                c->attached_ = true;
                c->OnAttached();
                if (auto* b = c->AsBehaviour()) RegisterBehaviour(b);
            }
        for (GameObject* o : made)
            for (size_t i = 0; i < o->components_.size(); ++i) o->RefreshComponent(*o->components_[i]);
    }
    if (reuse) copying_ = false;
    return root;
}

void Scene::RegisterBehaviour(Behaviour* b) {
    behaviours_.push_back(b);
    // The handler bits are read once, on joining. A behaviour without an update handler costs the
    // per-frame pass nothing, yet still gets its Start and pause calls through behaviours_.
    const unsigned handlers = b->FrameHandlers();
    if (handlers & kUpdateHandler) updaters_.push_back(b);
    if (handlers & kFixedUpdateHandler) fixedUpdaters_.push_back(b);
}

template <class Pred>
void Scene::ForgetBehaviours(Pred gone) {
    // The passes walk these lists by index, so they may shrink only between passes, as in
    // FlushDestroyed and Clear. Erasing from inside a handler would shift later entries and make
    // the pass skip one.
    for (auto* list : {&behaviours_, &updaters_, &fixedUpdaters_})
        list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
}

void Scene::RemoveRoot(GameObject* o) {
    if (!o->rootLeft_) {
        o->rootLeft_ = true;
        ++rootHoles_;
    }
    HierarchyChanged();
}

void Scene::SweepRoots() const {
    if (rootHoles_ == 0) return;
    std::erase_if(roots_, [](GameObject* r) {
        if (!r->rootLeft_) return false;
        r->rootLeft_ = false;
        return true;
    });
    rootHoles_ = 0;
}

// Expects o.tag to hold the new tag already, with oldTag the one being left. Tags are compared by
// the address of their kept text, not by characters. Untagged objects join no group, which is why
// lookups for that tag walk the whole hierarchy.
void Scene::Retag(GameObject& o, const std::string* oldTag) {
    const std::string* untagged = &Tag::Untagged();
    if (oldTag != untagged) Ungroup(o, oldTag);
    const std::string* tag = o.tag.value_;
    if (tag == untagged) return;
    // Copies of one template arrive in a row with the same tag: skip the hashing then.
    if (!lastGroup_ || lastGroupTag_ != tag) {
        // The pointer may be kept because an unordered_map does not move its elements when it
        // grows; only erasing the group invalidates it, and Ungroup and Clear reset it then.
        lastGroup_ = &tagged_[tag];
        lastGroupTag_ = tag;
    }
    o.tagSlot_ = lastGroup_->size();
    lastGroup_->push_back(&o);
}

void Scene::Untag(GameObject& o) { Ungroup(o, o.tag.value_); }

void Scene::Ungroup(GameObject& o, const std::string* tag) {
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return;
    std::vector<GameObject*>& group = it->second;
    const std::size_t at = o.tagSlot_;
    // The stored slot counts only if the group really holds this object there, so removing an
    // object that is not in the group does nothing.
    if (at >= group.size() || group[at] != &o) return;
    // The last member takes the leaver's place; lookups sort by hierarchy order anyway.
    group[at] = group.back();
    group[at]->tagSlot_ = at;
    group.pop_back();
    if (!group.empty()) return;
    // Must be checked before the erase, which frees the group that lastGroup_ may point to.
    if (lastGroup_ == &group) lastGroup_ = nullptr;
    tagged_.erase(it);
}

// Numbers a parent before its children: a root with children A and B, where A has a child X, gives
// root 0, A 1, X 2, B 3. `n` is shared by reference, so the next root continues the count.
void Scene::Number(GameObject& o, std::uint64_t walk, std::size_t& n) {
    o.orderWalk_ = walk;
    o.order_ = n++;
    for (Transform* child : o.transform_.children_) Number(child->gameObject(), walk, n);
}

std::vector<GameObject*> Scene::Ordered(std::string_view tag) const {
    std::vector<GameObject*> out;
    const std::string* key = Tag::Interned(tag);
    if (!key) return out;
    auto it = tagged_.find(key);
    if (it == tagged_.end()) return out;
    if (orderDirty_) {
        // One walk numbers every object in hierarchy order; it holds until the hierarchy
        // changes, so several lookups in a row (clearing a level) share it.
        ++orderWalk_;
        std::size_t n = 0;
        SweepRoots();
        for (GameObject* r : roots_) Number(*r, orderWalk_, n);
        orderedCount_ = n;
        orderDirty_ = false;
    }
    const std::vector<GameObject*>& group = it->second;
    if (group.size() * 8 < orderedCount_ || group.size() < 64) {
        for (GameObject* o : group)
            if (o->orderWalk_ == orderWalk_) out.push_back(o);
        std::sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) { return a->order_ < b->order_; });
        return out;
    }
    // A big group (a level's thousands of parts) is put in order by its numbers in one
    // pass, without comparisons.
    std::vector<GameObject*> slots(orderedCount_, nullptr);
    for (GameObject* o : group)
        if (o->orderWalk_ == orderWalk_) slots[o->order_] = o;
    out.reserve(group.size());
    for (GameObject* o : slots)
        if (o) out.push_back(o);
    return out;
}

// A null or already marked object is ignored, so repeated calls are harmless. A zero or negative
// delay marks it at once. A delayed call marks nothing yet: the object stays fully active until it
// falls due.
void Scene::Destroy(GameObject* object, float delay) {
    if (!object || object->destroyPending_) return;
    if (delay > 0) {
        delayed_.push_back({object->token(), object, nullptr, Time::timeAsDouble() + delay});
        return;
    }
    MarkDestroyed(object);
}

void Scene::Destroy(Component* component, float delay) {
    if (!component || component->destroyPending_) return;
    if (delay > 0) {
        delayed_.push_back({component->token(), nullptr, component, Time::timeAsDouble() + delay});
        return;
    }
    // Set before the refresh, so that a handler run by it which destroys the same component again
    // returns early and does not list it twice.
    component->destroyPending_ = true;
    doomedComponents_.push_back(component);
    component->owner_->RefreshComponent(*component);
}

// Marks the object before its handlers react and before its children are visited, so a handler
// that destroys it again has no effect. Children already marked are skipped, since they are in
// doomed_ with their own subtree.
void Scene::MarkDestroyed(GameObject* o) {
    o->destroyPending_ = true;
    doomed_.push_back(o);
    // Handlers stop at once; the memory goes at the end of the frame.
    o->RefreshActivity();
    for (Transform* child : o->transform_.children())
        if (!child->gameObject().destroyPending_) MarkDestroyed(&child->gameObject());
}

// The order matters: the disable handler comes first if an enable call is still open, then
// OnDestroy, but only for a behaviour whose creation handler ran. Coroutines are stopped last,
// which also catches those started by these two handlers.
void Scene::DestroyComponentNow(Component* c) {
    if (auto* b = c->AsBehaviour()) {
        if (b->enableCalled_) {
            // Cleared before the call, so the disable handler is not run twice for one enable.
            b->enableCalled_ = false;
            b->OnDisable();
        }
        if (b->awoken_) b->OnDestroy();
        b->StopAllCoroutines();
    }
    if (c->attached_) c->OnDetached();
    c->attached_ = false;
    c->Expire();
}

void Scene::DestroyNow(GameObject* o) {
    Untag(*o);
    for (auto& c : o->components_) DestroyComponentNow(c.get());
    o->Expire();
}

void Scene::Unlink(const std::vector<GameObject*>& batch) {
    // One pass over each surviving parent's children and one over the roots, however many
    // go, with marks on the objects instead of look-up tables: a level's thousands of
    // tiles leave in one batch.
    SweepRoots();
    for (GameObject* o : batch) o->unlinking_ = true;
    std::vector<Transform*> parents;
    bool roots = false;
    for (GameObject* o : batch) {
        Transform* parent = o->transform_.parent_;
        if (!parent) {
            roots = true;
            continue;
        }
        GameObject& p = parent->gameObject();
        if (p.destroyPending_ || p.parentListed_) continue;
        p.parentListed_ = true;
        parents.push_back(parent);
    }
    for (Transform* parent : parents) {
        parent->gameObject().parentListed_ = false;
        std::erase_if(parent->children_, [](Transform* c) {
            if (!c->owner_->unlinking_) return false;
            c->parent_ = nullptr;
            c->worldMadeAt_ = 0;
            return true;
        });
    }
    if (roots) std::erase_if(roots_, [](GameObject* r) { return r->unlinking_; });
    for (GameObject* o : batch) o->unlinking_ = false;
}

void Scene::FlushDestroyed() {
    flushing_ = true;
    double now = Time::timeAsDouble();
    for (size_t i = 0; i < delayed_.size();) {
        auto& d = delayed_[i];
        if (d.token.expired()) {
            delayed_.erase(delayed_.begin() + i);
        } else if (d.due <= now + 1e-7) {
            // The target is copied out and its entry erased before Destroy, because handlers run
            // by it may add delayed entries and invalidate `d`. The index stays put, as the next
            // entry has moved into this place.
            GameObject* o = d.object;
            Component* c = d.component;
            delayed_.erase(delayed_.begin() + i);
            if (o) Destroy(o); else Destroy(c);
        } else {
            ++i;
        }
    }
    // Components first: their objects may still be alive.
    std::vector<Component*> comps;
    // Swapped out first, so a handler that destroys further components appends to the emptied
    // member and not to the list being walked.
    comps.swap(doomedComponents_);
    std::unordered_set<const Behaviour*> goneBehaviours;
    std::vector<std::unique_ptr<Component>> graveyard;
    for (Component* c : comps) {
        if (!c->alive()) continue;
        GameObject* owner = c->owner_;
        if (Behaviour* b = c->AsBehaviour()) goneBehaviours.insert(b);
        DestroyComponentNow(c);
        auto& list = owner->components_;
        auto at = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (at != list.end()) {
            // Freed only after the walk below, so no new component can take its address.
            graveyard.push_back(std::move(*at));
            list.erase(at);
        }
    }
    // One walk for all of them: a merge drops thousands of components in one frame.
    if (!goneBehaviours.empty())
        ForgetBehaviours([&](Behaviour* b) { return goneBehaviours.count(b) > 0; });
    graveyard.clear();
    // OnDestroy handlers may destroy more; keep going until nothing is left.
    if (!doomed_.empty()) HierarchyChanged();
    while (!doomed_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(doomed_);
        for (GameObject* o : batch) DestroyNow(o);
        Unlink(batch);
        ForgetBehaviours([](Behaviour* b) { return b->gameObject().destroyPending_; });
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                      [](const auto& p) { return p->destroyPending_; }),
                       objects_.end());
    }
    flushing_ = false;
}

void Scene::Clear() {
    SweepRoots();
    for (GameObject* r : std::vector<GameObject*>(roots_)) MarkDestroyed(r);
    for (auto& o : objects_)
        if (o->isTemplate()) {
            o->destroyPending_ = true;
            doomed_.push_back(o.get());
        }
    delayed_.clear();
    FlushDestroyed();
    objects_.clear();
    roots_.clear();
    rootHoles_ = 0;
    tagged_.clear();
    lastGroup_ = nullptr;
    HierarchyChanged();
    ForgetBehaviours([](Behaviour*) { return true; });
}

namespace {
void Walk(GameObject& o, const std::function<void(GameObject&)>& fn) {
    fn(o);
    const auto& kids = o.transform().children();
    // Walked by index, so that `fn` may add children without invalidating the loop.
    for (size_t i = 0; i < kids.size(); ++i) Walk(kids[i]->gameObject(), fn);
}
}  // namespace

void Scene::ForEach(const std::function<void(GameObject&)>& fn) const {
    SweepRoots();
    // A root that gains a parent during the walk is met below that parent, if at all.
    for (size_t i = 0; i < roots_.size(); ++i)
        if (!roots_[i]->rootLeft_) Walk(*roots_[i], fn);
}

GameObject* Scene::Find(std::string_view name) const {
    GameObject* found = nullptr;
    ForEach([&](GameObject& o) {
        // ForEach cannot stop early; the test on `found` keeps the first match while the rest of
        // the walk runs on.
        if (!found && o.name == name && o.activeInHierarchy()) found = &o;
    });
    return found;
}

std::vector<GameObject*> Scene::FindAll(std::string_view name, bool includeInactive) const {
    std::vector<GameObject*> out;
    ForEach([&](GameObject& o) {
        // The destroy mark is tested separately, because includeInactive would otherwise let in
        // objects that are about to go.
        if (o.name == name && !o.destroyPending_ && (includeInactive || o.activeInHierarchy())) out.push_back(&o);
    });
    return out;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    if (tag == Tag::kUntagged) {
        ForEach([&](GameObject& o) {
            if (!found && o.tag == tag && o.activeInHierarchy()) found = &o;
        });
        return found;
    }
    // Ordered also returns inactive objects, so the first active one is picked here.
    for (GameObject* o : Ordered(tag))
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    if (tag == Tag::kUntagged) {
        ForEach([&](GameObject& o) {
            if (o.tag == tag && o.activeInHierarchy()) out.push_back(&o);
        });
        return out;
    }
    for (GameObject* o : Ordered(tag))
        if (o->activeInHierarchy()) out.push_back(o);
    return out;
}

void Scene::StartScene() {
    if (started_) return;
    // Set before the loop, so a handler that calls StartScene again returns at once. The loop
    // rereads the size, so behaviours added by handlers are refreshed too.
    started_ = true;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        b->gameObject().RefreshComponent(*b);
    }
}

void Scene::RunStarts() {
    // Behaviours that join while a Start runs are reached in this same pass. One that is disabled
    // now is left unstarted, and a later pass starts it once it is enabled.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->started_ && b->awoken_ && b->isActiveAndEnabled()) {
            // Set before the call, so Start runs only once even if it leads back into this pass.
            b->started_ = true;
            b->Start();
        }
    }
}

void Scene::RunFixedUpdates() {
    // Behaviours that join during the pass wait for the next one.
    size_t n = fixedUpdaters_.size();
    for (size_t i = 0; i < n && i < fixedUpdaters_.size(); ++i) {
        Behaviour* b = fixedUpdaters_[i];
        if (b->started_ && b->isActiveAndEnabled()) b->FixedUpdate();
    }
}

void Scene::RunUpdates() {
    // The count is taken up front, so a behaviour created by an Update is not updated in this
    // pass. It also needs its Start first, which RunStarts gives it.
    size_t n = updaters_.size();
    for (size_t i = 0; i < n && i < updaters_.size(); ++i) {
        Behaviour* b = updaters_[i];
        if (b->started_ && b->isActiveAndEnabled()) b->Update();
    }
}

void Scene::BroadcastApplicationPause(bool paused) {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        // Unlike the update passes, this does not ask for started_, so an enabled behaviour may
        // hear of a pause before its Start.
        if (b->isActiveAndEnabled()) b->OnApplicationPause(paused);
    }
}

}  // namespace eng
