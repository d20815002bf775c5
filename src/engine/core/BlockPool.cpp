// The block pool: a free list per 16-byte size step, filled from 64 KiB chunks.
#include "engine/core/BlockPool.h"

#include <atomic>
#include <new>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define TW_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define TW_POOL_OFF 1
#endif
#endif

namespace eng {
namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kChunk = 1024 * 1024;
#ifdef TW_POOL_OFF
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    // Nearly always taken by the main thread alone: a spin costs less than a mutex.
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
    FreeBlock* free[kLargest / kStep] = {};
    char* next = nullptr;
    char* end = nullptr;
    // Every chunk, linked through its first block, so that the memory stays reachable.
    FreeBlock* chunks = nullptr;
};

Pool& State() {
    static Pool* pool = new Pool;  // never freed: blocks may be given back during exit
    return *pool;
}

class Hold {
public:
    explicit Hold(Pool& p) : p_(p) {
        while (p_.busy.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    ~Hold() { p_.busy.clear(std::memory_order_release); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    Pool& p_;
};

}  // namespace

bool BlockPool::pooling() { return kPooling; }

void* BlockPool::Allocate(std::size_t size) {
    if (!kPooling || size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t step = (size + kStep - 1) / kStep;
    const std::size_t bytes = step * kStep;
    Pool& p = State();
    Hold hold(p);
    if (FreeBlock* b = p.free[step - 1]) {
        p.free[step - 1] = b->next;
        return b;
    }
    if (static_cast<std::size_t>(p.end - p.next) < bytes) {
        // The rest of the old chunk (under one block) is left unused.
        char* chunk = static_cast<char*>(::operator new(kChunk));
        auto* link = reinterpret_cast<FreeBlock*>(chunk);
        link->next = p.chunks;
        p.chunks = link;
        p.next = chunk + kStep;
        p.end = chunk + kChunk;
    }
    void* block = p.next;
    p.next += bytes;
    return block;
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!kPooling || size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t step = (size + kStep - 1) / kStep;
    Pool& p = State();
    Hold hold(p);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = p.free[step - 1];
    p.free[step - 1] = b;
}

}  // namespace eng
