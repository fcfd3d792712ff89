#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// An object with an intrusive reference count. It starts with one reference, owned by whoever
// made it; the last release deletes it. drop_later() hands one reference to the frame's release
// pool, which gives it back at the end of the current tick, so an object that drops its last
// holder inside a callback stays alive until the callback and the tick are over.
class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void retain();
    void release();
    // Moves one reference to the release pool.
    void drop_later();
    std::int32_t reference_count() const { return count_; }

    // Gives back every reference the pool holds (the director does this at the end of a tick).
    // References dropped while draining wait for the next drain; returns how many were released.
    static std::size_t drain_pool();
    // Drains until the pool stays empty.
    static void drain_pool_fully();
    static std::size_t pool_size();

protected:
    virtual ~RefCounted();

private:
    std::int32_t count_ = 1;
};

}  // namespace plat
