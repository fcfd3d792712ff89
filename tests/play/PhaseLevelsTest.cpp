// Whole moves on the authored levels that reach the board phases: each level starts under a
// level scene, its taps run on the play loop with the clock moved by hand until input unlocks or
// the level ends, and then the view and the panel's bookkeeping must hold.
#include <algorithm>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "host/NodeText.h"
#include "host/ViewCheck.h"
#include "platform/Director.h"
#include "platform/ParticleSystem.h"

namespace {

// A tap on a cell; -1 lets the test choose one (see PhaseLevelTest::choose).
struct Tap {
    int row = -1;
    int col = -1;
};

struct Case {
    const char* level;
    std::vector<Tap> taps;
    // Taps chosen next to the feature after the listed ones, until the phase has acted.
    int more_taps;
    // The phase has acted: read after every move.
    std::function<bool(const CandyScreen&)> acted;
    // Cells next to which a chosen tap lands, when it can.
    std::function<bool(const CandyCell&)> feature;
};

bool in_trace(const std::string& prefix) {
    for (const auto& e : plat::Trace::entries()) {
        if (e.text.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

bool is_big(const CandyCell& c) { return c.is_bigstone(); }
bool is_pie(const CandyCell& c) { return c.is_stone_10_13(); }
bool never(const CandyScreen&) { return false; }

class PhaseLevelTest : public PlayTest {
protected:
    PanelGame& open(const std::string& name) {
        std::string text = read_file(std::string(TEST_ASSET_ROOT) + "screen/" + name);
        EXPECT_FALSE(text.empty()) << name;
        // Goals out of reach, so that every move ends in the end-of-move checks, not a win.
        text = std::regex_replace(text, std::regex(R"(\[(target_\w+)\]\d+\[)"), "[$1]100000[");
        std::srand(1);
        EXPECT_TRUE(LevelBuildProbe::start(manager, text, "", 0)) << name;
        PanelGame& p = build();
        plat::Clock::instance().set_now(100);
        plat::Trace::set_on(true);
        plat::Trace::clear();
        return p;
    }

    // The last steps of the trace, one a line, for a failure's message.
    static std::string last_steps() {
        const std::vector<std::string> all = texts();
        std::string out;
        for (std::size_t i = all.size() > 40 ? all.size() - 40 : 0; i < all.size(); ++i) out += all[i] + "\n";
        return out;
    }

    bool ended() { return panel().ib_won || in_trace("do_finish_fail"); }

    bool moving() {
        for (const auto& line : panel().candy_sprites) {
            for (const SpriteCandy* sprite : line) {
                if (sprite != nullptr && sprite->ib_moving) return true;
            }
        }
        return false;
    }

    // Runs the clock in steps of 10 ms until input unlocks and no piece slides (a tap is taken
    // again), or the level ends; false when neither comes within a minute.
    bool run_move() {
        for (int i = 0; i < 6000; ++i) {
            advance(0.01);
            if ((!panel().ib_busy && !moving()) || ended()) return true;
        }
        return false;
    }

    // A cell of a possible move that touches the feature, else the first of any possible move.
    Tap choose(const std::function<bool(const CandyCell&)>& feature) {
        CandyScreen& s = screen();
        for (int r = 0; feature && r < s.ii_rows; ++r) {
            for (int c = 0; c < s.ii_cols; ++c) {
                CellPoint partner{};
                if (s.clear->of_get_action_2(r, c, partner) == ACTION_NONE) continue;
                for (const CellPoint& n : CellPoint::get_around(r, c)) {
                    if (s.is_on_board(n.row, n.col) && feature(*s.cells[n.row][n.col])) return {r, c};
                }
            }
        }
        const std::vector<CellPoint> help = s.clear->of_get_help_points();
        if (help.empty()) return {};
        return {help.front().row, help.front().col};
    }

    // Every node under the root, by address.
    static void collect(const plat::Node* node, std::set<const plat::Node*>& out) {
        out.insert(node);
        for (const plat::Node* child : node->children()) collect(child, out);
    }

    // No table entry names a node outside the live tree: each is looked up, never read.
    template <class T>
    static std::string stale_entry(const char* name, const PanelGame::Table<T*>& table,
                                   const std::set<const plat::Node*>& live) {
        for (std::size_t r = 0; r < table.size(); ++r) {
            for (std::size_t c = 0; c < table[r].size(); ++c) {
                if (table[r][c] != nullptr && live.count(table[r][c]) == 0) {
                    return std::string(name) + " " + std::to_string(r) + "," + std::to_string(c);
                }
            }
        }
        return "";
    }
    std::string stale_entries() {
        PanelGame& p = panel();
        std::set<const plat::Node*> live;
        collect(headless.scene(), live);
        for (const std::string& s :
             {stale_entry("piece", p.candy_sprites, live), stale_entry("covering", p.covering_nodes, live),
              stale_entry("big stone", p.bigstone_nodes, live), stale_entry("jelly", p.jelly_sprites, live),
              stale_entry("lock", p.lock_sprites, live), stale_entry("oil", p.oil_sprites, live),
              stale_entry("wind", p.wind_sprites, live), stale_entry("spinning wind", p.wind_spin_sprites, live)}) {
            if (!s.empty()) return s;
        }
        return "";
    }

    // A node of the board that will still remove itself: one running an action that ends, or
    // a particle system set to go when done.
    std::string self_removing(const plat::Node* node) {
        if (const auto* particles = node->as<plat::ParticleSystem>(); particles != nullptr && particles->auto_remove()) {
            return "particles " + particles->file();
        }
        for (const plat::Action* a : headless.director().actions().running(node)) {
            if (a->duration() != plat::Action::forever) return node_line(*node);
        }
        for (const plat::Node* child : node->children()) {
            if (std::string found = self_removing(child); !found.empty()) return found;
        }
        return "";
    }
};

// Each case: the step-trace entry that shows the phase acted ("" when the case's own test tells),
// and the level with its taps.
TEST_F(PhaseLevelTest, EveryPhaseLevelPlaysWholeMovesAndLeavesTheViewSound) {
    const std::vector<std::pair<std::string, Case>> cases = {
        {"do_tool_need_ending(16,", {"lv_013", {{1, 1}}, 0, never, nullptr}},
        {"do_tool_need_ending(17,", {"lv_013", {{1, 4}}, 0, never, nullptr}},
        {"do_tool_need_ending(18,", {"lv_013", {{1, 7}}, 0, never, nullptr}},
        {"do_tool_need_ending(19,", {"lv_013", {{4, 1}}, 0, never, nullptr}},
        {"do_tool_need_ending(20,", {"lv_013", {{4, 5}}, 0, never, nullptr}},
        {"do_tool_need_ending(21,", {"lv_013", {{7, 3}}, 0, never, nullptr}},
        {"road_moved(", {"lv_014", {{}, {}}, 0, never, nullptr}},
        // A counter passing 4 moves brings a new wind and is dropped.
        {"", {"lv_015", {{3, 0}}, 8,
              [seen = false](const CandyScreen& s) mutable {
                  seen = seen || !s.wind_counts.empty();
                  return seen && s.wind_counts.empty();
              },
              nullptr}},
        // Bugs climb by exchanging with the cell above.
        {"do_exchange(", {"lv_016", {{}, {}}, 0, never, nullptr}},
        {"do_finish_fail(4)", {"lv_017", {{}, {}}, 0, never, nullptr}},
        {"do_tool_need_ending_pie_bomb", {"lv_018", {{0, 0}}, 6, never, is_pie}},
        {"of_covering_open(", {"lv_019", {{0, 0}}, 0, never, nullptr}},
        {"restore(", {"lv_020", {{0, 0}}, 0, never, nullptr}},
        {"of_bigstone_remove(", {"lv_021", {{0, 2}, {0, 2}}, 10, never, is_big}},
    };
    for (const auto& [entry, c] : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + entry);
        PanelGame& p = open(c.level);
        bool acted = false;
        const std::size_t total = c.taps.size() + static_cast<std::size_t>(c.more_taps);
        for (std::size_t i = 0; i < total && !ended(); ++i) {
            if (i >= c.taps.size() && acted) break;
            Tap t = i < c.taps.size() ? c.taps[i] : Tap{};
            if (t.row < 0) t = choose(c.feature);
            ASSERT_GE(t.row, 0) << "no move left at tap " << i;
            const std::int64_t moves_left = manager.il_moves_left;
            tap(t.row, t.col);
            EXPECT_EQ(manager.il_moves_left, moves_left - 1) << "tap " << i << " at " << t.row << "," << t.col;
            ASSERT_TRUE(run_move()) << "tap " << i << " at " << t.row << "," << t.col << " never handed back";
            acted = acted || (entry.empty() ? c.acted(screen()) : in_trace(entry));
        }
        EXPECT_TRUE(acted) << "the phase never acted; last steps:\n" << last_steps();
        advance(2.0);
        EXPECT_EQ(view_breach(p), "");
        EXPECT_EQ(stale_entries(), "");
        EXPECT_EQ(p.il_pending_flights, 0);
        EXPECT_EQ(p.ii_wheel_shots_left, 0);
        for (int i = 0; i < 50; ++i) advance(0.1);
        EXPECT_EQ(self_removing(p.board_node.get()), "") << last_steps();
    }
}

}  // namespace
