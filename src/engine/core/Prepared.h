// A value a worker may start making early; whoever needs it takes it.
#pragma once

#include <functional>
#include <future>
#include <utility>

#include "engine/core/WorkerPool.h"

namespace eng {

// For a costly pure recipe whose result is needed at a known place later (an atlas, a
// synthesised sound): Start() hands it to a worker as soon as the program knows it will
// want it, Take() returns it, waiting for the worker if need be, or makes it on the spot
// when nobody started it. Either way the value is what `make` returns. Start and Take are
// called from the main thread; each Take after the first makes the value anew.
template <class T>
class Prepared {
public:
    explicit Prepared(std::function<T()> make) : make_(std::move(make)) {}

    void Start() {
        if (!pending_.valid()) pending_ = WorkerPool::Run(make_);
    }
    bool started() const { return pending_.valid(); }
    T Take() { return pending_.valid() ? pending_.get() : make_(); }

private:
    std::function<T()> make_;
    std::future<T> pending_;
};

}  // namespace eng
