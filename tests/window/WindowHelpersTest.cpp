/*
 * Checks the window program's small helpers, each a calculation that needs no open window: mapping
 * points and keys, counting ticks per frame, caching text, replacing bad bytes, and parsing
 * options and scripts. The tests are independent of each other. Most run a table of inputs against
 * expected results, with the limits and the refused inputs next to the ordinary ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "HostKeys.h"
#include "Letterbox.h"
#include "LoopClamp.h"
#include "ShotSteps.h"
#include "TextCache.h"
#include "Utf8Text.h"
#include "WindowOptions.h"
#include "platform/KeyListener.h"

using plat::Pt;
using window::HostKey;
using window::Letterbox;
using window::LoopClamp;

namespace {

// The picture is scaled to fit, centred, and its y is flipped. At scale 1.5 the point (150, 450)
// becomes (100, 300) and then y 800 - 300 = 500. A window 1000 wide leaves 520 spare, 260 on each
// side, so x 360 becomes 100. A window 1000 high leaves bars of 100, so y 400 becomes 300 and then
// 500.
TEST(Letterbox, WindowPointsBecomeDesignPointsWithYUp) {
    struct Case {
        const char* what;
        plat::Extent window;
        Pt at;
        Pt design;
    };
    const Case cases[] = {
        {"scale 1, top-left", {480, 800}, {0, 0}, {0, 800}},
        {"scale 1, bottom-right", {480, 800}, {480, 800}, {480, 0}},
        {"scale 1", {480, 800}, {100, 300}, {100, 500}},
        {"scale 1.5", {720, 1200}, {150, 450}, {100, 500}},
        {"bars left and right", {1000, 800}, {360, 300}, {100, 500}},
        {"bars above and below", {480, 1000}, {100, 400}, {100, 500}},
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::fit(c.window, {480, 800});
        const auto p = box.to_design(c.at);
        ASSERT_TRUE(p.has_value()) << c.what;
        EXPECT_NEAR(p->x, c.design.x, 1e-3) << c.what;
        EXPECT_NEAR(p->y, c.design.y, 1e-3) << c.what;
    }
    // On a bar: outside the picture.
    EXPECT_FALSE(Letterbox::fit({1000, 800}, {480, 800}).to_design({100, 300}).has_value());
    // A window without area has no picture to hit, so even its corner gives no point.
    EXPECT_FALSE(Letterbox::fit({0, 0}, {480, 800}).to_design({0, 0}).has_value());
}

// Escape and the Android back key both arrive in the game as back. Host actions and unmapped keys
// carry game code 0.
TEST(HostKey, ReleasesMapToGameKeysOrHostActions) {
    using A = HostKey::Action;
    struct Case {
        std::int32_t code;
        A action;
        int game;
    };
    const Case cases[] = {
        {window::sdl_key::escape, A::game_key, plat::key::back},
        {window::sdl_key::android_back, A::game_key, plat::key::back},
        {window::sdl_key::backspace, A::game_key, plat::key::backspace},
        {window::sdl_key::f1, A::toggle_names, 0},
        {window::sdl_key::f12, A::screenshot, 0},
        {window::sdl_key::p, A::toggle_pause, 0},
        {'a', A::none, 0},
    };
    for (const Case& c : cases) {
        const HostKey k = HostKey::of_release(c.code);
        EXPECT_EQ(k.action, c.action) << c.code;
        EXPECT_EQ(k.game_code, c.game) << c.code;
    }
}

// Elapsed time is added to the carried remainder, and whole intervals become ticks. Two frames of
// 10 ms make 20 ms, which is one tick of 16.67 ms with 3.33 ms carried. A negative elapsed time
// gives no tick and carries nothing.
TEST(LoopClamp, WholeIntervalsUpToFourTicksAFrame) {
    const double interval = 1.0 / 60;
    struct Case {
        double elapsed, carried;
        int ticks;
        double left;
    };
    const Case cases[] = {
        {0.0167, 0, 1, 0.0167 - interval},
        {0.0334, 0, 2, 0.0334 - 2 * interval},
        {0.010, 0, 0, 0.010},
        {0.010, 0.010, 1, 0.020 - interval},
        {1.0, 0, 4, 0},  // a stall: four ticks, the rest dropped
        {-1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const LoopClamp step = LoopClamp::step(c.elapsed, c.carried, interval);
        EXPECT_EQ(step.ticks, c.ticks) << c.elapsed;
        EXPECT_NEAR(step.carried, c.left, 1e-9) << c.elapsed;
    }
    // Frames of 16.7 ms tick once each for a long run: the remainder never builds up a second tick
    // sooner than the real time allows.
    double carried = 0;
    int ticks = 0;
    for (int i = 0; i < 600; ++i) {
        const LoopClamp step = LoopClamp::step(0.0167, carried, interval);
        // Each frame is about 0.033 ms longer than the interval, so after some 500 frames the
        // surplus makes one extra tick. That is why 2 is allowed here.
        EXPECT_LE(step.ticks, 2);
        ticks += step.ticks;
        carried = step.carried;
    }
    // 600 * 0.0167 s is 10.02 s, or 601.2 intervals, so 601 ticks.
    EXPECT_EQ(ticks, static_cast<int>(600 * 0.0167 / interval));
}

// A thousand different timer texts pass through a cache of eight. "Level" is put in once and
// survives only because it is looked up every frame, while "0:0" is never asked for again and gets
// pushed out.
TEST(TextCache, StaysWithinItsBoundAndKeepsWhatIsUsed) {
    window::TextCache<std::string> cache(8);
    cache.put("Level", 20, "level texture");
    for (int frame = 0; frame < 1000; ++frame) {
        const std::string timer = "0:" + std::to_string(frame);
        if (cache.find(timer, 20) == nullptr) cache.put(timer, 20, timer);
        ASSERT_NE(cache.find("Level", 20), nullptr) << frame;  // drawn every frame too
        EXPECT_LE(cache.size(), 8u);
    }
    EXPECT_EQ(*cache.find("0:999", 20), "0:999");
    EXPECT_EQ(cache.find("0:999", 21), nullptr);  // size is part of the key
    EXPECT_EQ(cache.find("0:0", 20), nullptr);
}

// Each byte that does not belong to a valid sequence becomes its own question mark, so a sequence
// cut after two bytes gives two. Valid characters of two, three and four bytes pass unchanged, and
// so does a zero byte inside the text.
TEST(Utf8Text, BytesThatAreNotUtf8ShowAsQuestionMarks) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\xAC", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\xAC"},
        {"\xFF\xFE", "??"},
        {"a\x80z", "a?z"},
        {"\xC0\xAF", "??"},              // overlong
        {"\xED\xA0\x80", "???"},         // surrogate
        {"\xF4\x90\x80\x80", "????"},    // past U+10FFFF
        {"cut \xE2\x82", "cut ??"},
        {std::string("nul\0x", 5), std::string("nul\0x", 5)},
    };
    for (const Case& c : cases) EXPECT_EQ(window::utf8_or_question(c.in), c.out);
}
TEST(WindowOptions, BadValuesAreRefusedNamingTheOption) {
    window::WindowOptions o;
    std::string error;
    ASSERT_TRUE(window::WindowOptions::parse({"--size", "720x1280", "--scale", "0.5", "--frames", "3", "--seed", "7",
                                              "--shot-dir", "shots"},
                                             o, error))
        << error;
    EXPECT_EQ(o.size, (plat::Extent{720, 1280}));
    EXPECT_FLOAT_EQ(o.scale, 0.5f);
    EXPECT_EQ(o.frames, 3);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.shot_dir, "shots");
    // Covers values out of range, values that are not numbers, an option with its value left off
    // and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "0x800"}, {"--size", "-480x800"}, {"--size", "8193x800"}, {"--size", "480"},
        {"--scale", "0"},    {"--scale", "-1"},      {"--scale", "nan"},     {"--frames", "0"},
        {"--seed", "x"},     {"--frames"},           {"--fullscreen", "1"},
    };
    for (const auto& args : bad) {
        // Fresh options for each case, so no earlier parse can influence this one.
        window::WindowOptions any;
        EXPECT_FALSE(window::WindowOptions::parse(args, any, error)) << args[0];
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}
TEST(ShotSteps, ShotsComeOutAndTheOtherLinesKeepTheirNumbers) {
    const auto split = window::ShotSteps::split("tap a\nshot map.png # the map\n\nwait 1\nshot level-1.png\n");
    EXPECT_EQ(split.error, "");
    EXPECT_EQ(split.script, "tap a\n\n\nwait 1\n\n");
    ASSERT_EQ(split.shots.size(), 2u);
    EXPECT_EQ(split.shots[0].line, 2);
    EXPECT_EQ(split.shots[0].name, "map.png");
    EXPECT_EQ(split.shots[1].line, 5);
    for (const char* bad : {"shot ../map.png", "shot /tmp/x.png", "shot .png", "shot map", "shot", "shot a.png b.png"}) {
        EXPECT_EQ(window::ShotSteps::split(std::string("wait 1\n") + bad).error,
                  "line 2: shot takes one plain file name ending in .png")
            << bad;
    }
}
}  // namespace
