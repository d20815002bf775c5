// The scene: owns every object, keeps the hierarchy order, copies templates, finds objects
// and destroys them at the end of the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {

class Behaviour;

class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // A new active object in the scene, a root unless a parent is given.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // A template: kept outside the scene, its handlers never run; copies go into it.
    GameObject* CreateTemplate(std::string name, Transform* parent = nullptr);

    // Copies a template or a scene object with all its children and components. The
    // copy is named after the original followed by "(Clone)"; handles inside the copied
    // hierarchy point into the copy. Pose is in world space unless a parent is given,
    // then in that parent's space.
    GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    // The same, keeping the original's own local pose.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

    // Destroys at the end of the frame in which `delay` seconds of game time have passed.
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component, float delay = 0);

    // The first active object with that name in hierarchy order, or nullptr.
    GameObject* Find(std::string_view name) const;
    std::vector<GameObject*> FindAll(std::string_view name, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEach([&](GameObject& o) {
            if (found || o.destroyPending() || (!includeInactive && !o.activeInHierarchy())) return;
            found = o.GetComponent<T>();
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEach([&](GameObject& o) {
            if (o.destroyPending() || (!includeInactive && !o.activeInHierarchy())) return;
            for (T* t : o.GetComponents<T>()) out.push_back(t);
        });
        return out;
    }

    // Every scene object, active or not, in hierarchy order (roots in creation order,
    // each followed by its children depth first).
    void ForEach(const std::function<void(GameObject&)>& fn) const;
    const std::vector<GameObject*>& roots() const {
        SweepRoots();
        return roots_;
    }
    size_t objectCount() const { return objects_.size(); }

    // Engine side: the lifecycle passes of the frame.
    bool started() const { return started_; }
    void StartScene();            // creation handlers of the starting scene, then enable
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void BroadcastApplicationPause(bool paused);
    void FlushDestroyed();        // end of frame
    // Destroys everything now; used when the engine shuts down.
    void Clear();

private:
    friend class GameObject;
    friend class Tag;
    struct DelayedDestroy {
        std::weak_ptr<char> token;
        GameObject* object = nullptr;
        Component* component = nullptr;
        double due = 0;
    };

    GameObject* Make(std::string name, Transform* parent, bool inScene);
    GameObject* CloneTree(const GameObject& src, std::string name, Transform* parent, CloneMap& map,
                          std::vector<GameObject*>& made);
    void AddRoot(GameObject* o) {
        if (o->rootLeft_) SweepRoots();  // its old place goes first: it joins at the end
        roots_.push_back(o);
        HierarchyChanged();
    }
    // Takes a batch of destroyed objects out of their surviving parents and the roots.
    void Unlink(const std::vector<GameObject*>& batch);
    // Leaves a hole for the next sweep: re-parenting thousands of roots in a row (a maze's
    // pieces) would otherwise move the whole list each time.
    void RemoveRoot(GameObject* o);
    void SweepRoots() const;
    // Tag groups: every object whose tag is not "Untagged", by its tag's kept text. A
    // group is a plain list, each object knowing its place: joining and leaving are O(1).
    void Retag(GameObject& o, const std::string* oldTag);
    void Untag(GameObject& o);
    void Ungroup(GameObject& o, const std::string* tag);
    // The hierarchy order is walked again on the next ordered lookup.
    void HierarchyChanged() { orderDirty_ = true; }
    // Numbers `o` and everything below it in hierarchy order, from n on.
    static void Number(GameObject& o, std::uint64_t walk, std::size_t& n);
    // The tagged objects reachable from the roots, in hierarchy order.
    std::vector<GameObject*> Ordered(std::string_view tag) const;
    void RegisterBehaviour(Behaviour* b);
    // Drops behaviours from every list, in each list's order.
    template <class Pred>
    void ForgetBehaviours(Pred gone);
    void MarkDestroyed(GameObject* o);
    void DestroyNow(GameObject* o);
    void DestroyComponentNow(Component* c);
    // Runs the creation handler (if due) and the enable handler of a behaviour.
    void Activate(Behaviour& b);

    std::vector<std::unique_ptr<GameObject>> objects_;
    // Roots in the order they became roots; holes (rootLeft_) until the next sweep, which
    // every reader of the list makes first.
    mutable std::vector<GameObject*> roots_;
    mutable std::size_t rootHoles_ = 0;
    // Every behaviour in the order it joined; the per-frame and physics-step passes walk
    // only the ones whose type has that handler, in the same order.
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> updaters_;
    std::vector<Behaviour*> fixedUpdaters_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<GameObject*> doomed_;
    std::vector<Component*> doomedComponents_;
    std::unordered_map<const std::string*, std::vector<GameObject*>> tagged_;
    // The group the last object joined, and its tag; nullptr once that group is gone.
    std::vector<GameObject*>* lastGroup_ = nullptr;
    const std::string* lastGroupTag_ = nullptr;
    // Room kept from the last Instantiate (see there).
    CloneMap scratchMap_;
    std::vector<GameObject*> scratchMade_;
    bool copying_ = false;
    mutable bool orderDirty_ = true;
    mutable std::uint64_t orderWalk_ = 0;
    // How many objects the last walk numbered.
    mutable std::size_t orderedCount_ = 0;
    bool started_ = false;
    bool flushing_ = false;
};

}  // namespace eng
