#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "core/PF.h"
#include "platform/Clock.h"
#include "platform/SpriteFrameCache.h"
#include "state/CandyRushLv.h"

// Remembers each report with the engine time it came at; closes the sender only when asked,
// and runs a hook inside its handler (what the level scene would do there).
class TimedListener : public DialogListener {
public:
    struct Report {
        DialogPub* from;
        DialogAction action;
        double at;
    };
    void doDialogAction(DialogPub* from, DialogAction action) override {
        reports.push_back({from, action, plat::Clock::instance().now()});
        if (on_report) on_report(action);
        if (close_sender && from != nullptr) from->of_close_dialog();
    }
    std::vector<DialogAction> actions() const {
        std::vector<DialogAction> out;
        for (const Report& r : reports) out.push_back(r.action);
        return out;
    }
    bool close_sender = true;
    std::function<void(DialogAction)> on_report;
    std::vector<Report> reports;
};

// The dialogs of a running level: level 12 of the default economy (1000 coins, five lives), no
// video ready, the rush event off, and the booster frames the home scene preloads in the cache.
class LevelDialogTest : public DialogTest {
protected:
    LevelDialogTest() {
        video_ready(false);
        manager.il_level = 12;
        for (const char* name : {"beforelineline", "beforesame", "beforebombbomb"}) {
            plat::SpriteFrameCache::shared().add(std::string("magic_") + name + ".png");
        }
    }
    // The rush event running with that rocket level (gift tier 0 for 0, 1 for 1, ...).
    void rush_running(int rocket) {
        manager.rush_lv->time_begin = now - 100;
        manager.rush_lv->time_end = now + 3725;
        manager.rush_lv->level_succ_continue_count = rocket;
    }
    // The codes of the usage records sent so far, in order.
    std::vector<std::int32_t> tracker_codes() const {
        std::vector<std::int32_t> out;
        for (const auto& call : calls_of("of_static_track_new_all_event")) out.push_back(std::get<std::int32_t>(call.args[0]));
        return out;
    }
    // The texts of the usage records of one code (the function names of code 201).
    std::vector<std::string> tracker_texts(std::int32_t code) const {
        std::vector<std::string> out;
        for (const auto& call : calls_of("of_static_track_new_all_event")) {
            if (std::get<std::int32_t>(call.args[0]) == code) out.push_back(std::get<std::string>(call.args.back()));
        }
        return out;
    }
    // The level tracker's event texts whose first line names this event.
    std::vector<std::string> quiro(const std::string& event) const {
        std::vector<std::string> out;
        for (const auto& call : calls_of("of_satcic_quiro_track")) {
            const std::string text = std::get<std::string>(call.args[0]);
            if (text.find("=" + event + "\r\n") != std::string::npos) out.push_back(text);
        }
        return out;
    }
    std::int64_t stored_coins() {
        return PF::read_long(PF::key(headless.folder().read(CandyMagic::record), "pub_money1"));
    }
    template <class T>
    static T* child_of(plat::Node* parent, int* z = nullptr) {
        for (plat::Node* child : parent->children()) {
            if (auto* found = child->as<T>()) {
                if (z != nullptr) *z = child->local_z_order();
                return found;
            }
        }
        return nullptr;
    }
};
