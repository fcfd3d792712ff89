/*
 * Counts references and keeps the pool of those to be given back later. drop_later() only queues
 * the pointer and leaves the count alone; drain_pool() then makes one release per entry, so an
 * object queued twice needs two references to give.
 */
#include "platform/RefCounted.h"

#include <cassert>
#include <vector>

#include "platform/EngineThread.h"

namespace plat {

namespace {
std::vector<RefCounted*>& pool() {
    static std::vector<RefCounted*> objects;
    return objects;
}
}  // namespace

RefCounted::~RefCounted() = default;

void RefCounted::retain() {
    PLAT_ENGINE_THREAD();
    assert(count_ > 0);
    ++count_;
}

void RefCounted::release() {
    PLAT_ENGINE_THREAD();
    assert(count_ > 0);
    if (--count_ == 0) delete this;
}

void RefCounted::drop_later() {
    PLAT_ENGINE_THREAD();
    assert(count_ > 0);
    pool().push_back(this);
}

std::size_t RefCounted::drain_pool() {
    PLAT_ENGINE_THREAD();
    // The storage of the last drain is reused, so a tick's pool allocates nothing once warm.
    static std::vector<RefCounted*> spare;
    std::vector<RefCounted*> now;
    now.swap(spare);
    now.clear();
    // The pool is emptied before any release, because a destructor may call drop_later() and
    // growing the vector being walked would break the loop.
    now.swap(pool());
    for (RefCounted* object : now) object->release();
    const std::size_t n = now.size();
    now.clear();
    // Keeps the larger buffer for the next drain.
    if (now.capacity() > spare.capacity()) now.swap(spare);
    return n;
}

// Releases may queue more objects, so it repeats until a drain finds nothing.
void RefCounted::drain_pool_fully() {
    while (drain_pool() > 0) {
    }
}

std::size_t RefCounted::pool_size() { return pool().size(); }

}  // namespace plat
