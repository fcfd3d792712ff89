#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Audio.h"
#include "platform/Director.h"
#include "platform/Files.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/SpriteFrameCache.h"
#include "platform/TextureCache.h"

namespace plat::testing {

// Drives the director without a window: a fixed screen size and epoch, assets from the
// project's asset folder, a fresh writable folder. Tear-down resets the engine and fails the
// test on any missing asset it did not declare with allow_missing().
class Headless {
public:
    static constexpr double epoch = 1'700'000'000;

    explicit Headless(Extent visible = {480, 800}) {
        Director::instance().reset();
        Audio::instance().reset();
        TextureCache::instance().reset();
        SpriteFrameCache::shared().remove_all();
        Director::instance().configure({visible, visible, epoch});
        previous_assets_ = Files::instance().asset_root();
        Files::instance().set_asset_root(TEST_ASSET_ROOT);
    }
    ~Headless() {
        std::vector<std::string> undeclared;
        for (const auto& name : Director::instance().missing_assets()) {
            if (std::find(allowed_.begin(), allowed_.end(), name) == allowed_.end()) undeclared.push_back(name);
        }
        Director::instance().reset();
        Audio::instance().reset();
        SpriteFrameCache::shared().remove_all();
        TextureCache::instance().reset();
        Files::instance().set_asset_root(previous_assets_);
        for (const auto& name : undeclared) ADD_FAILURE() << "missing asset: " << name;
    }
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    Director& director() { return Director::instance(); }
    TempFolder& folder() { return folder_; }
    // The running scene.
    Scene* scene() const { return Director::instance().running_scene(); }

    // Runs the scene and ticks once so it is entered.
    void start(Scene* scene) {
        Director::instance().run(scene);
        tick();
    }
    void tick() { Director::instance().tick(); }
    void run_for(double seconds) { Director::instance().run_for(seconds); }
    bool run_until(const std::function<bool()>& done, double max_seconds) {
        return Director::instance().run_until(done, max_seconds);
    }

    // A touch down and up at a world point.
    void tap(Pt at) {
        press(at);
        release(at);
    }
    // A tap at the world position of the node's content centre.
    void tap_on(const Node* node) {
        if (!node) {
            ADD_FAILURE() << "tap_on: no node";
            return;
        }
        const Extent s = node->content_size();
        tap(node->to_world({s.width / 2, s.height / 2}));
    }
    void press(Pt at) { Director::instance().touch_began(at); }
    void move(Pt at) { Director::instance().touch_moved(at); }
    void release(Pt at) { Director::instance().touch_ended(at); }
    void key_up(int code) { Director::instance().key_released(code); }

    // Declares an asset the test expects to be missing or broken.
    void allow_missing(const std::string& name) { allowed_.push_back(name); }

private:
    TempFolder folder_;
    std::string previous_assets_;
    std::vector<std::string> allowed_;
};

}  // namespace plat::testing
