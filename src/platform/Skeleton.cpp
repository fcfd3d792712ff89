/*
 * Plays named animations as a timeline, keeping only names and elapsed microseconds. The
 * constructor and destructor register and unregister the object with the Director as a frame
 * client, set_animation and add_animation fill the current entry and the queue, and frame_step
 * advances the current entry and pulls in the next.
 */
#include "platform/Skeleton.h"

#include <cmath>

#include "platform/Clock.h"
#include "platform/Log.h"

namespace plat {

Skeleton::Skeleton() { Director::instance().add_frame_client(this); }

Skeleton::~Skeleton() { Director::instance().remove_frame_client(this); }

Skeleton* Skeleton::create(SkeletonData* data) {
    Skeleton* s = make<Skeleton>();
    s->data_ = data;
    return s;
}

Skeleton* Skeleton::create(const std::string& json_file, const std::string& atlas_file, float scale) {
    return create(SkeletonData::load(json_file, atlas_file, scale));
}

// A zero length counts as known, since only a missing name gives a negative one. Without data
// every name is unknown.
bool Skeleton::known(const std::string& name) const {
    if (data_ && data_->length(name) >= 0) return true;
    log("skeleton", "no animation \"" + name + "\" in " + (data_ ? data_->json_file() : std::string("(no data)")));
    return false;
}

bool Skeleton::set_animation(int track, const std::string& name, bool loop) {
    if (track != 0) log("skeleton", "track " + std::to_string(track) + " played as track 0");
    if (!known(name)) return false;
    queue_.clear();
    current_ = Entry{name, loop, 0, 0};
    return true;
}

bool Skeleton::add_animation(int track, const std::string& name, bool loop, double delay) {
    if (track != 0) log("skeleton", "track " + std::to_string(track) + " played as track 0");
    if (!known(name)) return false;
    Entry e{name, loop, std::isfinite(delay) && delay > 0 ? delay : 0, 0};
    if (!current_) {
        current_ = e;
    } else {
        queue_.push_back(e);
    }
    return true;
}

void Skeleton::clear_tracks() {
    current_.reset();
    queue_.clear();
}

bool Skeleton::set_skin(const std::string& skin) {
    if (!data_ || !data_->has_skin(skin)) {
        log("skeleton", "no skin \"" + skin + "\"");
        return false;
    }
    skin_ = skin;
    return true;
}

void Skeleton::frame_step(std::int64_t dt) {
    std::int64_t left = dt;
    // Bounded: each pass either consumes the step or moves to the next queued entry.
    while (current_ && left >= 0) {
        Entry& e = *current_;
        e.time += left;
        // A looping entry never ends here, so its time keeps growing and entries queued behind it
        // do not start.
        if (e.loop) return;
        const std::int64_t length = Clock::to_micros(data_->length(e.animation));
        if (e.time < length) return;
        // Example: a 1 s entry at 0.9 s given 0.3 s ends with 0.2 s left; a next entry with a 0.5
        // s delay starts at -0.5 s and reaches -0.3 s in the same call.
        left = e.time - length;
        // Copied because current_ is replaced before the callback gets the name.
        const std::string ended = e.animation;
        if (queue_.empty()) {
            current_.reset();
        } else {
            Entry next = queue_.front();
            queue_.pop_front();
            // A queued delay counts from the end of the entry before it.
            const std::int64_t wait = Clock::to_micros(next.delay);
            next.time = -wait;
            current_ = next;
        }
        if (on_complete) {
            Handle<Node> keep(this);
            on_complete(ended);
        }
        if (left == 0) return;
    }
}

}  // namespace plat
