#pragma once

#include <functional>
#include <string>

#include "state/VideoPlacement.h"

namespace plat {
class Node;
}

// The steps every rewarded-video offer of a dialog shares: starting the video of a placement
// when one is ready, and the poll that waits while it plays. The poll is an action of the
// dialog's node, so it stops with the dialog.
class RewardedVideo {
public:
    static constexpr double poll_seconds = 0.1;

    // Sets the placement; when a video is ready, sends the video-start event, the usage
    // record of that name, arms the poll on the node and starts the video (the video state is
    // then playing). True when it started.
    static bool start(plat::Node* node, VideoPlacement placement, const std::string& record, std::function<void()> poll);
    // The same where the page set and the placement the start event names differ.
    static bool start(plat::Node* node, VideoPlacement page, VideoPlacement placement, const std::string& record,
                      std::function<void()> poll);
    // The poll's first step: while the video plays, arms the poll again and returns true.
    static bool still_playing(plat::Node* node, std::function<void()> poll);
};
