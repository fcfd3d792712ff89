#pragma once

#include <string>

#include "platform/JavaRegistry.h"

// The host's own Java side: a registry answering the clock (the platform's wall clock), the
// calendar from that clock (UTC), country "en", a fixed user id and a store whose every purchase
// succeeds. Installed for the host's whole run.
class HostJava {
public:
    // How the host's rewarded videos go: none ready, or ready and then rewarded or cancelled.
    enum class Video { none, reward, cancel };
    // Frames between a video's start and its result.
    static constexpr int video_frames = 5;
    // "none", "reward" or "cancel"; false for any other text.
    static bool read_video(const std::string& text, Video& out);

    HostJava();
    ~HostJava();
    HostJava(const HostJava&) = delete;
    HostJava& operator=(const HostJava&) = delete;

    // Every call made so far, one line each.
    void print_log() const;
    // For hosts that answer more methods.
    plat::JavaRegistry& registry() { return registry_; }

    // The one installed now, or null.
    static HostJava* current();
    // From now on the method answers the text: a whole number for the methods answering a
    // number ("()J"), the text itself for those answering a text. "" when set, else why not.
    std::string answer(const std::string& method, const std::string& text);
    // From now on "of_vedio_can_play" answers by the mode and, a few frames after each
    // "of_vedio_play", "VIDEO_PLAY_SUCC" or "VIDEO_PLAY_CANCEL" arrives through the activity's
    // native, as the app delivers it; none leaves both methods out.
    void set_video(Video video);

private:
    plat::JavaRegistry registry_;
    plat::JavaSide* previous_;
};
