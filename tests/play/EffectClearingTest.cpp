// Break effects of cleared cells, the small board effects, what stays on the board after every
// effect has run, and the assets the effect player names.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EffectFixture.h"
#include "board/CandyTarget.h"
#include "board/ToolNeeding.h"
#include "platform/Actions.h"
#include "platform/ClippingNode.h"
#include "platform/Director.h"
#include "platform/Handle.h"
#include "platform/Layout.h"
#include "platform/Timeline.h"

namespace {
using plat::Handle;
using plat::Node;

// These helpers spell a burst the way bursts() reports it: particle file, frame and particle
// total, parted by spaces. A change to any of the three, the total of 36 included, fails the rows
// below.
std::string debris(const std::string& frame, int total = 36) {
    return "particle_clear/particle_zhangaiwu_01.plist " + frame + " " + std::to_string(total);
}
std::string debris2(const std::string& frame) { return "particle_clear/particle_zhangaiwu_02.plist " + frame + " 36"; }
std::string piece(int colour) {
    return "particle_clear/particle_symbol.plist particle_f" + std::to_string(colour) + ".png 36";
}
const char* const jelly = "particle_clear/particle_jelly_paopao_exp.plist particle_jelly_paopao_exp.png 36";

// The default colour of -1 gives an uncoloured stone, whose debris is named by level; with a
// colour set, as in the rows for 3 and 9, the colour decides the frames.
CandyCell stone(int type, int level, int colour = -1) {
    CandyCell c;
    c.symbol = SYMBOL_STONE;
    c.stone_type = type;
    c.stone_level = level;
    c.stone_color = colour;
    return c;
}
CandyCell colour_piece(int colour, int tool = TOOL_NONE) {
    CandyCell c;
    c.symbol = colour;
    c.tool = tool;
    return c;
}
CandyCell emptied() {
    CandyCell c;
    c.symbol = SYMBOL_EMPTY;
    return c;
}

class EffectClearingTest : public EffectTest {
protected:
    // Goals the rows set; all back to 0 before each row.
    void reset_goals() {
        CandyTarget& t = *manager.target;
        // Only the counters listed here are reset. A row that sets a goal outside the list would
        // carry it into the rows after it, so a new goal field has to be added here too.
        for (auto* f : {&t.il_target_lock, &t.il_real_lock, &t.il_target_oil, &t.il_target_movestone,
                        &t.il_target_chocolate, &t.il_target_stone_0, &t.il_target_stone_1, &t.il_target_stone_10,
                        &t.il_target_firefly, &t.il_real_firefly}) {
            *f = 0;
        }
    }
    // Clears what the last row left and moves the clock past the sound gate.
    void fresh() {
        panel().particle_batch->remove_all_children();
        panel().layer_effect_top->remove_all_children();
        // All rows share one board and one clock. Without this step a sound heard in one row could
        // be held back in the next, and the expected list would come up short.
        plat::Clock::instance().set_now(plat::Clock::instance().now() + 1);
        plat::Audio::instance().clear_calls();
        reset_goals();
    }
};

TEST_F(EffectClearingTest, BreakEffectsPlayWhatTheChangeShows) {
    board({"11111", "11111", "11111", "11111", "11111"});
    put_sprites();
    const std::string stone_sound = "music/sound_clear_stone.mp3";
    // setup receives default before and after records, b and a, with the clear record and the
    // goals, and changes just what its case needs. bursts, layer and sounds are compared as
    // ordered lists, so the order of play is part of the expectation.
    struct Row {
        const char* name;
        std::function<void(CandyCell& b, CandyCell& a, CandyCellClear& clear, CandyTarget& goals)> setup;
        std::vector<std::string> bursts;
        std::vector<std::string> layer;
        std::vector<std::string> sounds;
    };
    // As a rule each level lost gives one burst named after that level, highest first: 5 to 2
    // breaks 5, 4 and 3. A coloured stone names its frames by colour instead, and for colour 9 no
    // burst is expected, just the sound. Levels below 0 count as nothing lost, so -1 to -3 plays
    // the stone sound without debris.
    const Row rows[] = {
        {"jelly 1 to 0", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b.jelly = 1; b.symbol = a.symbol = 9; b.stone_level = a.stone_level = 1; },
         {jelly}, {}, {"music/sound_clear_jelly.mp3"}},
        {"lock 2 to 0, no lock goal",
         [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b.lock_level = 2; b.symbol = a.symbol = 1; },
         {debris("particle_lock2.png"), debris("particle_lock1.png"), debris("particle_lock1.png"),
          debris("particle_lock2.png")},
         {}, {"music/sound_clear_lock.mp3"}},
        {"lock 2 to 0, open lock goal",
         [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget& t) {
             b.lock_level = 2;
             b.symbol = a.symbol = 1;
             // With il_target_lock at 3 and il_real_lock at 0 the goal is open, and lock2 and
             // lock1 play once each; without a goal the row above has each of them twice.
             t.il_target_lock = 3;
         },
         {debris("particle_lock2.png"), debris("particle_lock1.png")}, {}, {"music/sound_clear_lock.mp3"}},
        {"oil 2 to 0", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b.oil_level = 2; b.symbol = a.symbol = 1; },
         {debris("particle_oil2.png"), debris("particle_oil1.png")}, {}, {"music/sound_clear_oil.mp3"}},
        {"moving stone 2 to 0",
         [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) {
             b.symbol = SYMBOL_MOVE_STONE;
             b.move_stone_level = 2;
             a = emptied();
         },
         {debris("particle_move_stone2.png"), debris("particle_move_stone1.png")}, {},
         {"music/sound_clear_move_stone.mp3"}},
        {"hard moving stone 5 to 2",
         [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) {
             b.symbol = a.symbol = SYMBOL_MOVE_STONE;
             b.move_stone_type = a.move_stone_type = MOVE_HARD;
             b.move_stone_level = 5;
             // Hard moving stones use the second debris file; their levels 5, 4 and 3 break while
             // 2 stays.
             a.move_stone_level = 2;
         },
         {debris2("particle_hard_move_stone5.png"), debris2("particle_hard_move_stone4.png"),
          debris2("particle_hard_move_stone3.png")},
         {}, {"music/sound_clear_move_stone.mp3"}},
        {"chocolate 2 to 0",
         [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) {
             b.symbol = SYMBOL_CHOCOLATE;
             // Both levels break with the frame of level 1; no frame of level 2 is asked for.
             b.chocolate_level = 2;
             a = emptied();
         },
         {debris("particle_chocolate1.png"), debris("particle_chocolate1.png")}, {},
         {"music/sound_clear_chocolate.mp3"}},
        {"plain stone 5 to 2", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b = stone(0, 5); a = stone(0, 2); },
         {debris("particle_stone5.png"), debris("particle_stone4.png"), debris("particle_stone3.png")}, {},
         {stone_sound}},
        {"plain stone 1 to 0 with a stone goal",
         [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget& t) {
             b = stone(0, 1);
             a = emptied();
             // With the goal set a second sound comes ahead of the usual one; the debris is still
             // one burst for the one level lost.
             t.il_target_stone_0 = 4;
         },
         {debris("particle_stone1.png")}, {}, {"music/sound_clear_stone1.mp3", stone_sound}},
        {"coloured stone 3, 3 to 0", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b = stone(0, 3, 3); a = emptied(); },
         {debris("particle_stone_color3.png"), debris("particle_stone_color_pub.png"),
          debris2("particle_stone_color3_leaf.png")},
         {}, {stone_sound}},
        {"stone of colour 9", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b = stone(0, 3, 9); a = emptied(); },
         {}, {}, {stone_sound}},
        {"oil stone with an oil-stone goal",
         [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget& t) {
             b = stone(STONE_OIL, 1);
             a = emptied();
             // With this goal set the break shows nothing and stays silent; the next row, without
             // the goal, has debris and a sound of its own.
             t.il_target_stone_1 = 1;
         },
         {}, {}, {}},
        {"oil stone", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b = stone(STONE_OIL, 1); a = emptied(); },
         {debris("particle_stone_oil.png")}, {}, {"music/sound_clear_stoneoil.mp3"}},
        {"pie 2 to 1", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b = stone(STONE_PIE_11, 2); a = stone(STONE_PIE_11, 1); },
         {debris("particle_stone3.png"), debris("particle_stone4.png")}, {}, {stone_sound}},
        {"pie slice at level 1", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b = stone(STONE_PIE_10, 1); a = emptied(); },
         {}, {"target_stone_10.png"}, {stone_sound}},
        {"2x2 block, last layer", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b = stone(STONE_BLOCK_21, 1); a = emptied(); },
         {}, {}, {stone_sound}},
        {"2x2 block 6 to 3", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b = stone(STONE_BLOCK_20, 6); a = stone(STONE_BLOCK_20, 3); },
         {debris("particle_stone5.png"), debris("particle_stone4.png"), debris("particle_stone3.png")}, {},
         {stone_sound}},
        {"firefly, no goal", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b = stone(STONE_FIREFLY, 1); a = emptied(); },
         {}, {"target_firefly_0.png", "node_firfly_box_throw"}, {"music/sound_firefly.mp3"}},
        {"firefly, goal open",
         [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget& t) {
             b = stone(STONE_FIREFLY, 1);
             a = emptied();
             // The firefly picture depends on the goal, il_real_firefly against il_target_firefly:
             // it shows with no goal and with 4 against 3, but neither with 1 against 3 nor with 3
             // against 3. The box throw appears in the two rows where the last layer goes, and the
             // sound plays in all four.
             t.il_target_firefly = 3;
             t.il_real_firefly = 1;
         },
         {}, {"node_firfly_box_throw"}, {"music/sound_firefly.mp3"}},
        {"firefly, goal met",
         [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget& t) {
             b = stone(STONE_FIREFLY, 2);
             a = stone(STONE_FIREFLY, 1);
             t.il_target_firefly = 3;
             t.il_real_firefly = 3;
         },
         {}, {}, {"music/sound_firefly.mp3"}},
        {"firefly, goal passed",
         [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget& t) {
             b = stone(STONE_FIREFLY, 2);
             a = stone(STONE_FIREFLY, 1);
             t.il_target_firefly = 3;
             t.il_real_firefly = 4;
         },
         {}, {"target_firefly_0.png"}, {"music/sound_firefly.mp3"}},
        {"mushroom 2 to 1", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b = stone(STONE_MUSHROOM, 2); a = stone(STONE_MUSHROOM, 1); },
         {debris2("particle_mushroom2.png")}, {}, {stone_sound}},
        {"hard stone 5 to 0", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b = stone(STONE_HARD, 5); a = emptied(); },
         {debris("particle_hardstone5.png"), debris("particle_hardstone4.png"), debris("particle_hardstone3.png"),
          debris("particle_hardstone2.png"), debris("particle_hardstone1.png")},
         {}, {stone_sound}},
        {"plain piece", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b = colour_piece(2); a = emptied(); },
         {piece(2)}, {}, {}},
        {"timer bomb piece", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b = colour_piece(1, TOOL_TIMER_BOMB); a = emptied(); },
         {piece(1)}, {}, {stone_sound}},
        {"line piece", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b = colour_piece(0, TOOL_LINE_COL); a = emptied(); },
         {}, {}, {}},
        {"same-colour piece",
         [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) {
             b = colour_piece(SYMBOL_COLORLESS, TOOL_SAME);
             // The effect is chosen by tool_color, as the symbol itself is colourless: 4 gives
             // effect_same_single_4.
             b.tool_color = 4;
             a = emptied();
         },
         {}, {"effect_same_single_4"}, {}},
        {"same-colour piece of a same + same pair",
         [](CandyCell& b, CandyCell& a, CandyCellClear& clear, CandyTarget&) {
             b = colour_piece(SYMBOL_COLORLESS, TOOL_SAME);
             b.tool_color = 4;
             a = emptied();
             // One REASON_SAME_SAME among the reasons is enough to suppress the effect, even next
             // to REASON_NORMAL.
             clear.reasons = {REASON_NORMAL, REASON_SAME_SAME};
         },
         {}, {}, {}},
        {"same-colour piece of colour 12",
         [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) {
             b = colour_piece(SYMBOL_COLORLESS, TOOL_SAME);
             // The effect_same_single movies checked in the asset test run from 0 to 7, so a
             // colour of 12 has none and the piece goes without any effect.
             b.tool_color = 12;
             a = emptied();
         },
         {}, {}, {}},
        {"goods", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b.symbol = SYMBOL_GOODS_13; a = emptied(); },
         {}, {}, {"music/sound_clear_fruit.mp3"}},
        {"no change", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b = a = stone(0, 3); }, {}, {}, {}},
        {"negative levels", [](CandyCell& b, CandyCell& a, CandyCellClear&, CandyTarget&) { b = stone(0, -1); a = stone(0, -3); b.lock_level = -1; a.lock_level = -2; },
         {}, {}, {stone_sound}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fresh();
        CandyCell before;
        CandyCell after;
        CandyCellClear clear;
        clear.reasons = {REASON_NORMAL};
        row.setup(before, after, clear, *manager.target);
        // The effect delay is left at its default, so everything plays inside the call and can be
        // compared without advancing time.
        effects().of_play_effect_clearing({2, 2, 0}, before, after, clear);
        EXPECT_EQ(bursts(panel().particle_batch), row.bursts);
        EXPECT_EQ(effect_layer(), row.layer);
        EXPECT_EQ(sounds(), row.sounds);
    }

    // A piece whose group makes a special in this pass plays no burst; a cell off the board
    // plays nothing.
    fresh();
    CandyCell b = colour_piece(0);
    CandyCell a = emptied();
    // The combine point alone silences the burst: the "plain piece" row has the same kind of
    // change and plays one. It is cleared before the second call, whose row 7 is past the board's
    // five rows.
    screen().combine_point[2][2] = {1, 1, 0};
    effects().of_play_effect_clearing({2, 2, 0}, b, a, CandyCellClear{});
    screen().combine_point[2][2] = {};
    effects().of_play_effect_clearing({7, 2, 0}, b, a, CandyCellClear{});
    EXPECT_TRUE(bursts(panel().particle_batch).empty());
}

TEST_F(EffectClearingTest, DelaysAndTheBigStoneShake) {
    board({"1111", "1111", "1111", "1111"});
    CandyCell b = colour_piece(3);
    CandyCell a = emptied();
    CandyCellClear clear;
    // Half of 0.0001 s counts as no delay and plays inside the call; 0.0001 s itself, used next,
    // is already deferred to a later tick.
    clear.effect_delay = 0.00005f;
    effects().of_play_effect_clearing({1, 1, 0}, b, a, clear);
    EXPECT_EQ(bursts(panel().particle_batch), std::vector<std::string>{piece(3)});
    fresh();
    clear.effect_delay = 0.0001f;
    effects().of_play_effect_clearing({1, 1, 0}, b, a, clear);
    b.symbol = 1;  // the effect works on the records of the call
    EXPECT_TRUE(bursts(panel().particle_batch).empty());
    advance(0.0001);
    EXPECT_EQ(bursts(panel().particle_batch), std::vector<std::string>{piece(3)});

    // A big stone's anchor hit: the tag-10000 action stops, the node goes back to the cell's
    // corner and shakes from there.
    fresh();
    CandyCell big = stone(STONE_BIG, 1);
    // Both records are still the big stone and only the hit points differ, 9 against 8, so this is
    // a hit and not a clearing.
    big.ib_bigstone_anchor = 1;
    big.bigstone_hp = 9;
    CandyCell hit = big;
    hit.bigstone_hp = 8;
    effects().of_play_effect_clearing({1, 2, 0}, big, hit, CandyCellClear{});
    EXPECT_EQ(sounds(), std::vector<std::string>{});  // no node: nothing
    Handle<Node> node = plat::make<Node>();
    panel().layer_symbol_clip->add_child(node.get());
    // The effect finds the node through this slot; with the slot empty the call above did nothing,
    // not even a sound.
    panel().bigstone_nodes[1][2] = node.get();
    node->set_position(5, 5);
    // This move would carry the node 100 units in 10 s under the same tag the shake uses; left
    // running, it would pull the node off its corner.
    node->run_action(plat::action::move_by(10, {100, 0}), 10000);
    effects().of_play_effect_clearing({1, 2, 0}, big, hit, CandyCellClear{});
    const float c = panel().cell_width;
    // The column gives x and the row gives y: cell (1, 2) has its corner at x = 2 cells, y = 1
    // cell. No time has passed, so the node was moved back from (5, 5) in the call itself.
    EXPECT_EQ(node->x(), 2 * c);
    EXPECT_EQ(node->y(), 1 * c);
    ASSERT_NE(node->action_by_tag(10000), nullptr);
    // A duration of 0.3 s proves that the action under this tag is the shake and no longer the
    // move of 10 s.
    EXPECT_EQ(node->action_by_tag(10000)->duration(), plat::Clock::to_micros(0.3));
    EXPECT_EQ(sounds(), std::vector<std::string>{"music/sound_clear_stone.mp3"});
    advance(0.31);
    EXPECT_NEAR(node->x(), 2 * c, 1e-3);
    EXPECT_NEAR(node->y(), 1 * c, 1e-3);
}

TEST_F(EffectClearingTest, SmallEffectsNeedACellOnTheBoardWithItsSprite) {
    board({"1111", "1111", "1111", "1111"});
    drop_sprites();
    EffectGame& fx = effects();
    // No sprite anywhere, or off the board: nothing.
    fx.of_play_movie_tool_create(1, 1);
    fx.of_play_movie_bomb_timer_exp(1, 1);
    fx.of_play_movie_tool_create(-1, 0);
    EXPECT_EQ(fx.of_play_touch_light_clipping(1, 1), nullptr);
    EXPECT_EQ(fx.of_play_touch_light_clipping(4, 0), nullptr);
    fx.of_play_chocolate_create(nullptr, 2);
    EXPECT_TRUE(effect_layer().empty());

    SpriteCandy* sprite = put_sprite(1, 1);
    const float c = panel().cell_width;
    const float s = panel().piece_scale_x;
    fx.of_play_movie_tool_create(1, 1);
    ASSERT_EQ(effect_layer(), std::vector<std::string>{"effect_guang_he"});
    const Node* glow = panel().layer_effect_top->children()[0];
    EXPECT_EQ(glow->local_z_order(), 9);
    EXPECT_NEAR(glow->x(), 1.5f * c, 1e-3);
    EXPECT_NEAR(glow->scale_x(), 0.5f * s, 1e-6);

    // A piece that cannot move gets no highlight; one that can gets its clipped light.
    cell(1, 1).lock_level = 1;
    EXPECT_EQ(fx.of_play_touch_light_clipping(1, 1), nullptr);
    cell(1, 1).lock_level = 0;
    plat::ClippingNode* light = fx.of_play_touch_light_clipping(1, 1);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->parent(), panel().layer_effect_top);
    // The clipped light takes over the sprite's scale, position and size so that the stencil lies
    // over the piece; where the stencil's alpha does not exceed 0.6, the light is cut off.
    EXPECT_EQ(light->scale_x(), sprite->scale_x());
    EXPECT_EQ(light->position(), sprite->position());
    EXPECT_EQ(light->content_size(), sprite->content_size());
    EXPECT_FLOAT_EQ(light->alpha_threshold(), 0.6f);
    EXPECT_EQ(light->stencil()->as<plat::Sprite>()->frame_name(), "wheel.png");
    ASSERT_EQ(light->children().size(), 1u);
    EXPECT_EQ(light->children()[0]->as<plat::Sprite>()->file(), "pic/white_rect_light.png");
    EXPECT_EQ(light->running_action_count(), 0u);
    // The light does not end by itself; whoever asked for it takes it off the layer, as here.
    light->remove_from_parent();

    // The explosion point: 18 units below the sprite's middle in its own space, whatever the
    // board's own placement.
    panel().board_node->set_position(123, 456);
    panel().board_node->set_scale(0.7f);
    panel().layer_effect_top->remove_all_children();
    fx.of_play_movie_bomb_timer_exp(1, 1);
    ASSERT_EQ(effect_layer(), (std::vector<std::string>{"effect_bomb_timer_exp.png", "effect_guang_time_bomb"}));
    for (const Node* n : panel().layer_effect_top->children()) {
        EXPECT_NEAR(n->x(), 1.5f * c, 1e-3);
        EXPECT_NEAR(n->y(), 1.5f * c - 18 * s, 1e-3);
    }
    // The handle lets the flash be checked after it has gone: it has grown past 1.5 by 0.05 s, and
    // by 0.35 s it has left the layer with its scale back at 1.
    Handle<Node> flash(panel().layer_effect_top->children()[0]);
    advance(0.05);
    EXPECT_GT(flash->scale_x(), 1.5f);
    advance(0.3);
    EXPECT_EQ(flash->parent(), nullptr);
    EXPECT_EQ(flash->scale_x(), 1);
    // Off the board: at the cell's centre.
    panel().layer_effect_top->remove_all_children();
    // Unlike the tool glow, which does nothing off the board, this effect falls back to a centre
    // computed from row and column: row -1 gives y = (-1 + 0.5) * c.
    fx.of_play_movie_bomb_timer_exp(-1, 0);
    ASSERT_EQ(effect_layer().size(), 2u);
    EXPECT_NEAR(panel().layer_effect_top->children()[0]->y(), -0.5f * c, 1e-3);

    // Coins: none, two, at most ten; one sound a call.
    panel().layer_effect_top->remove_all_children();
    for (int count : {0, 2, 25, -4}) {
        SCOPED_TRACE(count);
        plat::Clock::instance().set_now(plat::Clock::instance().now() + 1);
        plat::Audio::instance().clear_calls();
        // The first argument picks the picture, coin2 or coin1; the count is held between 0 and
        // 10, so 25 gives 10 coins and -4 none. The sound plays even when there is no coin.
        fx.of_play_add_coin(count == 2 ? 2 : 1, 2, 3, count);
        const std::size_t n = count == 25 ? 10 : count == 2 ? 2 : 0;
        EXPECT_EQ(effect_layer(), std::vector<std::string>(n, count == 2 ? "coin2.png" : "coin1.png"));
        EXPECT_EQ(sounds(), std::vector<std::string>{"music/sound_coin.mp3"});
        advance(0.51);
        EXPECT_TRUE(effect_layer().empty());
    }

    // The chocolate overlay sits in the sprite's middle and stays after its timeline.
    fx.of_play_chocolate_create(sprite, 2);
    ASSERT_EQ(shown(sprite), std::vector<std::string>{"virus2"});
    EXPECT_EQ(sprite->children()[0]->position(), (plat::Pt{64, 64}));
    advance(3);
    ASSERT_EQ(shown(sprite), std::vector<std::string>{"virus2"});
    // A second call adds an overlay and leaves the first, so the list holds both in the order they
    // were made.
    fx.of_play_chocolate_create(sprite, 1);
    EXPECT_EQ(shown(sprite), (std::vector<std::string>{"virus2", "virus1"}));
}

TEST_F(EffectClearingTest, OnlyHandedOverNodesOutliveTheEffects) {
    board({"11111", "11111", "11111", "11111", "11111"});
    put_sprites();
    EffectGame& fx = effects();
    ToolNeeding line(DOING_LINE_ROW);
    line.point = {2, 2, 0};
    fx.of_play_tool_needing(line);
    ToolNeeding bomb(DOING_BOMB);
    bomb.point = {1, 1, 0};
    fx.of_play_tool_needing(bomb);
    ToolNeeding same(DOING_SAME_BOMB);
    same.point = {0, 0, 0};
    same.same_color = cell(4, 4).symbol;
    same.same_aims = {{4, 4, 0}};
    fx.of_play_tool_needing(same);
    ToolNeeding fish(DOING_FISH);
    fish.point = {3, 3, 0};
    fish.fish_points = {{0, 4, 0}};
    // Fish have to exist before they are sent off: this call makes the sprites, the next one plays
    // them. waiting gets the first call alone, so its two fish stay on the layer.
    fx.of_create_fish_active(fish);
    fx.of_play_tool_needing(fish);
    ToolNeeding waiting(DOING_FISH_LINE);
    waiting.point = {3, 1, 0};
    waiting.fish_points = {{0, 4, 0}, {1, 4, 0}};
    fx.of_create_fish_active(waiting);
    Handle<Node> wheel(fx.of_create_wheel_active({2, 4, 0}));
    Handle<Node> light(fx.of_play_touch_light_clipping(3, 3));
    CandyCell fly = stone(STONE_FIREFLY, 1);
    CandyCell gone = emptied();
    CandyCellClear later;
    // The firefly starts at 0.4 s, so it is still pending at the check at 0.2 s and has to clean
    // up after itself later all the same.
    later.effect_delay = 0.4f;
    fx.of_play_effect_clearing({1, 3, 0}, fly, gone, later);
    CandyCell pie = stone(STONE_PIE_12, 1);
    fx.of_play_effect_clearing({1, 4, 0}, pie, gone, CandyCellClear{});
    fx.of_play_add_coin(1, 0, 0, 5);
    fx.of_play_movie_bomb_timer_exp(4, 0);
    fx.of_play_movie_tool_create(4, 1);
    fx.of_play_chocolate_create(panel().candy_sprites[0][1], 1);
    advance(0.2);
    EXPECT_GT(panel().layer_effect_top->children().size(), 8u);
    for (int i = 0; i < 60; ++i) advance(0.1);
    std::vector<const Node*> left(panel().layer_effect_top->children().begin(),
                                  panel().layer_effect_top->children().end());
    // Four nodes were handed to the caller: the two fish of waiting, the wheel and the light. Both
    // lists are sorted by address since the order on the layer does not matter; equality then
    // fails on a leftover as well as on a kept node that vanished.
    std::vector<const Node*> kept = {waiting.fish_sprites[0], waiting.fish_sprites[1], wheel.get(), light.get()};
    std::sort(left.begin(), left.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
    EXPECT_TRUE(panel().particle_batch->children().empty());
    EXPECT_TRUE(panel().particle_batch_top->children().empty());
    // The chocolate overlay is a child of the piece and not of the effect layer, so it needs a
    // check of its own.
    EXPECT_EQ(shown(panel().candy_sprites[0][1]), std::vector<std::string>{"virus1"});
}

TEST_F(EffectClearingTest, DelayedEffectsStopWithTheBoardRoot) {
    board({"11111", "11111", "11111", "11111", "11111"});
    put_sprites();
    EffectGame& fx = effects();
    CandyCell b = colour_piece(1);
    CandyCell a = emptied();
    CandyCellClear clear;
    // The burst waits 0.3 s, so it is still pending when the root goes.
    clear.effect_delay = 0.3f;
    fx.of_play_effect_clearing({2, 2, 0}, b, a, clear);
    ToolNeeding line(DOING_LINE_COL);
    line.point = {2, 2, 0};
    fx.of_play_tool_needing(line);
    ToolNeeding same(DOING_SAME);
    same.point = {0, 0, 0};
    same.same_color = cell(4, 4).symbol;
    same.same_aims = {{4, 4, 0}, {3, 4, 0}};
    fx.of_play_tool_needing(same);
    // Sounds from the starts are dropped here, so whatever is heard later would come from a
    // pending step that should have stopped.
    plat::Audio::instance().clear_calls();
    const std::vector<std::string> started = effect_layer();
    // The handle keeps the root alive while it is off the scene, so the panel's layers can still
    // be read after the wait.
    Handle<Node> root(panel().board_node.get());
    root->remove_from_parent(true);
    headless.run_for(2);
    EXPECT_TRUE(panel().particle_batch->children().empty());
    EXPECT_TRUE(panel().particle_batch_top->children().empty());
    // The same list after 2 s means that nothing new started, and also that nodes already there
    // were not taken away: their own endings stopped too.
    EXPECT_EQ(effect_layer(), started);
    EXPECT_TRUE(sounds().empty());
    // The scene and its panel go; nothing that was pending runs afterwards.
    headless.director().run(plat::make<plat::Scene>());
    headless.run_for(2);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(EffectClearingTest, EveryAssetThePlayerNamesResolves) {
    board({"111", "111", "111"});
    std::vector<std::string> frames = {"row_tool.png",          "col_tool.png",         "movie_line0.png",
                                       "effect_white_128.png",  "effect_white_128_head.png", "bird1.png",
                                       "wheel.png",             "target_stone_10.png",  "effect_bomb_timer_exp.png",
                                       "coin1.png",             "coin2.png"};
    for (int i = 0; i < 4; ++i) frames.push_back("bird_" + std::to_string(i) + ".png");
    for (int i = 0; i < 3; ++i) frames.push_back("target_firefly_" + std::to_string(i) + ".png");
    for (const std::string& f : effect_particle_frames()) frames.push_back(f);
    for (const std::string& f : frames) {
        EXPECT_NE(plat::SpriteFrameCache::shared().find(f), nullptr) << f;
    }
    std::vector<std::string> movies = {"vekt_effect_csb/effect_combo_bomb.csb",
                                       "vekt_effect_csb/effect_same_fly.csb",
                                       "vekt_effect_csb/effect_same_single_end.csb",
                                       "vekt_effect_csb/effect_guang_he.csb",
                                       "vekt_effect_csb/effect_guang_time_bomb.csb",
                                       "vekt_ui_csb/symbol/node_firfly_box_throw.csb",
                                       "vekt_ui_csb/ui_virus/virus1.csb",
                                       "vekt_ui_csb/ui_virus/virus2.csb"};
    for (int c = 0; c < 8; ++c) movies.push_back("vekt_effect_csb/effect_same_single_" + std::to_string(c) + ".csb");
    for (const std::string& m : movies) {
        const plat::layout::Description* d = plat::layout::parsed(m);
        ASSERT_NE(d, nullptr) << m;
        // A last frame of 0 would leave the movie no length to play; the assert before it keeps d
        // from being read when null.
        EXPECT_GT(d->last_frame, 0) << m;
        // Its pictures resolve too.
        Handle<Node> tree(plat::layout::load(m));
        for (const Node* n : tree->children()) {
            if (const auto* s = n->as<plat::Sprite>()) {
                // A sprite whose picture is missing is made as a placeholder, so loading the tree
                // alone would not reveal it.
                EXPECT_FALSE(s->placeholder()) << m;
            }
        }
    }
    for (const char* p : {"particle_clear/particle_line_01.plist", "particle_clear/particle_jelly_paopao_exp.plist",
                          "particle_clear/particle_zhangaiwu_01.plist", "particle_clear/particle_zhangaiwu_02.plist",
                          "particle_clear/particle_symbol.plist", "particle_clear/par_fish_clear.plist"}) {
        Handle<plat::ParticleSystem> system(plat::ParticleSystem::create(p));
        // The bursts in these tests expect 36 particles, so each file must allow at least that
        // many; the line effect's file is held to 64 below.
        EXPECT_GE(system->total_particles(), 36) << p;
        EXPECT_GE(system->settings().duration, 0) << p;
    }
    EXPECT_GE(Handle<plat::ParticleSystem>(plat::ParticleSystem::create("particle_clear/particle_line_01.plist"))
                  ->total_particles(),
              64);
    // This has to come before the burst below, which puts a missing name on the list on purpose.
    EXPECT_TRUE(plat::Director::instance().missing_assets().empty());

    // A frame that is not loaded: the burst still plays over the whole atlas, and is listed.
    effects().of_play_particle_other(1, 1, "particle_none.png", 1);
    EXPECT_EQ(panel().particle_batch->children().size(), 1u);
    EXPECT_EQ(plat::Director::instance().missing_assets(), std::vector<std::string>{"particle_none.png"});
    headless.allow_missing("particle_none.png");
}
}  // namespace
