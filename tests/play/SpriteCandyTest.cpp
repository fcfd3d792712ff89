// The piece sprite's fall, slide and jump: their lengths, paths, flags and sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "CellView.h"
#include "platform/Audio.h"
#include "platform/Skeleton.h"
#include "platform/SkeletonData.h"

namespace {
// The board is built in the constructor, since the sprites need its cell size, its scale and its
// piece layer. A test makes a sprite, starts a movement on it, then steps time and compares how
// long the movement took with a length worked out from the cells covered.
class SpriteCandyTest : public CellViewTest {
protected:
    SpriteCandyTest() {
        start({"111111", "111111", "111111", "111111", "111111", "111111"});
        panel = &build();
        cell_side = panel->cell_width;
    }
    // A new piece sprite on the piece layer at the centre of (row, col).
    SpriteCandy* make(int row, int col, const std::string& frame = "f1.png") {
        SpriteCandy* s = SpriteCandy::createWithSpriteFrameName(frame, panel);
        s->str_picture = frame;
        s->ii_kind = 1;
        s->set_position(centre(row, col));
        s->set_scale(panel->piece_scale_x);
        panel->layer_symbol_clip->add_child(s, 1);
        return s;
    }
    // Rows count upwards, so a fall goes from a high row to a low one: row 2 has its centre 2.5
    // cells up, row 5 has it 5.5 cells up.
    plat::Pt centre(float row, float col) const { return {(col + 0.5f) * cell_side, (row + 0.5f) * cell_side}; }
    static bool moving(const SpriteCandy* s) { return s->action_by_tag(SpriteCandy::move_tag) != nullptr; }
    static std::string flags(const SpriteCandy* s) {
        return std::string(s->ib_falling ? "F" : "-") + (s->ib_moving ? "M" : "-") + (s->ib_jumping ? "J" : "-");
    }

    PanelGame* panel = nullptr;
    float cell_side = 0;
};

TEST_F(SpriteCandyTest, FallsLastAsLongAsTheirPathAtTheirSpeed) {
    struct Case {
        const char* name;
        std::vector<CellPoint> path;
        bool won;
        bool short_fall;
        // The moves' length in cells (over the speed): the last step ends 0.12 cell below its
        // cell's centre, where the bounce starts.
        double cells;
        float speed;
    };
    const float t = SpriteCandy::fall_speed;
    const Case cases[] = {
        {"three rows straight down", {{5, 2}, {2, 2}}, false, false, 3 + 0.12, t},
        {"after the goals", {{5, 2}, {2, 2}}, true, false, 3 + 0.12, SpriteCandy::won_fall_speed},
        {"a short fall", {{5, 2}, {2, 2}}, false, true, 3 + 0.12, 1.2f * t},
        {"two steps", {{5, 2}, {4, 2}, {3, 2}}, false, false, 2 + 0.12, t},
        {"a diagonal step lasts one cell", {{5, 2}, {4, 3}}, false, false, 1, t},
        // Columns 3 to 5: placed two rows above the target, then down 2 cells and the dip.
        {"a portal step", {{5, 3}, {4, 5}}, false, false, 2 + 0.12, t},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteCandy* s = make(c.path.front().row, c.path.front().col);
        s->down_path = c.path;
        // The panel's won state counts only at the moment the fall starts: it is taken back before
        // time runs, yet the fall must keep the won speed.
        panel->ib_won = c.won;
        EXPECT_EQ(s->do_down_path(c.short_fall), 0.1f);
        panel->ib_won = false;
        EXPECT_EQ(flags(s), "FM-");
        // For three rows at the plain speed this is 3.12 cells divided by fall_speed. The diagonal
        // row has 1 cell and no 0.12, as its single step takes the time of one cell whatever its
        // slant, dip included.
        const double moves = c.cells * cell_side / c.speed;
        EXPECT_NEAR(until([&] { return !s->ib_falling; }), moves, 0.0015);
        // The flags drop at the bottom of the dip, before the bounce, so a piece counts as landed
        // 0.2 seconds before it comes to rest.
        EXPECT_EQ(flags(s), "---");
        const CellPoint last = c.path.back();
        EXPECT_NEAR(s->y(), centre(last.row, last.col).y - 0.12f * cell_side, 0.5);
        // The bounce back to the cell's centre.
        EXPECT_NEAR(until([&] { return !moving(s); }), 0.2, 0.0015);
        EXPECT_NEAR(s->x(), centre(last.row, last.col).x, 1e-3);
        EXPECT_NEAR(s->y(), centre(last.row, last.col).y, 1e-3);
    }
}

TEST_F(SpriteCandyTest, APortalStepStartsTwoRowsAboveItsTarget) {
    SpriteCandy* s = make(5, 3);
    s->down_path = {{5, 3}, {4, 5}};
    s->do_down_path(false);
    // The first tick moves the sprite into the target's column and to row 6, two above row 4; the
    // tolerance of 1.5 leaves room for what it falls in that same tick.
    tick();
    EXPECT_NEAR(s->x(), centre(4, 5).x, 1e-3);
    EXPECT_NEAR(s->y(), centre(6, 5).y, 1.5);
}

TEST_F(SpriteCandyTest, ANewPieceEntersHiddenAboveItsSpawner) {
    SpriteCandy* s = make(5, 2);
    s->down_path = {{5, 2}, {3, 2}};
    s->ii_path_row = 5;
    s->ii_path_col = 2;
    s->ii_hidden_rows = 2;
    s->do_down_path(false);
    // 3.5 cells above the spawner's row, shown once it has come down its two hidden rows.
    EXPECT_FALSE(s->visible());
    EXPECT_EQ(s->position(), (plat::Pt{2.5f * cell_side, (5 + 3.5f) * cell_side}));
    // The fall from a spawner runs at 1.2 times the plain speed although the short-fall argument
    // is false.
    const float speed = 1.2f * SpriteCandy::fall_speed;
    EXPECT_NEAR(until([&] { return s->visible(); }), 2 * cell_side / speed, 0.0015);
    // From 8.5 cells down to the centre of row 3 at 3.5 cells is 5 cells, and the dip adds 0.12.
    // The wait above has already used the time of two cells, so only 3.12 are left to measure.
    const double all = (8.5 - 3.5 + 0.12) * cell_side / speed;
    EXPECT_NEAR(until([&] { return !s->ib_falling; }), all - 2 * cell_side / speed, 0.0025);
}

TEST_F(SpriteCandyTest, AFallResetsTheScaleButOfMoveStones) {
    for (const char* frame : {"f1.png", "move_stone1.png", "move_stone2.png"}) {
        SCOPED_TRACE(frame);
        SpriteCandy* s = make(3, 0, frame);
        // A scale that differs from the piece scale shows whether the fall put it back: the plain
        // piece loses it, the two move stones keep it.
        s->set_scale(0.7f);
        s->down_path = {{3, 0}, {2, 0}};
        s->do_down_path(false);
        EXPECT_EQ(s->scale(), std::string(frame) == "f1.png" ? panel->piece_scale_x : 0.7f);
    }
}

TEST_F(SpriteCandyTest, APathOfOnePointStartsNothing) {
    SpriteCandy* s = make(2, 2);
    s->down_path = {{2, 2}};
    s->ib_moving = true;
    s->do_down_path(true);
    EXPECT_FALSE(moving(s));
    EXPECT_EQ(flags(s), "-M-");
    s->of_clear_down_info();
    EXPECT_EQ(flags(s), "---");
    EXPECT_TRUE(s->down_path.empty());
    EXPECT_EQ(s->ii_path_row, -1);
    EXPECT_EQ(s->ii_path_col, -1);
    EXPECT_EQ(s->ii_hidden_rows, 0);
}

// A movement replaced by one of the other kind leaves no flag of its own set.
TEST_F(SpriteCandyTest, ACutMovementLeavesNoFlagSet) {
    enum Kind { fall, slide, jump };
    struct Case {
        const char* name;
        Kind first, second;
        const char* right_after;
    };
    // The flags wanted straight after the second start are those of the second movement alone: a
    // fall cut by a jump must lose both F and M, because its own ending no longer comes to clear
    // them.
    const Case cases[] = {
        {"jump, then fall", jump, fall, "FM-"},
        {"fall, then jump", fall, jump, "--J"},
        {"slide, then jump", slide, jump, "--J"},
        {"fall twice", fall, fall, "FM-"},
        {"jump twice", jump, jump, "--J"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteCandy* s = make(5, 1);
        auto begin = [&](Kind k) {
            if (k == fall) {
                s->down_path = {{5, 1}, {1, 1}};
                s->do_down_path(false);
            } else if (k == slide) {
                s->do_move(panel, 0.3f, centre(5, 2));
            } else {
                s->do_jump(centre(2, 4), 0);
            }
        };
        begin(c.first);
        run(0.05);
        begin(c.second);
        EXPECT_EQ(flags(s), c.right_after);
        EXPECT_LT(until([&] { return !moving(s); }), 2);
        EXPECT_EQ(flags(s), "---");
    }
}

TEST_F(SpriteCandyTest, ASlidePulsesAndEndsAtThePieceScale) {
    SpriteCandy* s = make(2, 2);
    EXPECT_EQ(s->do_move(panel, 0.2f, centre(2, 3)), 1);
    EXPECT_EQ(flags(s), "FM-");
    ASSERT_NE(s->action_by_tag(SpriteCandy::pulse_tag), nullptr);
    run(0.2);
    EXPECT_EQ(s->position(), centre(2, 3));
    EXPECT_EQ(flags(s), "---");
    // The slide is over while the pulse is only half way, at 1.2 times the piece scale; the next
    // 0.2 seconds bring the scale back.
    EXPECT_NEAR(s->scale(), 1.2f * panel->piece_scale_x, 1e-5);
    run(0.2);
    EXPECT_EQ(s->action_by_tag(SpriteCandy::pulse_tag), nullptr);
    EXPECT_NEAR(s->scale(), panel->piece_scale_x, 1e-5);
}

TEST_F(SpriteCandyTest, AJumpLastsHalfASecondAtThePieceScale) {
    SpriteCandy* s = make(1, 1);
    s->set_scale(2);
    EXPECT_EQ(s->do_jump(centre(4, 4), 9), 1);
    EXPECT_EQ(s->scale(), panel->piece_scale_x);
    EXPECT_NEAR(until([&] { return !s->ib_jumping; }), 0.5, 0.0015);
    EXPECT_EQ(s->position(), centre(4, 4));
}

TEST_F(SpriteCandyTest, TheLandingSoundFollowsRandParity) {
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        // Takes a look at the number the sprite will draw, then seeds again so that of_play_land
        // gets the same one. Nothing between the second srand and that call may use rand, or the
        // parity no longer matches.
        const bool odd = std::rand() % 2 != 0;
        std::srand(seed);
        plat::Audio::instance().clear_calls();
        run(0.1);  // past the manager's repeat guard
        make(0, 0)->of_play_land();
        const auto files = plat::Audio::instance().files_of("effect");
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files.front(), odd ? "music/sound_land1.mp3" : "music/sound_land2.mp3");
    }
}

TEST_F(SpriteCandyTest, GoodsPlayTheirFallAnimations) {
    SpriteCandy* s = make(4, 0, "batch_back_128.png");
    s->ii_kind = 12;
    plat::Skeleton* bear = plat::Skeleton::create("spine/bear.json", "spine/bear.atlas", 1);
    s->add_child(bear, 0, "spine_bear");
    bear->set_animation(0, "f12_idle", true);
    s->down_path = {{4, 0}, {3, 0}};
    s->do_down_path(false);
    // The animation names begin with f and the kind, here 12. The first plays during the fall, the
    // second once the falling flag drops, and the idle loop returns after it.
    EXPECT_EQ(tracks(*bear), ": f12_down1");
    until([&] { return !s->ib_falling; });
    tick();
    EXPECT_EQ(tracks(*bear), ": f12_down2");
    run(0.2 + 0.8);
    EXPECT_EQ(tracks(*bear), ": f12_idle loop");
    EXPECT_FALSE(moving(s));
}
}  // namespace
