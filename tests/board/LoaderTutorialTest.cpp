/*
 * Loads a small 5 by 4 level whose help section is built from key and value pairs, then reads the
 * tutorial fields of the CandyScreen that comes back. The keys decide whether the tutorial runs,
 * which booster it teaches and which cells it shows. Whether a picture counts as loaded depends on
 * the shared sprite frame cache, so the fixture empties and fills it before a test and empties it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelText.h"
#include "board/CandyScreen.h"
#include "platform/SpriteFrameCache.h"

namespace {

class LoaderTutorial : public testing::Test {
protected:
    // The two names registered here stand for loaded pictures. A test that names another picture
    // takes the not-loaded path, so adding names here can change what PictureChecks proves.
    void SetUp() override {
        plat::SpriteFrameCache::shared().remove_all();
        plat::SpriteFrameCache::shared().add("help_bomb.png");
        plat::SpriteFrameCache::shared().add("h1.p");
    }
    void TearDown() override { plat::SpriteFrameCache::shared().remove_all(); }

    static std::unique_ptr<CandyScreen> tutorial(const std::vector<std::pair<std::string, std::string>>& keys) {
        return load(level_text(5, 4, 4, {{"map", full_map(5, 4)}}, help_text(keys)));
    }
};

TEST_F(LoaderTutorial, RunsWithALoadedPictureAndATaughtBooster) {
    const auto b = tutorial({{"help_png_begin", "help_bomb.png"},
                             {"help_png_before", "help_before.png"},
                             {"help_screen", "0000\n0110\n0110\n0000\n0000"},
                             {"help_points", "2,1\n2,2\n9,9\n1,"},
                             {"helping_magic_gaming", "bomb"},
                             {"helping_magic_gaming_points", "1,\n3,2\n-1,0"}});
    EXPECT_TRUE(b->ib_help);
    EXPECT_EQ(b->str_help_png_begin, "help_bomb.png");
    EXPECT_EQ(b->str_help_png_before, "help_before.png");
    EXPECT_EQ(b->str_helping_magic, "bomb");
    // Of the four lines only 2,1 and 2,2 survive: 9,9 lies outside the 5 by 4 board.
    EXPECT_EQ(b->help_points, (std::vector<CellPoint>{{2, 1, 0}, {2, 2, 0}})) << "a 2-character line is skipped";
    // The list for the booster is read by a looser rule than help_points: "1," is kept with column
    // 0, giving (1,0), while -1,0 is dropped as off the board.
    EXPECT_EQ(b->helping_magic_points, (std::vector<CellPoint>{{1, 0, 0}, {3, 2, 0}}))
        << "a 2-character line is read";
    // Text lines run from the top row down and board rows from the bottom up, so the "0110" lines,
    // second and third of five, land in rows 3 and 2.
    const std::vector<std::vector<int>> region = {
        {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 1, 0}, {0, 1, 1, 0}, {0, 0, 0, 0}};
    EXPECT_EQ(b->help_screen, region);
}

// A name is accepted when it occurs anywhere in the known list, which is why "ham" and even "b,sa"
// run. The match is case-sensitive, so "Bomb" is refused.
TEST_F(LoaderTutorial, BoosterNames) {
    struct Case {
        const char* name;
        const char* magic;
        bool runs;
        const char* kept;
        std::size_t points;
    } cases[] = {
        {"known", "hammer", true, "hammer", 1},
        {"piece of the list", "ham", true, "ham", 1},
        {"across a comma", "b,sa", true, "b,sa", 1},
        {"none", "", true, "", 1},
        {"unknown", "rocket", false, "", 0},
        {"capital", "Bomb", false, "", 0},
    };
    for (const auto& c : cases) {
        const auto b = tutorial({{"help_png_begin", "help_bomb.png"},
                                 {"helping_magic_gaming", c.magic},
                                 {"helping_magic_gaming_points", "1,1"},
                                 {"help_points", "2,2"}});
        EXPECT_EQ(b->ib_help, c.runs) << c.name;
        EXPECT_EQ(b->str_helping_magic, c.kept) << c.name;
        // A refused booster also takes away the picture, although that picture is loaded.
        EXPECT_EQ(b->str_help_png_begin, c.runs ? "help_bomb.png" : "") << c.name;
        EXPECT_EQ(b->helping_magic_points.size(), c.points) << c.name;
        EXPECT_EQ(b->help_points.size(), 1u) << c.name << ": the region and points are read in any case";
    }
}

TEST_F(LoaderTutorial, PictureChecks) {
    const auto missing = tutorial({{"help_png_begin", "not_loaded.png"}, {"helping_magic_gaming", "same"},
                                   {"help_screen", "1111"}});
    EXPECT_FALSE(missing->ib_help);
    EXPECT_EQ(missing->str_help_png_begin, "");
    EXPECT_EQ(missing->str_helping_magic, "") << "a taught booster without a picture is switched off";
    // A single text line is its own last line, so it fills row 0; the region is read even though
    // the tutorial is off.
    EXPECT_EQ(missing->help_screen[0], (std::vector<int>{1, 1, 1, 1}));

    // Unlike a missing picture, a loaded one with too short a name keeps both strings; only the
    // running flag stays false.
    const auto short_name = tutorial({{"help_png_begin", "h1.p"}, {"helping_magic_gaming", "same"}});
    EXPECT_FALSE(short_name->ib_help) << "a 4-character picture does not start the tutorial";
    EXPECT_EQ(short_name->str_help_png_begin, "h1.p");
    EXPECT_EQ(short_name->str_helping_magic, "same");
}

TEST_F(LoaderTutorial, EmptySection) {
    // Leaving the help text out and building it from no keys must give the same defaults.
    for (const std::string& extra : {std::string(), help_text({})}) {
        const auto b = load(level_text(5, 4, 4, {{"map", full_map(5, 4)}}, extra));
        EXPECT_FALSE(b->ib_help);
        EXPECT_TRUE(b->help_points.empty());
        EXPECT_TRUE(b->helping_magic_points.empty());
        EXPECT_TRUE(b->str_help_png_begin.empty());
        EXPECT_TRUE(b->str_help_png_before.empty());
        EXPECT_TRUE(b->str_helping_magic.empty());
        for (const auto& row : b->help_screen) {
            for (int v : row) EXPECT_EQ(v, 0) << "the region is what the section gives";
        }
    }
}

}  // namespace
