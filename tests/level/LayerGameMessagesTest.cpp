// The level scene's screen-wide messages: the praise word and its throttle, the bonus-time
// banner, the celebration's skeletons, the two words and the fireworks, on a hand-run clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/PUI.h"
#include "level/LayerGame.h"
#include "platform/Audio.h"
#include "platform/ParticleBatch.h"
#include "platform/ParticleSystem.h"
#include "platform/Skeleton.h"
#include "platform/SpriteFrameCache.h"
#include "play/PanelFixture.h"

namespace {

// Two clocks are at work in these tests. The pause between praise words follows the Java time,
// which a test sets through java_now, while animations, removals and delayed bursts follow
// headless.run_for. A test that needs both to pass has to move both. Each test gets its layer from
// level(), calls one of the message methods and then looks at the layer's children and the sounds
// played.
class LayerGameMessagesTest : public PanelTest {
protected:
    LayerGameMessagesTest() {
        // The answer reads the member at the time of the call, so a test moves the Java clock just
        // by changing java_now. The "J" in the signature is a 64-bit result, which is why the
        // field is an int64.
        java.define("of_get_current_time_seconds", "()J",
                    [this](const std::vector<plat::JavaArg>&) -> std::optional<plat::JavaValue> {
                        return plat::JavaValue(java_now);
                    });
    }
    LayerGame& level() {
        start({"111", "111", "111", "111"});
        build();
        // Past the sound throttle's start.
        headless.run_for(0.1);
        // Sounds made while the level was built are dropped, so the counts in a test start from
        // zero.
        plat::Audio::instance().clear_calls();
        return *layer;
    }
    // Children of the layer named `name`.
    int named(const std::string& name) const {
        // Looks at direct children only and counts them, so a message that was added twice shows
        // up as 2.
        int n = 0;
        for (const plat::Node* c : layer->children()) n += c->name() == name ? 1 : 0;
        return n;
    }
    static int sounds(const std::string& file) {
        int n = 0;
        for (const std::string& f : plat::Audio::instance().files_of("effect")) n += f == file ? 1 : 0;
        return n;
    }
    int praise_words() const {
        // The word is drawn at random from four, so the sum over all the variants is what tells
        // whether one was shown.
        int n = 0;
        for (int i = 1; i <= 4; ++i) n += named("effect_ui_word_combo_" + std::to_string(i));
        return n;
    }

    std::int64_t java_now = 1'700'000'000;
};

TEST_F(LayerGameMessagesTest, PraiseWordsAreTwoWholeSecondsApartAndNoneOnceWon) {
    LayerGame& game = level();
    std::srand(7);
    game.of_play_msg_rand();
    EXPECT_EQ(praise_words(), 1);
    EXPECT_EQ(sounds("music/sound_combo.mp3"), 1);
    // One second is too soon. No word is added and the stored time stays at the first word, so
    // refused calls do not push the next word further away.
    java_now += 1;
    game.of_play_msg_rand();
    EXPECT_EQ(praise_words(), 1);
    EXPECT_EQ(game.il_last_word_time, java_now - 1);
    java_now += 1;
    // Moves the other clock as well, since the sounds have a throttle of their own. The check then
    // counts sounds, because the first word may still be on the screen.
    headless.run_for(0.1);
    game.of_play_msg_rand();
    EXPECT_EQ(sounds("music/sound_combo.mp3"), 2);
    EXPECT_EQ(game.il_last_word_time, java_now);

    // Ten seconds are far past the pause, so only the won flag can be what holds the word back.
    java_now += 10;
    game.panel_game->ib_won = true;
    game.of_play_msg_rand();
    EXPECT_EQ(sounds("music/sound_combo.mp3"), 2);
    EXPECT_EQ(game.il_last_word_time, java_now - 10);
}

TEST_F(LayerGameMessagesTest, APraiseWordIsOneOfFourAtTheCentreAndTheWordsPlayOnce) {
    LayerGame& game = level();
    std::srand(3);
    // The same seed gives the same first number, so the test can tell which word will come. This
    // holds only while the choice of the word is the first use of rand in the method.
    const int expected = std::rand() % 4 + 1;
    std::srand(3);
    game.of_play_msg_rand();
    const plat::Node* word = game.child_named("effect_ui_word_combo_" + std::to_string(expected));
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->local_z_order(), 9);
    // The centre of a 480 by 800 screen.
    EXPECT_FLOAT_EQ(word->position().x, 240);
    EXPECT_FLOAT_EQ(word->position().y, 400);

    game.of_play_msg_no_match();
    game.of_play_msg_fail_no_way();
    ASSERT_EQ(named("effect_ui_word_noway"), 1);
    ASSERT_EQ(named("effect_ui_word_nomorematch"), 1);
    EXPECT_EQ(game.child_named("effect_ui_word_noway")->local_z_order(), 9);
    EXPECT_EQ(sounds("music/sound_shuffle.mp3"), 1);
    EXPECT_EQ(sounds("music/sound_msg_in.mp3"), 1);
    // Two seconds are enough for all three words to play through and remove themselves.
    headless.run_for(2);
    EXPECT_EQ(praise_words(), 0);
    EXPECT_EQ(named("effect_ui_word_noway"), 0);
    EXPECT_EQ(named("effect_ui_word_nomorematch"), 0);
}

TEST_F(LayerGameMessagesTest, BonusTimeShowsTapToContinueUnlessMovesAreNegative) {
    // Zero is the edge: the button still shows with no moves left, and only a negative count keeps
    // it hidden.
    for (const std::int64_t moves : {std::int64_t{3}, std::int64_t{0}, std::int64_t{-1}}) {
        SCOPED_TRACE(moves);
        LayerGame& game = level();
        plat::Node* button = PUI::of_find_by_name(&game, "button_tap_continue");
        ASSERT_NE(button, nullptr);
        // Hidden by hand first, so a visible button can only come from the call.
        button->set_visible(false);
        manager.il_moves_left = moves;
        game.of_play_msg_bonus_time();
        EXPECT_EQ(button->visible(), moves >= 0);
        ASSERT_EQ(named("effect_game_win_bonustime"), 1);
        EXPECT_EQ(game.child_named("effect_game_win_bonustime")->local_z_order(), 999);
        EXPECT_EQ(sounds("music/sound_bonus_time.mp3"), 1);
    }
}

TEST_F(LayerGameMessagesTest, TheCelebrationMakesEachAnimalOnceAndRestartsIt) {
    LayerGame& game = level();
    game.of_play_msg_win_complete();
    EXPECT_EQ(named("effect_game_win_complete"), 1);
    EXPECT_EQ(sounds("music/sound_win_complete.mp3"), 1);
    struct Animal {
        const char* name;
        float x_offset;
        float scale;
        int z;
    };
    for (const Animal& a : {Animal{"cat_full_length", -150, 0.16f, 1002}, Animal{"mouse_full_length", -80, 0.12f, 1000},
                            Animal{"rabbit_full_length", -160, 0.12f, 1001}}) {
        SCOPED_TRACE(a.name);
        auto* s = game.child_named(a.name)->as<plat::Skeleton>();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->local_z_order(), a.z);
        // The offset grows with the horizontal scale. At a scale of 1 the cat stands at 240 - 150
        // = 90.
        EXPECT_FLOAT_EQ(s->position().x, 240 + manager.scale_x * a.x_offset);
        EXPECT_FLOAT_EQ(s->position().y, 800 * 0.75f);
        EXPECT_FLOAT_EQ(s->scale_x(), manager.scale_x * a.scale);
        EXPECT_FLOAT_EQ(s->anchor_point().y, 0);
        ASSERT_NE(s->current(), nullptr);
        EXPECT_EQ(s->current()->animation, "animation");
    }
    // Lets the animation move on, so that the return to time 0 after the second call can be seen.
    headless.run_for(0.5);
    const auto* cat = game.child_named("cat_full_length")->as<plat::Skeleton>();
    ASSERT_NE(cat->current(), nullptr);
    EXPECT_GT(cat->current()->time, 0);
    game.of_play_msg_win_complete();
    for (const char* name : {"cat_full_length", "mouse_full_length", "rabbit_full_length"}) EXPECT_EQ(named(name), 1);
    // The pointer from before the second call is still good, because the skeleton is used again
    // and not replaced.
    ASSERT_NE(cat->current(), nullptr);
    EXPECT_EQ(cat->current()->time, 0);
    EXPECT_FALSE(cat->current()->loop);
}

TEST_F(LayerGameMessagesTest, FireworksStartEverySixTenthsAtTheirColumnsWithSeededHeights) {
    LayerGame& game = level();
    plat::ParticleBatch* batch = game.particle_batch;
    ASSERT_NE(batch, nullptr);
    // A count of zero or less starts nothing, not even a first burst.
    game.of_play_yuanhua(0);
    game.of_play_yuanhua(-2);
    headless.run_for(0.1);
    EXPECT_TRUE(batch->children().empty());

    std::srand(11);
    const float height = 800 / manager.scale;
    std::vector<float> ys;
    for (int i = 0; i < 5; ++i) {
        // Even bursts have a fixed height and draw no number. Odd ones lie between 0.66 and just
        // under 0.96 of the height, so five bursts use two numbers. An extra draw in the method
        // would shift the heights expected here.
        ys.push_back(i % 2 == 0 ? height * 0.7f : height * (0.66f + 0.3f * static_cast<float>(std::rand() % 10000) / 10000.0f));
    }
    // Seeded again, so the method draws the same numbers as the loop above.
    std::srand(11);
    game.of_play_yuanhua(5);
    // Four columns, 120 apart. The fifth burst starts again at the first.
    const float xs[] = {120, 240, 360, 480, 120};
    const plat::SpriteFrame* frame = plat::SpriteFrameCache::shared().find("particle_yuanhua.png");
    ASSERT_NE(frame, nullptr);
    // Each burst is the newest child of the batch (an early one may have finished already).
    const plat::Node* newest = nullptr;
    const auto back = [batch]() -> const plat::Node* {
        return batch->children().empty() ? nullptr : batch->children().back();
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            // 0.5 s after the last check no new burst may be there, and 0.1 s later it must be.
            // The checks for the second burst fall at 0.55 and 0.65 s, around 0.6 s.
            headless.run_for(0.5);
            EXPECT_EQ(back(), newest);
        }
        headless.run_for(i == 0 ? 0.05 : 0.1);
        ASSERT_NE(back(), newest);
        newest = back();
        auto* p = batch->children().back()->as<plat::ParticleSystem>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->file(), "particle/particle_yuanhua_exp" + std::to_string(i % 2) + ".plist");
        EXPECT_FLOAT_EQ(p->position().x, xs[i]);
        EXPECT_FLOAT_EQ(p->position().y, ys[static_cast<std::size_t>(i)]);
        EXPECT_FLOAT_EQ(p->scale_x(), 2);
        EXPECT_TRUE(p->auto_remove());
        // A batch draws all its children with one texture, so each burst has to use the batch's
        // own and pick its picture by the rectangle.
        EXPECT_EQ(p->texture(), batch->texture());
        EXPECT_EQ(p->texture_rect(), frame->rect);
    }
    // By now the last burst is over too, and each has taken itself out of the batch.
    headless.run_for(5);
    EXPECT_TRUE(batch->children().empty());
}

}  // namespace
