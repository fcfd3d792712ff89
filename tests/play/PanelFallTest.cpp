#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "support/LogCapture.h"
#include "host/ViewCheck.h"
#include "play/SpriteCandy.h"

namespace {

const std::vector<std::string> pair_board = {"1 2 1", "2 3 2", "1 0 1", "3 0 3"};

}  // namespace

TEST_F(PlayTest, APairFallsRefillsAndUnlocks) {
    PanelGame& p = play(pair_board, "[moves_total]20[moves_total]\n[target_s1]50[target_s1]", {{"new_cell_data", "3,1,2,1"}});
    tap(0, 1);
    ASSERT_TRUE(run_until("do_down()"));
    EXPECT_EQ(ms_of("do_down()"), 300);
    // The model is final at once: the column drops two rows and the spawner's queue fills the top.
    EXPECT_EQ(pieces(), (std::vector<std::string>{"1 1 1", "2 2 2", "1 2 1", "3 3 3"}));
    // The new pieces start one and two rows above the board; the old ones fall two cells.
    const SpriteCandy* top = p.candy_sprites[3][1];
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->ii_hidden_rows, 2) << top->down_path.size();
    EXPECT_EQ(top->ii_path_row, 3);
    EXPECT_TRUE(top->ib_falling);
    ASSERT_TRUE(run_until("do_finish_down()")) << ::testing::PrintToString(texts({"+", "do_"}));
    EXPECT_FALSE(p.ib_busy);
    EXPECT_EQ(p.ii_moves_done, 1);
    EXPECT_EQ(goals().il_cascades, 1);
    EXPECT_TRUE(pass_left_clean());
    // The landing bounce ends after the pieces stop falling.
    advance(0.5);
    EXPECT_EQ(view_breach(p), "");
    // Landing polls run every 0.05 s between the fall and the end of the move.
    const auto polls = texts({"+0.050 do_down_step2"});
    EXPECT_FALSE(polls.empty());
}

TEST_F(PlayTest, AFullBoardStartsNoSprite) {
    PanelGame& p = play(pair_board);
    p.do_down();
    for (const auto& line : p.candy_sprites) {
        for (const SpriteCandy* s : line) {
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->down_path.empty());
            EXPECT_FALSE(s->ib_falling);
        }
    }
    EXPECT_EQ(pieces(), pair_board);
}

// A fuzzed level whose pieces go round a cycle in the fill: each fill stops at its bound and
// logs so, instead of running for hours,, and the move goes on from the board as it stands.
TEST_F(PlayTest, AFillThatGoesRoundACycleStops) {
    for (const std::string name : {"fall_cycle_level"}) {
        std::string text = read_file(std::string(PLAY_FIXTURES) + name);
        ASSERT_FALSE(text.empty()) << name;
        std::string map;
        if (const auto nul = text.find('\0'); nul != std::string::npos) {
            map = text.substr(nul + 1);
            text.resize(nul);
        }
        std::srand(static_cast<unsigned>(text.size() + map.size() + 1));
        ASSERT_TRUE(LevelBuildProbe::start(manager, text, map, 0)) << name;
        build();
        plat::Trace::set_on(true);
        LogCapture log;
        if (manager.il_time_total > 0) manager.il_time_left = manager.il_time_total;
        // The first move the automatic player would make: the first cell whose tap is taken.
        PanelGame& p = panel();
        bool taken = false;
        for (int r = 0; r < screen().ii_rows && !taken; ++r) {
            for (int c = 0; c < screen().ii_cols && !taken; ++c) {
                tap(r, c);
                taken = manager.il_moves_used > 0 || has("do_clear(1)") || !p.selected_cells.empty();
                if (!taken) advance(0.2);
                taken = taken || has("do_clear(1)");
            }
        }
        ASSERT_TRUE(taken) << name;
        EXPECT_TRUE(run_until("do_down_step2()", 10)) << name;
        EXPECT_TRUE(log.contains("pieces go round a cycle")) << name;
    }
}
