#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "../board/ClearFixture.h"
#include "EffectFixture.h"
#include "board/CandyTarget.h"
#include "core/PUI.h"
#include "driver/LevelBuildProbe.h"
#include "platform/Touch.h"
#include "platform/Trace.h"
#include "play/StepTrace.h"

// A started level of a clear-rules board (clear_fixture's cell characters, 20 moves) under a
// level scene, with the step trace on; taps go to the board panel as the level scene's touch
// handler hands them over: a cell centre's world point.
class PlayTest : public EffectTest {
protected:
    ~PlayTest() override { plat::Trace::set_on(false); }

    // Takes every node of this name off the level layer (the bottom bar's gift box, say), for
    // cases that need the scene without it.
    void drop_named(const char* name) {
        while (plat::Node* node = PUI::of_find_by_name(layer, name)) node->remove_from_parent(true);
    }

    PanelGame& play(const std::vector<std::string>& rows, const std::string& extra = "[moves_total]20[moves_total]",
                    const std::vector<std::pair<std::string, std::string>>& layers = {}) {
        std::srand(7);
        EXPECT_TRUE(LevelBuildProbe::start(manager, clear_fixture::level(rows, layers, 4, extra), "", 0));
        PanelGame& panel = build();
        plat::Clock::instance().set_now(100);
        plat::Audio::instance().clear_calls();
        plat::Trace::set_on(true);
        plat::Trace::clear();
        t0 = plat::Clock::instance().micros();
        return panel;
    }
    plat::Pt world_of(int row, int col) {
        PanelGame& p = panel();
        return p.layer_symbol_clip->to_world(plat::Pt{(col + 0.5f) * p.cell_width, (row + 0.5f) * p.cell_height});
    }
    void tap(int row, int col) { tap_at(world_of(row, col)); }
    void tap_at(plat::Pt world) {
        plat::Touch touch;
        touch.location = touch.start = touch.previous = world;
        panel().do_touch_apptype_2(touch, false);
    }
    // Ticks of 1 ms until the trace holds the entry (at most `seconds`).
    bool run_until(const std::string& entry, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 1000); ++i) {
            if (has(entry)) return true;
            advance(0.001);
        }
        return has(entry);
    }
    // Ticks until the pass hands over to the fall, with the fill held back (as while gift
    // pieces fly), so that the board shows what the passes left.
    bool run_to_fall(double seconds = 10) {
        panel().il_pending_flights = 1;
        return run_until("do_down()", seconds);
    }
    static bool has(const std::string& entry) {
        for (const auto& e : plat::Trace::entries()) {
            if (e.text == entry) return true;
        }
        return false;
    }
    // Trace texts, in order, of entries whose text starts with one of the prefixes (all when none).
    static std::vector<std::string> texts(const std::vector<std::string>& prefixes = {}) {
        std::vector<std::string> out;
        for (const auto& e : plat::Trace::entries()) {
            bool keep = prefixes.empty();
            for (const auto& p : prefixes) keep = keep || e.text.rfind(p, 0) == 0;
            if (keep) out.push_back(e.text);
        }
        return out;
    }
    // Milliseconds after the test's start of the first entry with that text; -1 when none.
    long long ms_of(const std::string& entry) const {
        for (const auto& e : plat::Trace::entries()) {
            if (e.text == entry) return (e.micros - t0 + 500) / 1000;
        }
        return -1;
    }
    std::vector<std::string> pieces() { return clear_fixture::pieces(screen()); }
    // No record holds a reason and no combine mark is left.
    ::testing::AssertionResult pass_left_clean() {
        const CandyScreen& s = screen();
        for (int r = 0; r < s.ii_rows; ++r) {
            for (int c = 0; c < s.ii_cols; ++c) {
                if (!s.clear_records[r][c].reasons.empty()) return ::testing::AssertionFailure() << "record at " << r << "," << c;
                if (s.combine_tool[r][c] != 0) return ::testing::AssertionFailure() << "combine tool at " << r << "," << c;
            }
        }
        return ::testing::AssertionSuccess();
    }
    CandyTarget& goals() { return *manager.target; }
    // The codes of the usage records sent to the Java side so far, in order.
    std::vector<std::int32_t> tracker_codes() const {
        std::vector<std::int32_t> out;
        for (const auto& call : java.calls_of("of_static_track_new_all_event")) {
            out.push_back(std::get<std::int32_t>(call.args[0]));
        }
        return out;
    }
    std::int64_t t0 = 0;
};
