/*
 * Checks the free booster offer: the random pick of the booster, the close button, and the video
 * button when no video can be played.
 */
#include "dialogs/DialogFreeItem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "ShopFixture.h"

TEST(FreeBoosterOffer, OffersOneOfTheThreeByTheDraw) {
    const char* names[] = {"hammer", "same", "bomb"};
    std::set<std::string> seen;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        Shop t;
        std::srand(seed);
        // The test makes the draw first and then seeds again, so the dialog repeats it. This holds
        // only while the pick is the dialog's first call of rand() and nothing between the second
        // srand() and that pick draws a number.
        const std::string expected = names[std::rand() % 3];
        std::srand(seed);
        plat::Handle<DialogFreeItem> offer = t.open<DialogFreeItem>("in", 999);
        EXPECT_EQ(offer->str_magic_name, expected);
        EXPECT_EQ(offer->str_mode, "in");
        EXPECT_EQ(t.manager.str_tag, "in");
        for (const char* name : {"hammer", "same", "bomb", "beforelineline", "beforebombbomb", "beforesame"}) {
            EXPECT_EQ(t.node(offer.get(), std::string("sprite_magic_") + name)->visible(), expected == name) << name;
        }
        EXPECT_FALSE(t.node(offer.get(), "sp_magic_text")->visible());
        seen.insert(expected);
    }
    // Proves that the 30 seeds reached all three boosters, so no picture went untested.
    EXPECT_EQ(seen.size(), 3u);
}

TEST(FreeBoosterOffer, CloseSendsNothing) {
    Shop t;
    RecordingListener listener;
    plat::Handle<DialogFreeItem> offer = t.open<DialogFreeItem>("in", 999, &listener);
    t.tap(offer.get(), "button_close");
    EXPECT_TRUE(offer->is_closed());
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_EQ(t.sounds(), std::vector<std::string>{"music/sound_button_clicked.mp3"});
}

// The tap leaves its traces, the page name and a stored count of "1", but starts nothing: no
// event, no report, and the video state stays IDLE.
TEST(FreeBoosterOffer, WithoutAVideoOnlyTheClickAndTheCount) {
    Shop t;
    RecordingListener listener;
    plat::Handle<DialogFreeItem> offer = t.open<DialogFreeItem>("in", 999, &listener);
    t.tap(offer.get(), "button_goon");
    t.headless.run_for(0.5);
    EXPECT_EQ(t.sounds(), std::vector<std::string>{"music/sound_button_clicked.mp3"});
    EXPECT_EQ(PFJava::str_cur_page, "propsLevelFail");
    EXPECT_EQ(PF::read_string("vekt_tongji_n_count_video_gaming"), "1");
    EXPECT_TRUE(t.events("T0O").empty());
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_EQ(t.magic().il_video_state, VideoPlayState::IDLE);
}
