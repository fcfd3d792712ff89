// Cell redraws: how the old piece leaves, what the new contents show, the jelly, oil, lock and
// wind layers, and a missing frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/CellBuilder.h"
#include "CellView.h"
#include "LogCapture.h"
#include "board/CandyTarget.h"
#include "host/ViewCheck.h"
#include "platform/Handle.h"
#include "platform/SpriteFrameCache.h"
#include "platform/Trace.h"

namespace {
using CellSpritesTest = CellViewTest;

TEST_F(CellSpritesTest, TheOldPieceLeavesAsItsKindAndTheNewContentsSay) {
    // Ways out for the replaced sprite: now is gone when the redraw returns; shrink and swap keep
    // their z order until they go; flight heads for the group's cell; at_z2 waits, lowered to z
    // order 2, until the delay ends.
    enum class Leaves { now, shrink, flight, at_z2, swap };
    struct Case {
        const char* name;
        CandyCell before;
        CandyCell after;
        bool combine;
        float d;
        bool colour_swap;
        Leaves leaves;
        // Seconds until it has left its layer (the flight checks its own).
        double gone_at;
    };
    // The times follow from the delay d: a shrink ends at d + 0.3, so 0.3 and 0.7, and a piece
    // lowered to z order 2 goes at d. A flight takes 0.1 + 0.01 + 0.2 = 0.31 s whatever d is. A
    // colour turning into a line special leaves at once with either delay, and the obstacle row
    // sets a combine point to show that an obstacle does not fly.
    const Case cases[] = {
        {"same kind, d 0.4", piece(1), piece(1).coin(1), false, 0.4f, false, Leaves::now, 0},
        {"stone losing a layer", stone(STONE_PLAIN, 2), stone(STONE_PLAIN, 1), false, 0.4f, false, Leaves::now, 0},
        {"colour cleared, d 0", piece(1), empty_cell(), false, 0, false, Leaves::shrink, 0.3},
        {"colour cleared, d 0.4", piece(1), empty_cell(), false, 0.4f, false, Leaves::shrink, 0.7},
        {"colour into a line", piece(1), special(2, TOOL_LINE_ROW), false, 0.4f, false, Leaves::now, 0},
        {"colour into a column line", piece(1), special(2, TOOL_LINE_COL), false, 0, false, Leaves::now, 0},
        {"group piece, no tool", piece(1), empty_cell(), true, 0.4f, false, Leaves::flight, 0.31},
        {"group piece under a special", piece(1), special(2, TOOL_BOMB), true, 0, false, Leaves::flight, 0.31},
        {"special, d 0", special(0, TOOL_SAME), empty_cell(), false, 0, false, Leaves::now, 0},
        {"special, d 0.4", special(0, TOOL_SAME), empty_cell(), false, 0.4f, false, Leaves::at_z2, 0.4},
        {"obstacle, d 0.4", stone(STONE_PLAIN, 1), empty_cell(), true, 0.4f, false, Leaves::at_z2, 0.4},
        {"colour swap", piece(1).color2(2), piece(2).color2(1), false, 0, true, Leaves::swap, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({"111"});
        cell(0, 1) = c.before;
        PanelGame& panel = build();
        run(0.1);
        // The handle keeps the old sprite alive after its layer lets go of it, so parent, position
        // and scale can still be read once it has left.
        plat::Handle<SpriteCandy> old(sprite_at(panel, 0, 1));
        ASSERT_TRUE(old);
        const int z = old->local_z_order();
        cell(0, 1) = c.after;
        // Q is cell (0, 0); a default CellPoint means that the cell belongs to no group.
        screen().combine_point[0][1] = c.combine ? CellPoint{0, 0} : CellPoint{};
        panel.ib_color2_animate = c.colour_swap;
        redraw(panel, 0, 1, c.d);
        panel.ib_color2_animate = false;
        EXPECT_NE(sprite_at(panel, 0, 1), old.get());
        const plat::Pt P{1.5f * panel.cell_width, 0.5f * panel.cell_height};

        switch (c.leaves) {
        case Leaves::now:
            EXPECT_EQ(old->parent(), nullptr);
            break;
        case Leaves::flight: {
            // Framed only when the cell keeps no special; over every piece; a hop away from Q.
            EXPECT_EQ(child_frame(old.get(), "effect_box_outline.png") != nullptr, c.after.tool == TOOL_NONE);
            EXPECT_EQ(old->local_z_order(), z + 10000);
            run(0.1);
            // Q lies one column to the left, so the hop goes right, by 0.16 of a cell for that one
            // column of distance: from 1.5 to 1.66 cell widths.
            EXPECT_NEAR(old->x(), P.x + 0.16f * panel.cell_width, 1e-3);
            EXPECT_NEAR(old->scale(), panel.piece_scale_x, 1e-5);
            // Then 0.01 s and the 0.2 s flight into Q, where it goes.
            EXPECT_NEAR(until([&] { return old->parent() == nullptr; }), 0.21, 0.0015);
            EXPECT_NEAR(old->x(), 0.5f * panel.cell_width, 1e-3);
            EXPECT_NEAR(old->scale(), 0.9f * panel.piece_scale_x, 1e-5);
            break;
        }
        case Leaves::at_z2:
            EXPECT_EQ(old->local_z_order(), 2);
            EXPECT_EQ(old->scale(), panel.piece_scale_x);
            break;
        case Leaves::shrink:
        case Leaves::swap:
            EXPECT_EQ(old->local_z_order(), z);
            break;
        }
        // The wait starts right at the redraw, since no tick has run yet in these cases. The
        // tolerance of 0.0015 allows one tick of 1 ms and half of another.
        if (c.leaves != Leaves::now && c.leaves != Leaves::flight) {
            EXPECT_NEAR(until([&] { return old->parent() == nullptr; }), c.gone_at, 0.0015);
        }
        if (c.leaves == Leaves::swap) {
            // The new piece grows after 0.4 s in 0.2 s.
            SpriteCandy* now = sprite_at(panel, 0, 1);
            EXPECT_EQ(now->scale(), 0);
            run(0.2);
            EXPECT_NEAR(now->scale(), panel.piece_scale_x, 1e-5);
        }
        run(2);
        EXPECT_EQ(view_breach(panel), "");
    }
}

TEST_F(CellSpritesTest, SevenPiecesTappedIntoABombFlyIntoIt) {
    start({"1111111"});
    for (int c = 0; c < 7; ++c) cell(0, c) = piece(2);
    PanelGame& panel = build();
    run(0.1);
    std::vector<plat::Handle<SpriteCandy>> old;
    for (int c = 0; c < 7; ++c) old.emplace_back(sprite_at(panel, 0, c));
    for (int c = 0; c < 7; ++c) {
        screen().combine_point[0][c] = {0, 3};
        cell(0, c) = c == 3 ? special(2, TOOL_BOMB) : empty_cell();
    }
    for (int c = 0; c < 7; ++c) redraw(panel, 0, c, 0);
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(c);
        // Having a combine point is not enough to fly: here the old piece and the bomb both have
        // colour 2, while the table above lets a piece of colour 1 fly when a special of colour 2
        // takes its cell.
        if (c == 3) {
            // The tapped piece's kind is the bomb's colour: replaced at once.
            EXPECT_EQ(old[3]->parent(), nullptr);
            continue;
        }
        EXPECT_NE(child_frame(old[c].get(), "effect_box_outline.png"), nullptr);
        EXPECT_GE(old[c]->local_z_order(), 10000);
    }
    EXPECT_EQ(sprite_at(panel, 0, 3)->str_picture, "batch_back_128.png");
    run(0.1);
    // The hop grows with the distance to the bomb: column 0 is three columns away and moves 0.48
    // cells left, from 0.5 to 0.02; column 6 mirrors it, from 6.5 to 6.98.
    EXPECT_NEAR(old[0]->x(), 0.5f * panel.cell_width - 3 * 0.16f * panel.cell_width, 1e-3);
    EXPECT_NEAR(old[6]->x(), 6.5f * panel.cell_width + 3 * 0.16f * panel.cell_width, 1e-3);
    run(0.21);
    for (int c = 0; c < 7; ++c) EXPECT_EQ(old[c]->parent(), nullptr) << c;
}

// The redrawn contents of a board of every kind of piece: each sprite's subtree after the
// delays, then its skeletons.
TEST_F(CellSpritesTest, NewContentsShowTheirPicturesMarksAndOverlays) {
    start({"1111", "1111", "1111"});
    manager.ib_use_line_movie = true;
    cell(0, 0) = piece(0);
    cell(0, 1) = special(1, TOOL_LINE_ROW);
    cell(0, 2) = special(2, TOOL_LINE_COL);
    cell(0, 3) = special(3, TOOL_BOMB);
    cell(1, 0) = special(0, TOOL_SAME);
    cell(1, 0).tool_color = 2;
    cell(1, 1) = piece(1).tool(TOOL_TIMER_BOMB).timer(7);
    cell(1, 2) = piece(2).tool(TOOL_ADD_5_MOVES);
    cell(1, 3) = piece(3).coin(2).collect(4);
    cell(2, 0) = piece(4).color2(1);
    cell(2, 1) = stone(STONE_PLAIN, 1);
    cell(2, 2) = special(5, TOOL_FISH).activated();
    cell(2, 3) = goods(SYMBOL_GOODS_12);
    PanelGame& panel = build();
    run(2);
    std::string text;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            const SpriteCandy* s = sprite_at(panel, r, c);
            text += std::to_string(r) + "," + std::to_string(c) + " kind " + std::to_string(s->ii_kind) + "\n" +
                    tree_text(*s);
            for (const char* name : {"spine_symbol", "spine_bear"}) {
                if (const plat::Skeleton* k = skeleton(s, name)) text += std::string("  ") + name + " " + tracks(*k) + "\n";
            }
        }
    }
    expect_golden("cell_contents", text);
    EXPECT_EQ(skeleton(sprite_at(panel, 0, 3), "spine_symbol")->data()->json_file(), "spine/face_bomb.json");
    EXPECT_EQ(skeleton(sprite_at(panel, 0, 1), "spine_symbol")->data(), manager.skeleton_symbol_tool);
    // A fresh special plays "create" once, then "normal" in a loop.
    redraw(panel, 0, 1, 0);
    // The redraw makes a new skeleton. The one from the build has already run for 2 s, so its
    // tracks say nothing about how a special starts.
    EXPECT_EQ(tracks(*skeleton(sprite_at(panel, 0, 1), "spine_symbol")), "face_row: create, then normal loop");
    EXPECT_EQ(view_breach(panel), "");
}

TEST_F(CellSpritesTest, WithoutTheSharedSkeletonSpecialsShowNoFaceAndLogOnce) {
    start({"111"});
    // Released and then nulled, so that the manager holds no dangling pointer. It has to happen
    // before build, which draws the faces.
    manager.skeleton_symbol_tool->release();
    manager.skeleton_symbol_tool = nullptr;
    cell(0, 0) = special(1, TOOL_LINE_ROW);
    cell(0, 1) = special(2, TOOL_FISH);
    cell(0, 2) = special(3, TOOL_BOMB);
    LogCapture log;
    PanelGame& panel = build();
    // With the two specials drawn by build, this redraw makes a third request for the absent
    // skeleton, yet one log line is expected in total.
    redraw(panel, 0, 0, 0);
    EXPECT_EQ(skeleton(sprite_at(panel, 0, 0), "spine_symbol"), nullptr);
    EXPECT_EQ(skeleton(sprite_at(panel, 0, 1), "spine_symbol"), nullptr);
    // The bomb's skeleton is its own.
    EXPECT_NE(skeleton(sprite_at(panel, 0, 2), "spine_symbol"), nullptr);
    int lines = 0;
    for (const std::string& line : log.lines()) lines += line.find("no piece skeleton") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(CellSpritesTest, PicturesAndWhenNoSpriteIsMade) {
    struct Case {
        const char* name;
        CandyCell cell;
        bool stone_goal;
        const char* frame;  // "" = no sprite
    };
    CandyCell unknown_stone = stone(STONE_PLAIN, 1);
    unknown_stone.stone_type = 99;
    const Case cases[] = {
        {"plain stone without a goal", stone(STONE_PLAIN, 1), false, "stone1_none.png"},
        {"plain stone with a goal", stone(STONE_PLAIN, 1), true, "stone1.png"},
        {"second layer", stone(STONE_PLAIN, 2), false, "stone2.png"},
        {"coloured stone", stone(STONE_PLAIN, 2).stone_color(3), false, "stone_color3_2.png"},
        {"egg", piece(4).tool(TOOL_EGG), false, "egg4.png"},
        {"bottle", bottle(1, 2), false, "bottle2.png"},
        {"chocolate", chocolate(1), false, "batch_back_128.png"},
        {"an unknown stone", unknown_stone, false, ""},
        {"a colour piece with tool 3", piece(1).tool(TOOL_3), false, ""},
        {"empty", empty_cell(), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({"11"});
        cell(0, 0) = c.cell;
        // The goal changes the picture of a one-layer plain stone: with a goal of 3 it is
        // stone1.png, with 0 it is stone1_none.png. It has to be set before build, which picks the
        // pictures.
        manager.target->il_target_stone_0 = c.stone_goal ? 3 : 0;
        PanelGame& panel = build();
        const SpriteCandy* s = sprite_at(panel, 0, 0);
        // A missing sprite is turned into "" so that both outcomes go through one comparison.
        // str_picture is the recorded name; frame_name below is what the node really shows.
        EXPECT_EQ(s != nullptr ? s->str_picture : "", c.frame);
        if (s != nullptr) {
            EXPECT_EQ(s->frame_name(), c.frame);
            EXPECT_EQ(s->parent(), panel.layer_symbol_clip);
            EXPECT_EQ(s->position(), (plat::Pt{0.5f * panel.cell_width, 0.5f * panel.cell_height}));
            EXPECT_EQ(s->scale(), panel.piece_scale_x);
        }
    }
}

TEST_F(CellSpritesTest, NewContentsWaitForTheDelayButATimerBomb) {
    start({"111"});
    PanelGame& panel = build();
    cell(0, 0) = piece(2);
    cell(0, 1) = piece(1).tool(TOOL_TIMER_BOMB).timer(3);
    cell(0, 2) = piece(0).lock(1);
    // The records changed after build, so each redraw brings new contents under a delay of 0.4 s.
    // The timer bomb is exempt from the wait; the lock overlay of the third cell is not.
    for (int c = 0; c < 3; ++c) redraw(panel, 0, c, 0.4f);
    EXPECT_FALSE(sprite_at(panel, 0, 0)->visible());
    EXPECT_TRUE(sprite_at(panel, 0, 1)->visible());
    EXPECT_FALSE(panel.lock_sprites[0][2]->visible());
    EXPECT_NEAR(until([&] { return sprite_at(panel, 0, 0)->visible(); }), 0.4, 0.0015);
    EXPECT_TRUE(panel.lock_sprites[0][2]->visible());
}

TEST_F(CellSpritesTest, LayersLeaveAfterTheDelayAndComeBackOnTheirZOrders) {
    start({"111", "111"});
    cell(1, 2) = piece(1).jelly(1).lock(2).oil(1);
    cell(1, 1) = piece(2).jelly(1);
    PanelGame& panel = build();
    // Row 1 and column 2 give 106; lock and oil share 107, just above it. Jelly lies on another
    // layer, at z order -2, and follows no such sum.
    const int z = 100 * 1 + 3 * 2;
    EXPECT_EQ(panel.jelly_sprites[1][2]->parent(), panel.layer_effect_top);
    EXPECT_EQ(panel.jelly_sprites[1][2]->local_z_order(), -2);
    EXPECT_EQ(panel.jelly_sprites[1][2]->frame_name(), "jelly1.png");
    EXPECT_EQ(panel.lock_sprites[1][2]->local_z_order(), z + 1);
    EXPECT_EQ(panel.oil_sprites[1][2]->local_z_order(), z + 1);
    EXPECT_EQ(panel.lock_sprites[1][2]->frame_name(), "lock2.png");
    run(0.1);

    // Jelly gone: after d + 0.2; jelly kept: the old one at once. Oil gone, lock down a layer:
    // the old ones at z 3 and 4 for d + 0.1.
    plat::Handle<plat::Sprite> gone_jelly(panel.jelly_sprites[1][2]);
    plat::Handle<plat::Sprite> kept_jelly(panel.jelly_sprites[1][1]);
    plat::Handle<plat::Sprite> old_oil(panel.oil_sprites[1][2]);
    plat::Handle<plat::Sprite> old_lock(panel.lock_sprites[1][2]);
    // The new record drops jelly and oil and takes the lock from 2 to 1, while cell (1, 1) is
    // redrawn unchanged to show that a jelly that stays gets a new sprite too.
    cell(1, 2) = piece(1).lock(1);
    redraw(panel, 1, 2, 0.4f);
    redraw(panel, 1, 1, 0.4f);
    // The slots are cleared or refilled in the redraw itself, while sprites that left them may
    // still be on their layer; only the handles can follow those.
    EXPECT_EQ(panel.jelly_sprites[1][2], nullptr);
    EXPECT_EQ(kept_jelly->parent(), nullptr);
    EXPECT_NE(panel.jelly_sprites[1][1], kept_jelly.get());
    EXPECT_EQ(old_oil->local_z_order(), 3);
    EXPECT_EQ(old_lock->local_z_order(), 4);
    EXPECT_EQ(panel.oil_sprites[1][2], nullptr);
    EXPECT_EQ(panel.lock_sprites[1][2]->frame_name(), "lock1.png");
    EXPECT_EQ(panel.lock_sprites[1][2]->local_z_order(), z + 1);
    EXPECT_NEAR(until([&] { return old_oil->parent() == nullptr; }), 0.5, 0.0015);
    EXPECT_EQ(old_lock->parent(), nullptr);
    // This wait goes on from the moment reached above: 0.5 s have passed and the jelly leaves at
    // 0.4 + 0.2 = 0.6 s, so 0.1 s is left.
    EXPECT_NEAR(until([&] { return gone_jelly->parent() == nullptr; }), 0.1, 0.0015);
    run(2);
    EXPECT_EQ(view_breach(panel), "");
}

TEST_F(CellSpritesTest, WindSitsOverThePiecesAndSpinsAtState2) {
    start({"11"});
    cell(0, 0) = empty_cell().wind(2);
    cell(0, 1) = empty_cell().wind(1);
    PanelGame& panel = build();
    EXPECT_EQ(panel.wind_sprites[0][0]->frame_name(), "wind_broken.png");
    EXPECT_EQ(panel.wind_sprites[0][0]->local_z_order(), 10003);
    EXPECT_EQ(panel.wind_spin_sprites[0][0]->frame_name(), "wind.png");
    EXPECT_EQ(panel.wind_spin_sprites[0][0]->local_z_order(), 10004);
    EXPECT_EQ(node_line(*panel.wind_spin_sprites[0][0]).substr(node_line(*panel.wind_spin_sprites[0][0]).find('[')),
              "[forever rotate_by 360 in 1s]");
    EXPECT_NE(panel.wind_sprites[0][1], nullptr);
    EXPECT_EQ(panel.wind_spin_sprites[0][1], nullptr);
    plat::Handle<plat::Sprite> spin(panel.wind_spin_sprites[0][0]);
    cell(0, 0).wind_state = 0;
    // The wind is refreshed without a full cell redraw. State 0 must take away both sprites, the
    // spinning one straight from its parent.
    panel.of_reset_wind_single(0, 0);
    EXPECT_EQ(spin->parent(), nullptr);
    EXPECT_EQ(panel.wind_sprites[0][0], nullptr);
}

TEST_F(CellSpritesTest, AMissingFrameMakesNoPieceSprite) {
    start({"11"});
    cell(0, 0) = piece(3);
    cell(0, 1) = piece(0);
    // The frame leaves the shared cache before build asks for it; the assert makes sure that it
    // was there, or the test would prove nothing. allow_missing tells the harness to expect the
    // miss.
    ASSERT_TRUE(plat::SpriteFrameCache::shared().remove("f3.png"));
    headless.allow_missing("f3.png");
    LogCapture log;
    PanelGame& panel = build();
    EXPECT_EQ(sprite_at(panel, 0, 0), nullptr);
    EXPECT_NE(sprite_at(panel, 0, 1), nullptr);
    int lines = 0;
    for (const std::string& line : log.lines()) lines += line.find("cell 0,0") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.contains("cell 0,0 shows no piece: frame \"f3.png\" is missing"));
    run(2);
    EXPECT_EQ(view_breach(panel), "");
}

TEST_F(CellSpritesTest, AChocolateCellBuildsThroughTheEffectPlayer) {
    start({"11"});
    cell(0, 0) = chocolate(2);
    plat::Trace::set_on(true);
    PanelGame& panel = build();
    EXPECT_EQ(sprite_at(panel, 0, 0)->str_picture, "batch_back_128.png");
    EXPECT_NE(plat::Trace::text().find("of_play_chocolate_create(2)"), std::string::npos);
    plat::Trace::set_on(false);
}

TEST_F(CellSpritesTest, RedrawsOffTheBoardOrOfUnplayableCellsDoNothing) {
    start({"10"});
    PanelGame& panel = build();
    const std::size_t children = panel.layer_symbol_clip->children().size();
    // The "0" in the map makes (0, 1) unplayable; the other three points lie below the board, past
    // its right edge and above its single row.
    for (const CellPoint p : {CellPoint{0, 1}, CellPoint{-1, 0}, CellPoint{0, 2}, CellPoint{1, 0}}) {
        redraw(panel, p.row, p.col, -1);
    }
    EXPECT_EQ(panel.layer_symbol_clip->children().size(), children);
    // A negative delay is taken as 0 and stored back.
    panel.redraw_delay = -1;
    panel.of_init_symbol_single(0, 0);
    EXPECT_EQ(panel.redraw_delay, 0);
}

// Seeded random edits of cells, each normalised and redrawn with a delay of 0 or 0.4 s: the
// view's invariant holds 2 s after each round.
TEST_F(CellSpritesTest, TheViewInvariantHoldsAfterRandomEdits) {
    start({"11111", "11111", "11111", "11111", "11111"});
    PanelGame& panel = build();
    // Bottle colours are drawn from -1 to 5, and -1 leads to this frame name, so the miss is
    // expected.
    headless.allow_missing("bottle-1.png");
    std::srand(20);
    const int stone_types[] = {0, 1, 10, 11, 12, 13, 20, 21, 22, 23, 50, 60, 70, 90, 100};
    const int move_types[] = {0, 1, 3, 4};
    // The fixed seed repeats the same edits from run to run with the same library. Both ends of
    // the range are included, so pick(0, 14) reaches all 15 stone types.
    auto pick = [](int low, int high) { return low + std::rand() % (high - low + 1); };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        for (int edit = 0; edit < 15; ++edit) {
            const int r = pick(0, 4);
            const int c = pick(0, 4);
            CandyCell& e = cell(r, c);
            e.symbol = pick(-1, 13);
            e.stone_type = stone_types[pick(0, 14)];
            e.stone_level = pick(0, 6);
            e.move_stone_type = move_types[pick(0, 3)];
            e.move_stone_level = pick(0, 3);
            e.bottle_color = pick(-1, 5);
            e.chocolate_level = pick(0, 2);
            e.tool = pick(0, 12);
            e.bomb_timer = pick(0, 40);
            e.color2 = pick(-1, 7);
            e.jelly = pick(0, 1);
            e.lock_level = pick(0, 2);
            e.oil_level = pick(0, 2);
            e.coin_level = pick(0, 2);
            e.wind_state = pick(0, 2);
            e.collect_type = pick(0, 9);
            e.ib_activated = pick(0, 1) == 1;
            // The fields are drawn independently and can contradict one another, so the record is
            // normalised once all are set and before the redraw reads it.
            e.of_format();
            panel.ib_color2_animate = pick(0, 3) == 0;
            // No time passes within a round, so a cell picked twice is redrawn while its earlier
            // sprites may still be leaving.
            redraw(panel, r, c, pick(0, 1) * 0.4f);
            panel.ib_color2_animate = false;
        }
        run(2);
        // An assert, so the test ends at the first bad round, before more edits pile on top of it;
        // the trace names the round.
        ASSERT_EQ(view_breach(panel), "");
    }
}
}  // namespace
