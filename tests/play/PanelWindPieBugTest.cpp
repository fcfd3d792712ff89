// Three phases of the end of a fall on the board panel: winds flying to free cells, pie blocks
// bursting, and bugs climbing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayFixture.h"
#include "play/SpriteCandy.h"

namespace {

constexpr float near = 1e-3f;

class PanelWindPieBugTest : public PlayTest {
protected:
    void set_wind(PanelGame& p, int row, int col, int state) {
        cell(row, col).wind_state = state;
        p.of_reset_wind_single(row, col);
    }
    bool has_reason(int row, int col, ClearReason reason) {
        for (const ClearReason r : screen().clear_records[row][col].reasons) {
            if (r == reason) return true;
        }
        return false;
    }
    plat::Pt centre(const PanelGame& p, int row, int col) const {
        return {(col + 0.5f) * p.cell_width, (row + 0.5f) * p.cell_height};
    }
    static void expect_at(const plat::Node* node, plat::Pt at) {
        ASSERT_NE(node, nullptr);
        EXPECT_NEAR(node->x(), at.x, near);
        EXPECT_NEAR(node->y(), at.y, near);
    }
};

// A wind counter past 4 moves: a new wind flies in from off the lower-left corner onto the one
// free cell in 0.3 s; its broken wind shows 0.5 s later.
TEST_F(PanelWindPieBugTest, ANewWindFliesInFromTheLowerLeftCorner) {
    PanelGame& p = play({"1 2 1"});
    set_wind(p, 0, 0, 1);
    set_wind(p, 0, 1, 1);
    screen().wind_counts = {5};
    EXPECT_TRUE(p.do_down_deal_wind());
    EXPECT_EQ(cell(0, 2).wind_state, 2);
    EXPECT_TRUE(has_reason(0, 2, REASON_WIND));
    const plat::Sprite* spin = p.wind_spin_sprites[0][2];
    const plat::Sprite* broken = p.wind_sprites[0][2];
    expect_at(spin, {-0.5f * p.cell_width, -0.5f * p.cell_height});
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->visible());
    advance(0.3);
    expect_at(spin, centre(p, 0, 2));
    EXPECT_FALSE(broken->visible());
    advance(0.2);
    EXPECT_TRUE(broken->visible());
    EXPECT_TRUE(screen().wind_counts.empty());
}

// Two winds and one free cell: both leave a broken wind, only the first moves on.
TEST_F(PanelWindPieBugTest, TwoWindsAndOneFreeCell) {
    PanelGame& p = play({"1 2 1"});
    set_wind(p, 0, 0, 2);
    set_wind(p, 0, 1, 2);
    EXPECT_TRUE(p.do_down_deal_wind());
    EXPECT_EQ(cell(0, 0).wind_state, 1);
    EXPECT_EQ(cell(0, 1).wind_state, 1);
    EXPECT_EQ(cell(0, 2).wind_state, 2);
    EXPECT_EQ(p.wind_spin_sprites[0][0], nullptr);
    EXPECT_EQ(p.wind_spin_sprites[0][1], nullptr);
    EXPECT_NE(p.wind_sprites[0][0], nullptr);
    EXPECT_NE(p.wind_sprites[0][1], nullptr);
    expect_at(p.wind_spin_sprites[0][2], centre(p, 0, 0));
    // No wind due: nothing acts.
    PanelGame& calm = play({"1 2 1"});
    EXPECT_FALSE(calm.do_down_deal_wind());
}

// Only the burst-ready cells of pie blocks get the pie reason; the pass follows 0.3 s later.
TEST_F(PanelWindPieBugTest, OnlyBurstReadyPieCellsGetTheirReason) {
    PanelGame& p = play({"1 2 1 2", "2 1 2 1"}, "[moves_total]20[moves_total]\n[target_s1]50[target_s1]");
    struct Pie {
        int row, col;
        bool ready;
    };
    const Pie pies[] = {{0, 0, true}, {0, 1, true}, {1, 0, false}, {1, 1, false}};
    for (const Pie& pie : pies) {
        CandyCell& c = cell(pie.row, pie.col);
        c.symbol = SYMBOL_STONE;
        c.stone_type = STONE_PIE_10;
        c.stone_level = 1;
        c.ib_burst_ready = pie.ready;
    }
    // A plain piece flagged ready is no pie cell.
    cell(0, 3).ib_burst_ready = true;
    p.do_tool_need_ending_pie_bomb();
    for (const Pie& pie : pies) EXPECT_EQ(has_reason(pie.row, pie.col, REASON_PIE_BOMB), pie.ready) << pie.row << pie.col;
    EXPECT_FALSE(has_reason(0, 3, REASON_PIE_BOMB));
    EXPECT_EQ(texts({"+"}), std::vector<std::string>{"+0.300 do_clear"});
    ASSERT_TRUE(run_until("do_clear(1)", 1));
    EXPECT_EQ(ms_of("do_clear(1)"), 300);
}

// A bug that would escape off the top stops every bug.
TEST_F(PanelWindPieBugTest, ABugOnTheTopRowStopsEveryBug) {
    PanelGame& p = play({"b 1 2", "1 2 1", "2 b 2"});
    const std::vector<std::string> before = pieces();
    EXPECT_FALSE(p.do_down_deal_bug_up());
    EXPECT_EQ(pieces(), before);
    EXPECT_FALSE(p.candy_sprites[0][1]->ib_moving);
}

// Bugs climb from the top row down, one over a cell that cannot move, their sprites swapping
// places in 0.18 s. The bug under another climbs after it, into the piece it brought down.
TEST_F(PanelWindPieBugTest, BugsClimbTopDownOverABlockedCellIn018Seconds) {
    PanelGame& p = play({"1 2 1", "s 1 b", "b 2 b", "1 b 2"});
    const SpriteCandy* over = p.candy_sprites[1][0];
    const SpriteCandy* top = p.candy_sprites[2][2];
    const SpriteCandy* below = p.candy_sprites[1][2];
    const SpriteCandy* bottom = p.candy_sprites[0][1];
    EXPECT_TRUE(p.do_down_deal_bug_up());
    EXPECT_EQ(pieces(), (std::vector<std::string>{"b1 2 b1", "s1 1 b1", "1 b1 1", "1 2 2"}));
    EXPECT_EQ(p.candy_sprites[3][0], over);
    EXPECT_EQ(p.candy_sprites[3][2], top);
    EXPECT_EQ(p.candy_sprites[2][2], below);
    EXPECT_EQ(p.candy_sprites[1][1], bottom);
    advance(0.17);
    EXPECT_TRUE(over->ib_moving);
    advance(0.02);
    EXPECT_FALSE(over->ib_moving);
    expect_at(over, centre(p, 3, 0));
    expect_at(below, centre(p, 2, 2));
}

}  // namespace
