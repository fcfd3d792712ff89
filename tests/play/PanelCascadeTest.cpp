// Whole moves through the end of a fall: what each phase schedules after the landing, that the
// once-a-move phases run once, and the board each move leaves.
#include <algorithm>
#include <functional>

#include "../board/CellGrid.h"
#include "PlayFixture.h"
#include "host/ViewCheck.h"

namespace {

// Column 0's pair at the bottom is the tap; the pieces above it fall two rows and column 0's
// spawner gives a 3 and a 2. Columns 2 and 3 stay put, for the phases' obstacles.
const std::vector<std::string> base = {"1 2 1 2", "2 3 2 3", "1 2 1 2", "0 1 2 1", "0 3 1 3"};

// The entries of the move from its first landing on that show where it went: the passes the
// end of a fall schedules, the pie-bomb step and the two ends.
std::vector<std::string> after_landing(const std::vector<std::string>& all) {
    std::vector<std::string> out;
    bool landed = false;
    for (const std::string& e : all) {
        landed = landed || e == "do_down_step2()";
        if (!landed) continue;
        const bool pass = e.rfind("+", 0) == 0 && e.find(" do_clear") != std::string::npos;
        if (pass || e == "do_finish_down()" || e == "do_finish_succ()" || e == "do_tool_need_ending_pie_bomb()") {
            out.push_back(e);
        }
    }
    return out;
}

int count_symbol(const CandyScreen& s, int symbol) {
    int n = 0;
    for (const auto& line : s.cells) {
        for (const CandyCell* c : line) n += c->map_state == 1 && c->symbol == symbol;
    }
    return n;
}

}  // namespace

TEST_F(PlayTest, WhatTheEndOfAFallSchedulesAndTheBoardItLeaves) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        CellPoint tap;
        std::string extra;
        std::function<void(PanelGame&, CandyScreen&)> setup;
        std::vector<std::string> want;
        std::function<void(PanelGame&, CandyScreen&)> check;
    };
    const std::string moves = "[moves_total]20[moves_total]\n[target_s7]99[target_s7]";
    const std::vector<Case> cases = {
        {"a pair", base, {0, 0, 0}, moves, nullptr, {"do_finish_down()"},
         [](PanelGame& p, CandyScreen& s) {
             EXPECT_EQ(p.ii_moves_done, 1);
             EXPECT_FALSE(p.ib_busy);
             EXPECT_EQ(s.ii_rows, 5);
         }},
        // Goods fall onto the exit row: the automatic pass after the landing takes them.
        {"a cascade", {"1 2 1 2", "2 3 2 3", "x 2 1 2", "0 1 2 1", "0 3 1 3"}, {0, 0, 0}, moves, nullptr,
         {"+0.100 do_clear", "do_finish_down()"},
         [](PanelGame&, CandyScreen& s) { EXPECT_EQ(count_symbol(s, SYMBOL_GOODS_12), 0); }},
        // A lone fish: its bomb goes off in the tap's second pass, the fish itself after the fall.
        {"a fish after the fall", {"1 2 3 0 1", "2 3 0 1 2", "3 0 1F 2 3", "0 1 2 3 0", "1 2 3 0 1"}, {2, 2, 0}, moves,
         nullptr, {"+1.000 do_clear", "do_finish_down()"}, nullptr},
        // The colours swap at the first landing only; the wind flies once, its pass 0.8 s later.
        {"colour change and wind, once each", base, {0, 0, 0}, moves,
         [](PanelGame&, CandyScreen& s) {
             s.cells[2][2]->color2 = 3;
             s.cells[2][3]->symbol = SYMBOL_EMPTY;
             s.cells[2][3]->wind_state = 2;
         },
         {"+0.800 do_clear", "do_finish_down()"},
         [](PanelGame& p, CandyScreen& s) {
             EXPECT_TRUE(p.ib_phase_color2 && p.ib_phase_wind);
             EXPECT_EQ(s.cells[2][2]->symbol, 3) << "swapped once";
             EXPECT_EQ(s.cells[2][2]->color2, 1);
             EXPECT_EQ(s.cells[2][3]->wind_state, 1);
             int winds = 0;
             for (const auto& line : s.cells) {
                 for (const CandyCell* c : line) winds += c->wind_state == 2;
             }
             EXPECT_EQ(winds, 1);
         }},
        {"mushrooms", base, {0, 0, 0}, moves,
         [](PanelGame&, CandyScreen& s) { *s.cells[2][3] = stone(STONE_MUSHROOM, 1); },
         {"+0.500 do_clear", "do_finish_down()"},
         [](PanelGame&, CandyScreen& s) { EXPECT_FALSE(s.cells[2][3]->is_mushroom()); }},
        {"pie bombs", base, {0, 0, 0}, moves, [](PanelGame&, CandyScreen& s) { put_pie(s, 2, 2, 1, 1, 1, 1); },
         {"do_tool_need_ending_pie_bomb()", "+0.300 do_clear", "do_finish_down()"},
         [](PanelGame&, CandyScreen& s) { EXPECT_FALSE(s.cells[2][2]->is_stone_10_13()); }},
        // A bug climbs from the second finished move on, once a move: it swaps the goods above it
        // onto the exit row, and the automatic pass takes them 0.5 s later (the bug then falls
        // back into the emptied cell).
        {"a bug on the first move", {"1 2 1 2", "2 3 2 3", "1 2 1 2", "0 1 2 x", "0 3 1 b"}, {0, 0, 0}, moves, nullptr,
         {"do_finish_down()"},
         [](PanelGame& p, CandyScreen& s) {
             EXPECT_FALSE(p.ib_phase_bug);
             EXPECT_EQ(s.cells[0][3]->symbol, SYMBOL_MOVE_STONE);
             EXPECT_EQ(count_symbol(s, SYMBOL_GOODS_12), 1);
         }},
        {"a bug on the second move", {"1 2 1 2", "2 3 2 3", "1 2 1 2", "0 1 2 x", "0 3 1 b"}, {0, 0, 0}, moves,
         [](PanelGame& p, CandyScreen&) { p.ii_moves_done = 1; }, {"+0.500 do_clear", "do_finish_down()"},
         [](PanelGame& p, CandyScreen& s) {
             EXPECT_TRUE(p.ib_phase_bug);
             EXPECT_EQ(count_symbol(s, SYMBOL_GOODS_12), 0);
             EXPECT_EQ(count_symbol(s, SYMBOL_MOVE_STONE), 1);
         }},
        // A wind on the bug flies on (its pass 0.8 s later) and leaves its hold, which climbs
        // with the bug in the next cycle, its overlay too.
        {"a bug under a wind", {"1 2 1 2", "2 3 2 3", "1 2 1 2", "0 1 2 x", "0 3 1 b"}, {0, 0, 0}, moves,
         [](PanelGame& p, CandyScreen& s) {
             p.ii_moves_done = 1;
             s.cells[0][3]->wind_state = 2;
         },
         {"+0.800 do_clear", "+0.500 do_clear", "do_finish_down()"},
         [](PanelGame&, CandyScreen& s) { EXPECT_EQ(s.cells[1][3]->wind_state, 1); }},
        // Chocolate grows next to chocolate after any move, next to a cell of map value 5 after an
        // even one.
        {"chocolate grows", base, {0, 0, 0}, moves,
         [](PanelGame&, CandyScreen& s) { *s.cells[2][3] = chocolate(1); }, {"do_finish_down()"},
         [](PanelGame& p, CandyScreen& s) {
             EXPECT_EQ(count_symbol(s, SYMBOL_CHOCOLATE), 2);
             EXPECT_EQ(p.ii_moves_since_chocolate, 0);
         }},
        {"a map-5 cell on an even move", base, {0, 0, 0}, moves,
         [](PanelGame& p, CandyScreen& s) {
             s.cells[2][3]->map_state = 5;
             p.ii_move_parity = 1;
         },
         {"do_finish_down()"}, [](PanelGame&, CandyScreen& s) { EXPECT_EQ(count_symbol(s, SYMBOL_CHOCOLATE), 1); }},
        {"a map-5 cell on an odd move", base, {0, 0, 0}, moves,
         [](PanelGame&, CandyScreen& s) { s.cells[2][3]->map_state = 5; }, {"do_finish_down()"},
         [](PanelGame& p, CandyScreen& s) {
             EXPECT_EQ(count_symbol(s, SYMBOL_CHOCOLATE), 0);
             EXPECT_EQ(p.ii_moves_since_chocolate, 1);
         }},
        // The goals met: the win starts instead of the end-of-move checks.
        {"the win", base, {0, 0, 0}, "[moves_total]20[moves_total]\n[target_s0]2[target_s0]", nullptr,
         {"do_finish_succ()"},
         [](PanelGame& p, CandyScreen& s) {
             EXPECT_TRUE(p.ib_won);
             EXPECT_TRUE(s.ib_finish);
             EXPECT_EQ(p.ii_moves_done, 0);
         }},
    };
    for (const Case& c : cases) {
        PanelGame& p = play(c.rows, c.extra);
        if (c.setup) {
            c.setup(p, screen());
            for (int r = 0; r < screen().ii_rows; ++r) {
                for (int col = 0; col < screen().ii_cols; ++col) p.of_init_symbol_single(r, col);
            }
            advance(2.5);
            plat::Trace::clear();
            t0 = plat::Clock::instance().micros();
        }
        tap(c.tap.row, c.tap.col);
        const std::string end = c.want.back();
        ASSERT_TRUE(run_until(end, 12)) << c.name << ": " << ::testing::PrintToString(texts({"+", "do_"}));
        EXPECT_EQ(after_landing(texts()), c.want) << c.name;
        if (end == "do_finish_succ()") {
            EXPECT_EQ(manager.il_left_snapshot, 19) << c.name;
            EXPECT_EQ(goals().il_cascades, 0) << c.name;
        } else {
            advance(2.5);
            EXPECT_EQ(view_breach(p), "") << c.name;
        }
        EXPECT_TRUE(pass_left_clean()) << c.name;
        if (c.check) c.check(p, screen());
    }
}
