#pragma once

#include <cstdint>
#include <limits>

#include "platform/RefCounted.h"

namespace plat {

class Node;

// Something that changes a node over time. Lengths are whole microseconds; an action with
// length 0 is instant. An action receives the time of each tick from the tick after it was run
// on its target; one of length d ends on the first step at which its received time reaches d,
// and hands any time left over to whatever follows it (a sequence or a repeat).
class Action : public RefCounted {
public:
    static constexpr std::int64_t forever = std::numeric_limits<std::int64_t>::max();
    // Tag of an action run without one.
    static constexpr int no_tag = -1;

    std::int64_t duration() const { return duration_; }
    double duration_seconds() const { return static_cast<double>(duration_) / 1e6; }
    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void set_tag(int tag) { tag_ = tag; }
    bool done() const { return done_; }
    // Stopped before its end (cleanup, a stop by tag): nothing more of it runs.
    bool cancelled() const { return cancelled_; }

    // Binds the action to its target and starts it from the beginning (a repeat calls it again).
    void start(Node* target);
    // Runs dt microseconds more (negative counts as 0). Returns the part of dt left after the
    // action ended within it; 0 while it is still running.
    std::int64_t step(std::int64_t dt);
    // Ends the action where it is, without running the rest of it.
    void stop();
    // Sets the progress of a timed kind, 0 to 1 (eases drive their inner action through it).
    virtual void update(double t);

protected:
    explicit Action(std::int64_t duration);
    ~Action() override;

    // Called by start(), after the target is bound and the progress reset.
    virtual void on_start() {}
    // The default steps a timed action through update(), or fires an instant one once.
    virtual std::int64_t on_step(std::int64_t dt);
    // Instant kinds do their work here.
    virtual void fire() {}
    virtual void on_stop() {}
    void finish() { done_ = true; }
    // Length for subclasses whose length depends on their children.
    void set_duration(std::int64_t d) { duration_ = d; }

    std::int64_t elapsed_ = 0;

private:
    std::int64_t duration_ = 0;
    Node* target_ = nullptr;
    int tag_ = no_tag;
    bool done_ = false;
    bool cancelled_ = false;
};

// A length in seconds as the actions count it: whole microseconds, rounded; a negative or
// non-finite length is 0 and logged.
std::int64_t action_length(double seconds, const char* what);

}  // namespace plat
