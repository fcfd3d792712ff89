// The group marks, the glow of specials that would combine, and the idle hint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayFixture.h"
#include "platform/ParticleSystem.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrameCache.h"
#include "play/SpriteCandy.h"

namespace {

class PanelHintsTest : public PlayTest {
protected:
    // The frame of the mark a piece shows; "" without one.
    std::string mark(int row, int col) {
        const SpriteCandy* sprite = panel().candy_sprites[row][col];
        if (sprite == nullptr) return "no sprite";
        const plat::Node* flag = sprite->child_named("combine_flag_node");
        if (flag == nullptr || flag->children().empty()) return "";
        if (flag->children().size() != 1) return "several marks";
        const auto* shown = flag->children().front()->as<plat::Sprite>();
        return shown != nullptr ? shown->frame_name() : "not a sprite";
    }
    // The glow of a piece: "" without one, else its back picture.
    std::string glow(int row, int col) {
        const SpriteCandy* sprite = panel().candy_sprites[row][col];
        if (sprite == nullptr) return "no sprite";
        const plat::Node* stars = sprite->child_named("tool_partical");
        const plat::Node* back = sprite->child_named("tool_back");
        if (stars == nullptr) return back == nullptr ? "" : "back without stars";
        EXPECT_NE(stars->as<plat::ParticleSystem>(), nullptr);
        EXPECT_EQ(stars->as<plat::ParticleSystem>()->file(), "particle/play_effect_particle_daoju_star.plist");
        EXPECT_EQ(stars->local_z_order(), 1);
        EXPECT_EQ(stars->position(), (plat::Pt{64, 64}));
        if (back == nullptr) return "stars";
        EXPECT_EQ(back->local_z_order(), -1);
        EXPECT_EQ(back->position(), (plat::Pt{64, 64}));
        return back->as<plat::Sprite>()->frame_name();
    }
};

// A group of n pieces of colour 2 in the lower rows of a 7-wide board, the rest in two colours
// that form no group with it.
std::vector<std::string> board_with_group(int n) {
    std::vector<std::string> rows(3, "");
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 7; ++c) {
            const int index = r * 7 + c;  // row 0 is the bottom row
            std::string piece = index < n ? "2" : ((r + c) % 2 == 0 ? "1" : "3");
            std::string& line = rows[static_cast<std::size_t>(2 - r)];
            line += (line.empty() ? "" : " ") + piece;
        }
    }
    return rows;
}

TEST_F(PanelHintsTest, EachColourPieceShowsWhatItsGroupWouldMake) {
    struct Case {
        int size;
        const char* mark;
    };
    const Case cases[] = {{3, "combinecolor2.png"}, {4, "combinecolor2.png"}, {5, "combinerow2.png"},
                          {6, "combinecol2.png"},   {7, "combinebomb2.png"},  {8, "combinebird2.png"},
                          {9, "combinesame2.png"},  {12, "combinesame2.png"}, {13, "combinewheel2.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        PanelGame& p = play(board_with_group(c.size));
        p.do_finish_down_reset_combine_flag();
        for (int i = 0; i < c.size; ++i) EXPECT_EQ(mark(i / 7, i % 7), c.mark) << i;
        // A lone piece of another colour shows the plain mark of its colour.
        EXPECT_EQ(mark(2, 6), "combinecolor1.png");
    }
}

TEST_F(PanelHintsTest, EveryMarkAndGlowPictureIsInTheSheets) {
    play({"1 2"});
    std::vector<std::string> frames;
    for (const char* kind : {"combinecolor", "combinerow", "combinecol", "combinebomb", "combinebird", "combinesame",
                             "combinewheel"}) {
        for (int colour = 0; colour < 8; ++colour) frames.push_back(kind + std::to_string(colour) + ".png");
    }
    for (const char* tool : {"col", "row", "bomb", "same", "fish", "wheel"}) frames.push_back(std::string("light_") + tool + ".png");
    for (const std::string& f : frames) EXPECT_NE(plat::SpriteFrameCache::shared().find(f), nullptr) << f;
}

TEST_F(PanelHintsTest, AMarkFollowsItsGroupAndSpecialsShowNone) {
    PanelGame& p = play({"1 3 1 3", "2 2 2 1", "2 2 3B 3"});
    p.do_finish_down_reset_combine_flag();
    EXPECT_EQ(mark(1, 0), "combinerow2.png");
    EXPECT_EQ(mark(0, 2), "");
    // One piece of the group changes colour: the rest show the smaller group, one mark each.
    cell(1, 2).symbol = 3;
    p.of_init_symbol_single(1, 2);
    p.do_finish_down_reset_combine_flag();
    EXPECT_EQ(mark(1, 0), "combinecolor2.png");
    EXPECT_EQ(mark(0, 1), "combinecolor2.png");
    EXPECT_EQ(mark(1, 2), "combinecolor3.png");
}

TEST_F(PanelHintsTest, SpecialsThatWouldCombineGlowUntilTheyPart) {
    PanelGame& p = play({"1 3 1 3", "2F 2F 1 3", "1 2F 3B 3"});
    p.do_finish_down_reset_combo_tool_partical();
    // Two fish side by side do not glow; a fish beside a bomb does, and so does the bomb.
    EXPECT_EQ(glow(1, 0), "");
    EXPECT_EQ(glow(1, 1), "");
    EXPECT_EQ(glow(0, 1), "light_fish.png");
    EXPECT_EQ(glow(0, 2), "light_bomb.png");
    const plat::Node* back = p.candy_sprites[0][1]->child_named("tool_back");
    EXPECT_EQ(back->opacity(), 0);
    advance(0.2);
    EXPECT_EQ(back->opacity(), 255);
    // A second refresh keeps the glow it has.
    p.do_finish_down_reset_combo_tool_partical();
    EXPECT_EQ(p.candy_sprites[0][1]->child_named("tool_back"), back);
    // The bomb leaves: the fish's glow goes at the next refresh.
    cell(0, 2).tool = TOOL_NONE;
    cell(0, 2).bomb_state = BOMB_NONE;
    p.of_init_symbol_single(0, 2);
    p.do_finish_down_reset_combo_tool_partical();
    EXPECT_EQ(glow(0, 1), "");
    EXPECT_EQ(glow(0, 2), "");
}

TEST_F(PanelHintsTest, TheIdleHintComesEveryFourIdleSecondsAndWaitsWhileItCannotHelp) {
    struct Case {
        const char* n;
        bool tutorial;
        bool busy;
        std::int64_t moves_left;
        std::int64_t seconds_left;  // a timed level when above -1
        int every;                  // calls per hint; 0: the counter never moves
    };
    const Case cases[] = {
        {"idle", false, false, 5, -1, 4},
        {"tutorial", true, false, 5, -1, 2},
        {"busy", false, true, 5, -1, 0},
        {"no moves", false, false, 0, -1, 0},
        {"timed", false, false, 0, 3, 4},
        {"no seconds", false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        PanelGame& p = play({"1 2 1", "2 2 1", "1 3 3"});
        if (c.seconds_left >= 0) {
            manager.il_moves_total = 0;
            manager.il_time_total = 60;
            manager.il_time_left = c.seconds_left;
        }
        manager.il_moves_left = c.moves_left;
        screen().ib_help = c.tutorial;
        p.ib_busy = c.busy;
        const auto hint = screen().clear->of_get_help_points();
        ASSERT_GE(hint.size(), 2u);
        const SpriteCandy* first = p.candy_sprites[hint[0].row][hint[0].col];
        for (int call = 1; call <= 8; ++call) {
            p.do_help_next_points();
            const bool shows = c.every > 0 && call % c.every == 0;
            EXPECT_EQ(p.ii_idle_ticks, c.every > 0 ? static_cast<std::uint64_t>(call % c.every) : 0u) << call;
            // The wiggle: 30 degrees at 0.2 s, -30 at 0.6 s, 30 at 1.0 s, back to 0 at 1.2 s.
            advance(0.2);
            EXPECT_NEAR(first->rotation(), shows ? 30 : 0, 1e-3) << call;
            if (!shows) continue;
            for (const auto& [seconds, degrees] : std::vector<std::pair<double, float>>{{0.4, -30}, {0.4, 30}, {0.2, 0}}) {
                advance(seconds);
                EXPECT_NEAR(first->rotation(), degrees, 1e-3) << call;
            }
        }
    }
}

}  // namespace
