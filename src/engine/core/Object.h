// Identity shared by objects and components, and the weak handle that outlives them safely.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/BlockPool.h"

namespace eng {

// Anything a handle can point at. Copies get a fresh identity: a copy is another object.
class Object {
public:
    Object() = default;
    Object(const Object&) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    // Objects and components come from the block pool: a level makes and frees them by
    // the thousand. The virtual destructor hands the right size back.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }

    // False once the object has been destroyed for good (after the end of its frame).
    bool alive() const { return !expired_; }
    // Made on the first ask: most objects never get a handle, and a level's tiles and
    // their colliders are copied by the thousand in one frame.
    std::weak_ptr<char> token() const {
        if (!token_ && !expired_) token_ = std::allocate_shared<char>(PoolAllocator<char>{}, 0);
        return token_;
    }

protected:
    // Called by the owner just before the object is freed; every handle then reads empty.
    void Expire() {
        expired_ = true;
        token_.reset();
    }
    friend class Scene;
    friend class GameObject;

private:
    mutable std::shared_ptr<char> token_;
    bool expired_ = false;
};

// Maps each object of a template to its copy while a template is copied, so that
// references inside the copied hierarchy point into the copy.
class CloneMap {
public:
    void Reserve(std::size_t n) { entries_.reserve(n); }
    // Empties the map and keeps its room, for the next copy.
    void Clear() {
        entries_.clear();
        if (indexed_) index_.clear();
        indexed_ = 0;
    }
    void Add(const Object* from, Object* to) { entries_.emplace_back(from, to); }
    // The copy made last for `from`, or nullptr.
    Object* Find(const Object* from) const {
        if (entries_.size() <= kLinear) {
            for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
                if (it->first == from) return it->second;
            return nullptr;
        }
        for (; indexed_ < entries_.size(); ++indexed_) index_[entries_[indexed_].first] = entries_[indexed_].second;
        auto it = index_.find(from);
        return it == index_.end() ? nullptr : it->second;
    }
    template <class H>
    void Fix(H& handle) const { handle.Remap(*this); }

private:
    // Most copies are a handful of objects (a maze tile is one object and its colliders),
    // made thousands of times in a frame: a short list beats a hash table there. Larger
    // copies get the table, filled on the first look-up.
    static constexpr std::size_t kLinear = 16;
    std::vector<std::pair<const Object*, Object*>> entries_;
    mutable std::unordered_map<const Object*, Object*> index_;
    mutable std::size_t indexed_ = 0;
};

// A reference kept across frames: reads as empty once its object is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* ptr) : ptr_(ptr) {
        if (ptr) token_ = ptr->token();
    }
    T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Handle(); }

    // Points the handle at the copy when its target was part of a copied template.
    void Remap(const CloneMap& map) {
        if (!ptr_) return;
        if (Object* to = map.Find(ptr_)) *this = Handle(static_cast<T*>(to));
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace eng
