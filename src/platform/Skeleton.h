#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/Director.h"
#include "platform/Handle.h"
#include "platform/Node.h"
#include "platform/SkeletonData.h"

namespace plat {

// A skeletal animation on screen, on shared data. Track 0 holds the current entry and a
// queue; a non-looping entry ends after its animation's nominal seconds and the next queued
// entry starts with the time left over. Only skeletons in the running scene advance.
class Skeleton : public Node, public FrameClient {
public:
    struct Entry {
        std::string animation;
        bool loop = false;
        double delay = 0;  // seconds to wait before it starts, once it is next
        std::int64_t time = 0;
    };

    Skeleton();
    ~Skeleton() override;
    static Skeleton* create(SkeletonData* data);
    static Skeleton* create(const std::string& json_file, const std::string& atlas_file, float scale = 1);

    SkeletonData* data() const { return data_.get(); }
    // Replaces the track's current entry and queue; false (logged) for an unknown animation.
    bool set_animation(int track, const std::string& name, bool loop);
    // Queues an entry after the current one (or starts it when the track is idle).
    bool add_animation(int track, const std::string& name, bool loop, double delay = 0);
    void clear_tracks();
    // The current entry of track 0, or null when idle.
    const Entry* current() const { return current_ ? &*current_ : nullptr; }
    const std::deque<Entry>& queue() const { return queue_; }
    const std::string& skin() const { return skin_; }
    // False (logged) for a skin the data does not have.
    bool set_skin(const std::string& skin);
    // Called when an entry ends (not for looping ones).
    std::function<void(const std::string& animation)> on_complete;

    void frame_step(std::int64_t dt) override;
    Node* frame_node() override { return this; }

private:
    bool known(const std::string& name) const;

    Handle<SkeletonData> data_;
    std::optional<Entry> current_;
    std::deque<Entry> queue_;
    std::string skin_;
};

}  // namespace plat
