/*
 * Checks how CandyManager starts a level: it picks an entry of the level list, reads and checks
 * its text, then builds the screen, target and radios and sets limits and counters. A case writes
 * level files and a list, selects the set, and calls of_start with a position counted from 0;
 * of_retry, of_next and of_open_next go by il_level, which counts from 1 and is set by a
 * successful start. A refused start returns -1 and must leave the running level alone, which is
 * tested by comparing snapshots of the objects, numbers and files. Further cases cover developer
 * files, the tutorial, goals, random boards and the opening of the next stage.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LevelStartFixture.h"
#include "board/CandyRadio.h"
#include "state/CandyQuiroTrack.h"

namespace {

// Everything a level start may change, taken before and after a refused start.
struct Snapshot {
    // The pointers are compared by address, so an object that was swapped for another shows up
    // even if both have the same content.
    const CandyScreen* screen;
    const CandyTarget* target;
    const CandyRadio* radio;
    const CandyRadio* radio_egg;
    const CandyRadio* radio_egg_good;
    // Numbers and flags of several objects are widened into one list. Their order has no meaning
    // but has to be the same in both snapshots.
    std::vector<std::int64_t> numbers;
    std::string texts;
    // These are the file names only; the contents go into texts, so both a new file and a
    // rewritten one are noticed.
    std::vector<std::string> records;
    std::string tracker;
    std::size_t java_calls;

    // The defaulted comparison takes in each member, so a new field is compared without a change
    // here, but take has to fill it.
    bool operator==(const Snapshot&) const = default;
};

// Follows screen, stage, magic and track without a null check, so a level must have started before
// the first snapshot is taken.
Snapshot take(const CandyManager& m, const TempFolder& dir, const FakeJava& java) {
    Snapshot s{m.screen, m.target, m.radio, m.radio_egg, m.radio_egg_good, {}, {}, dir.entries(),
               dir.read(CandyQuiroTrack::record), java.calls().size()};
    // The map size needs its cast because a braced list does not accept a narrowing conversion
    // from an unsigned size. The flags widen without one.
    s.numbers = {m.il_level,
                 m.il_moves_total,
                 m.il_moves_left,
                 m.il_moves_used,
                 m.il_time_total,
                 m.il_time_left,
                 m.il_time_used,
                 m.ib_level_new,
                 m.ii_count_fail_times_current_level,
                 m.ii_last_start_level,
                 m.ii_goon_count,
                 m.il_left_snapshot,
                 m.stage->il_group_index,
                 m.stage->il_group_first,
                 m.stage->il_group_last,
                 static_cast<std::int64_t>(m.magic->map_magic.size()),
                 m.track->il_last_level,
                 m.track->il_max_level};
    for (const auto& [name, one] : m.magic->map_magic) {
        // Seven values are added for each booster in map order. Together with the map size above,
        // a booster that was added, lost or touched changes the list.
        s.numbers.insert(s.numbers.end(), {one.il_count, one.il_count_gaming, one.il_used, one.ib_select_enabled,
                                           one.ib_gaming_enabled, one.ib_selected, one.ib_checked});
    }
    s.texts = m.str_start_gift + "|" + m.screen->str_helping_magic + "|" + m.track->str_magic_all;
    for (const std::string& f : s.records) s.texts += "|" + dir.read(f);
    return s;
}

// A refused start has to be free of effects: the same running objects, counters and boosters, no
// file written and no Java call. The checks therefore have to come before the first change.
TEST_F(LevelStartTest, NothingChangesWhenAStartIsRefused) {
    const std::string good = small_level(5, 5, 4, "[moves_total]20[moves_total]");
    assets.write("screen/good", good);
    assets.write("screen/second", small_level(6, 6, 5, "[moves_total]25[moves_total]"));
    assets.write("screen/short", std::string(19, 'x'));
    // The REPEAT entry lacks its opening bracket, so the loader refuses the whole text although
    // the board around it is good.
    assets.write("screen/refused", small_level(5, 5, 4, "[moves_total]20[moves_total]",
                                               "[new_cell_data]\r\n4,0,REPEAT2:*)\r\n[new_cell_data]\r\n"));
    assets.write("screen/many_moves", small_level(5, 5, 4, "[moves_total]10000[moves_total]"));
    assets.write("screen/negative_time", small_level(5, 5, 4, "[time_total]-1[time_total]"));
    assets.write("screen/huge_time", small_level(5, 5, 4, "[time_total]99999999999999999999[time_total]"));
    // The position in this list is the index used in the table below. The broken line keeps its
    // place as entry 7, so the later entries do not move up.
    write_set({"true,screen/good", "true,screen/second", "false,screen/short", "false,../screen/good",
               "false,/etc/passwd", "false,screen/refused", "false,screen/missing", "broken line",
               "false,screen/many_moves", "false,screen/negative_time", "false,screen/huge_time"},
              "001", "[group]\r\ntrue,1,1\r\nfalse,2,11\r\n[group]\r\n");
    manager.of_init_model("001");
    // A first level must be running, both for the snapshot to read its screen and to show that
    // refusals leave a live board alone.
    ASSERT_EQ(manager.of_start(0), 1);
    // Some per-level state that a start would reset.
    manager.ii_count_fail_times_current_level = 2;
    manager.ii_goon_count = 3;
    manager.il_moves_used = 4;
    manager.str_start_gift = "start_gift_one";
    manager.magic->of_get_magic("hammer").il_count_gaming = 1;
    manager.magic->of_get_magic("bomb").ib_selected = true;

    const Snapshot before = take(manager, dir, java);
    // Each row pairs an index with a part of the expected log line. The list has eleven entries,
    // so 11 is the first index past its end; entries 3 and 4 name files by a parent step and by an
    // absolute path.
    const struct {
        int index;
        const char* why;
    } cases[] = {
        {-1, "outside the level list"},
        {11, "outside the level list"},
        {2, "shorter than 20"},
        {3, "refused"},
        {4, "refused"},
        {5, "REPEAT without"},
        {6, "missing"},
        {7, "malformed"},
        {8, "moves_total = 10000 is outside 0 to 9999"},
        {9, "time_total = -1 is outside"},
        {10, "time_total = 99999999999999999999 is outside"},
    };
    for (const auto& c : cases) {
        // The log is emptied first, so a reason logged for an earlier row cannot satisfy this one.
        log.clear();
        EXPECT_EQ(manager.of_start(c.index), -1) << c.index;
        EXPECT_TRUE(log.contains(c.why)) << c.index << ": " << testing::PrintToString(log.lines());
        // All rows are compared with the one snapshot taken before the loop, so small changes that
        // add up over several refusals would show as well.
        EXPECT_TRUE(take(manager, dir, java) == before) << c.index;
    }
    // The running board still plays.
    EXPECT_EQ(manager.screen->ii_rows, 5);
    // A valid start after all the refusals has to work: the board goes from 5 rows to the 6 of the
    // second file.
    EXPECT_EQ(manager.of_start(1), 1);
    EXPECT_EQ(manager.screen->ii_rows, 6);
}

TEST_F(LevelStartTest, TwentyCharactersStartAndAnUnreadableFileDoesNot) {
    // The lengths sit on both sides of the limit: 19 characters are refused as too short and 20
    // are accepted, even when they are only spaces.
    set_of({std::string(19, ' '), std::string(20, ' '), small_level(5, 5, 4)});
    EXPECT_EQ(manager.of_start(0), -1);
    EXPECT_EQ(manager.screen, nullptr);
    // Twenty characters of anything: a level without a board, limits or goals.
    ASSERT_EQ(manager.of_start(1), 1);
    EXPECT_EQ(manager.screen->ii_rows_used, 0);
    const CandyScreen* running = manager.screen;
    // One failure is enough to refuse the start, so a level file is not tried again as the economy
    // record is. The failure is then used up and the last call succeeds.
    plat::Files::instance().fail_next("l3");
    EXPECT_EQ(manager.of_start(2), -1);
    EXPECT_EQ(manager.screen, running);
    // The level that runs is still the one at index 1, and il_level counts from 1, so it stays 2.
    EXPECT_EQ(manager.il_level, 2);
    EXPECT_EQ(manager.of_start(2), 1);
}

// No set has been selected, so each way of starting or opening a level has to return -1 before it
// follows a pointer or calls Java.
TEST_F(LevelStartTest, NoLevelListStartsNothing) {
    EXPECT_EQ(manager.of_start(0), -1);
    EXPECT_EQ(manager.of_next(), -1);
    EXPECT_EQ(manager.of_retry(), -1);
    EXPECT_EQ(manager.of_open_next(), -1);
    EXPECT_EQ(manager.screen, nullptr);
    EXPECT_TRUE(java.calls().empty());
}

TEST_F(LevelStartTest, AStartSetsTheLevelAndBuildsItsObjects) {
    set_of({small_level(5, 5, 4, "[moves_total]30[moves_total][time_total]60[time_total][target_s1]12[target_s1]"
                                 "[radio][radio_tool_1]7[radio_tool_1][radio]"
                                 "[radio_egg][radio_tool_2]8[radio_tool_2][radio_egg]"
                                 "[radio_egg_good][radio_tool_4]9[radio_tool_4][radio_egg_good]")});
    // The stage's best score is copied into the target. Being above 0, it also makes this a level
    // that is not new.
    manager.stage->stages[0].il_score = 700;
    manager.ii_app_same_bomb_type = 3;
    // These three values stand for leftovers of an earlier level; the start has to clear them.
    manager.str_start_gift = "start_gift_one";
    manager.ii_goon_count = 2;
    manager.il_left_snapshot = 5;
    ASSERT_EQ(manager.of_start(0), 1);
    EXPECT_EQ(manager.il_level, 1);
    // Both limits: a moves level.
    EXPECT_EQ(manager.il_moves_total, 30);
    EXPECT_EQ(manager.il_moves_left, 30);
    // The level text also gives 60 seconds, but a moves limit wins and the time limit is dropped
    // altogether.
    EXPECT_EQ(manager.il_time_total, 0);
    EXPECT_EQ(manager.il_time_left, 0);
    EXPECT_FALSE(manager.ib_level_new);
    EXPECT_EQ(manager.screen->ii_same_bomb_type, 3);
    // The screen and the manager must share one target object, or goals counted by one would not
    // be seen by the other.
    EXPECT_EQ(manager.screen->target, manager.target);
    EXPECT_EQ(manager.target->il_target_s1, 12);
    EXPECT_EQ(manager.target->il_score_best, 700);
    EXPECT_EQ(manager.target->targets.size(), 1u);
    // The three radio blocks set different tools to different numbers, so a block read into the
    // wrong object would show.
    EXPECT_EQ(manager.radio->radio_tool_1, 7);
    EXPECT_EQ(manager.radio_egg->radio_tool_2, 8);
    EXPECT_EQ(manager.radio_egg_good->radio_tool_4, 9);
    EXPECT_EQ(manager.str_start_gift, "");
    EXPECT_EQ(manager.ii_goon_count, 0);
    EXPECT_EQ(manager.il_left_snapshot, 0);
    // The tracker stored the level and told the Java side.
    EXPECT_EQ(manager.track->il_last_level, 1);
    EXPECT_NE(dir.read(CandyQuiroTrack::record).find("[il_last_level]1[il_last_level]"), std::string::npos);
    EXPECT_EQ(calls_of("of_satcic_quiro_set_level").size(), 1u);
}

TEST_F(LevelStartTest, TimedLevelsAndTheMFlag) {
    const struct {
        const char* limits;
        const char* flag;
        // The flag counts only in set "001": the row for "002" has the same flag and limit but
        // keeps all 30 moves.
        const char* model;
        // With the flag, the moves left in these rows are four fifths of the total, rounded down,
        // but at least 20: 30 gives 24, 26 gives 20.8 and so 20, 15 gives 12 and so 20. The total
        // itself is not changed. A timed level has a total of 0 and still gets 20 moves left.
        std::int64_t moves_total, moves_left, time_left;
    } cases[] = {
        {"[moves_total]30[moves_total]", "", "001", 30, 30, 0},
        {"[moves_total]30[moves_total]", "M", "001", 30, 24, 0},
        {"[moves_total]26[moves_total]", "M", "001", 26, 20, 0},
        {"[moves_total]15[moves_total]", "M", "001", 15, 20, 0},
        {"[moves_total]100[moves_total]", "M", "001", 100, 80, 0},
        {"[time_total]90[time_total]", "M", "001", 0, 20, 90},
        {"[time_total]90[time_total]", "", "001", 0, 0, 90},
        {"[moves_total]30[moves_total]", "M", "002", 30, 30, 0},
        {"[moves_total]30[moves_total]", "m", "001", 30, 30, 0},
        {"[moves_total]30[moves_total]", "MM", "001", 30, 30, 0},
        {"[moves_total]30[moves_total]", " M", "001", 30, 30, 0},
        // Neither limit: the level has none.
        {"[target_s0]5[target_s0]", "", "001", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.limits) + " flag \"" + c.flag + "\" set " + c.model);
        // The flag has to be set before the start that uses it. Only the exact text "M" counts; a
        // small letter, a doubled one or a leading space leaves the moves alone.
        set_user_flag(c.flag);
        set_of({small_level(5, 5, 4, c.limits)}, c.model);
        ASSERT_EQ(manager.of_start(0), 1);
        EXPECT_EQ(manager.il_moves_total, c.moves_total);
        EXPECT_EQ(manager.il_moves_left, c.moves_left);
        EXPECT_EQ(manager.il_time_left, c.time_left);
        EXPECT_EQ(manager.il_moves_used, 0);
        EXPECT_EQ(manager.il_time_used, 0);
    }
    // Without the Java method the flag is off.
    java.undefine("of_get_user_flag", "()Ljava/lang/String;");
    set_of({small_level(5, 5, 4, "[moves_total]30[moves_total]")});
    ASSERT_EQ(manager.of_start(0), 1);
    EXPECT_EQ(manager.il_moves_left, 30);
}

TEST_F(LevelStartTest, DeveloperFilesReplaceThePackagedTextsFromTheirLengths) {
    set_of({small_level(5, 5, 4, "[moves_total]20[moves_total]")});
    const std::string name = "screen/l1";
    // 29 characters of level text; a padding of one and two spaces makes 30 and 31.
    const std::string short_level = "[moves_total]7[moves_total]\r\n";
    // Guards the arithmetic below: with any other length the one and two added spaces would no
    // longer sit on the two sides of the limit.
    ASSERT_EQ(short_level.size(), 29u);

    // 29 + 1 = 30 characters are still ignored, so the packaged level with its 20 moves starts.
    write_developer(name, short_level + " ");
    ASSERT_EQ(manager.of_start(0), 1);
    EXPECT_EQ(manager.il_moves_total, 20);
    EXPECT_FALSE(log.contains("developer file"));

    // 29 + 2 = 31 characters are enough, so the 7 moves of the developer text replace the packaged
    // 20.
    write_developer(name, short_level + "  ");
    ASSERT_EQ(manager.of_start(0), 1);
    EXPECT_EQ(manager.il_moves_total, 7);
    EXPECT_TRUE(log.contains("developer file " + developer + name + " replaces"));
    // Without this removal the short level would stay in place for the map cases, and they would
    // not run on the packaged 5 by 5 board.
    std::filesystem::remove(developer + name);

    // Map files: 20 characters are ignored, 21 replace the packaged map (which here is none).
    log.clear();
    write_developer(name + "_standard1.tmx", std::string(20, ' '));
    ASSERT_EQ(manager.of_start(0), 1);
    EXPECT_FALSE(log.contains("developer file"));
    write_developer(name + "_standard1.tmx", std::string(21, ' '));
    ASSERT_EQ(manager.of_start(0), 1);
    EXPECT_TRUE(log.contains("_standard1.tmx replaces"));
    // A developer map's layers replace the level's.
    const std::string map =
        "<map><layer name=\"map\"><data encoding=\"csv\">\n0,1,1,1,1,\n1,1,1,1,1,\n1,1,1,1,1,\n1,1,1,1,1,\n1,1,1,1,0\n"
        "</data></layer></map>";
    write_developer(name + "_standard1.tmx", map);
    ASSERT_EQ(manager.of_start(0), 1);
    // The zeros stand first in the first line of the map and last in the last line, yet they land
    // in [0][4] and [4][0]. The board counts one direction the other way round from the file, so
    // [0][0] and [4][4] would be the wrong cells to look at.
    EXPECT_NE(manager.screen->cells[0][4]->map_state, 1);
    EXPECT_NE(manager.screen->cells[4][0]->map_state, 1);
    EXPECT_EQ(manager.screen->cells[2][2]->map_state, 1);
}

// A developer text goes through the same checks as a packaged one, and a refused one does not fall
// back to the packaged level: the start fails and the running board stays.
TEST_F(LevelStartTest, HostileDeveloperFilesAreCheckedLikePackagedOnes) {
    set_of({small_level(5, 5, 4, "[moves_total]20[moves_total]")});
    const CandyScreen* running = nullptr;
    ASSERT_EQ(manager.of_start(0), 1);
    running = manager.screen;
    // A folder at the name reads as no file.
    std::filesystem::create_directories(developer + "screen/l1");
    ASSERT_EQ(manager.of_start(0), 1);
    // The packaged 20 moves show that the folder was passed over without an error.
    EXPECT_EQ(manager.il_moves_total, 20);
    std::filesystem::remove_all(developer + "screen/l1");
    // A developer text the loader refuses, or with a limit out of range, starts nothing.
    for (const std::string& text :
         {small_level(5, 5, 4, "[moves_total]20[moves_total]", "[new_cell_data]\r\n4,1,REPEAT(5000:*)\r\n[new_cell_data]\r\n"),
          small_level(5, 5, 4, "[moves_total]-5[moves_total]"), std::string(40, '\xff')}) {
        // Taken right before the attempt, because the successful start above has replaced the
        // screen since the pointer was last set.
        running = manager.screen;
        // The garbage is 40 characters long on purpose: with 30 or fewer it would be ignored and
        // the packaged level would start, which also returns 1.
        write_developer("screen/l1", text);
        const int started = manager.of_start(0);
        if (text[0] == '\xff') {
            // Garbage is a level without a board, limits or goals: it starts.
            EXPECT_EQ(started, 1);
        } else {
            EXPECT_EQ(started, -1);
            EXPECT_EQ(manager.screen, running);
        }
    }
}

// The count belongs to the level and not to the start: both of_retry and of_start on the same
// level keep the 2, and only moving on to level 2 resets it. ii_last_start_level holds the number
// that tells the two cases apart.
TEST_F(LevelStartTest, FailuresCountUntilAnotherLevelStarts) {
    set_of({small_level(5, 5, 4), small_level(5, 5, 4)});
    ASSERT_EQ(manager.of_start(0), 1);
    manager.ii_count_fail_times_current_level = 2;
    ASSERT_EQ(manager.of_retry(), 1);
    EXPECT_EQ(manager.il_level, 1);
    EXPECT_EQ(manager.ii_count_fail_times_current_level, 2);
    ASSERT_EQ(manager.of_start(0), 1);
    EXPECT_EQ(manager.ii_count_fail_times_current_level, 2);
    ASSERT_EQ(manager.of_next(), 1);
    EXPECT_EQ(manager.il_level, 2);
    EXPECT_EQ(manager.ii_last_start_level, 2);
    EXPECT_EQ(manager.ii_count_fail_times_current_level, 0);
}

TEST_F(LevelStartTest, TinyScreensAndMissingBoostersDropTheTutorial) {
    const std::string help = "[help][help_png_begin]help_pic.png[help_png_begin][help_points]\r\n1,1\r\n[help_points]"
                             "[helping_magic_gaming]hammer[helping_magic_gaming][helping_magic_gaming_points]\r\n2,2\r\n"
                             "[helping_magic_gaming_points][help]";
    set_of({small_level(5, 5, 4, "[moves_total]20[moves_total]" + help)});
    // The help block names this picture, so it is registered first; a missing picture can then not
    // be the reason why the help is dropped.
    plat::SpriteFrameCache::shared().add("help_pic.png");

    const struct {
        // The help is dropped only when the screen is at most 240 wide and at most 320 high. One
        // more pixel in either direction, 241 x 320 or 240 x 321, keeps it.
        plat::Extent size;
        // With no hammer owned the lesson cannot be carried out, so the help goes even on a large
        // screen.
        std::int64_t hammers;
        bool help;
    } cases[] = {
        {{480, 800}, 1, true},
        {{241, 320}, 1, true},
        {{240, 321}, 1, true},
        {{240, 320}, 1, false},
        {{480, 800}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width) + " x " + std::to_string(c.size.height) + ", hammers " +
                     std::to_string(c.hammers));
        manager.visible_size = c.size;
        manager.magic->of_get_magic("hammer").il_count = c.hammers;
        // A free use of the level before does not count: the start resets it.
        manager.magic->of_get_magic("hammer").il_count_gaming = 5;
        ASSERT_EQ(manager.of_start(0), 1);
        EXPECT_EQ(manager.screen->ib_help, c.help);
        EXPECT_EQ(manager.screen->str_helping_magic, c.help ? "hammer" : "");
    }

    // A taught booster the economy has no record of stays without one.
    manager.visible_size = {480, 800};
    // With the record gone, the start has to look for the booster without creating it. A lookup
    // that inserts would raise the map size compared at the end.
    manager.magic->map_magic.erase("hammer");
    const std::size_t boosters = manager.magic->map_magic.size();
    ASSERT_EQ(manager.of_start(0), 1);
    EXPECT_FALSE(manager.screen->ib_help);
    EXPECT_EQ(manager.magic->map_magic.size(), boosters);
}

TEST_F(LevelStartTest, AScoreGoalBesideAnotherOnlyDecidesTheStars) {
    // Four rows of five marks give 4 * 5 = 20 jellies, the goal expected below.
    const std::string jelly = "[jelly]\r\n11111\r\n11111\r\n11111\r\n11111\r\n[jelly]\r\n";
    set_of({small_level(4, 5, 4, "[moves_total]20[moves_total][target_score]5000[target_score]", jelly),
            small_level(4, 5, 4, "[moves_total]20[moves_total][target_score]5000[target_score]")});
    ASSERT_EQ(manager.of_start(0), 1);
    EXPECT_EQ(manager.target->il_target_jelly, 20);
    // The jelly goal takes the score's place, so the score goal becomes 0 and one target remains.
    // In the second level the score is the only goal and keeps its 5000.
    EXPECT_EQ(manager.target->il_target_score, 0);
    EXPECT_EQ(manager.target->targets.size(), 1u);
    ASSERT_EQ(manager.of_start(1), 1);
    EXPECT_EQ(manager.target->il_target_score, 5000);
    EXPECT_EQ(manager.target->targets.size(), 1u);
}

TEST_F(LevelStartTest, ANewBoardNeverSeesTheOldOne) {
    // The first board has six colours and the second three, so a symbol of 3 or more on the second
    // board could only come from the first.
    set_of({small_level(8, 8, 6), small_level(8, 8, 3, "[moves_total]20[moves_total][radio][radio_tool_1]2[radio_tool_1][radio]")});
    std::srand(5);
    ASSERT_EQ(manager.of_start(0), 1);
    ASSERT_EQ(manager.of_start(1), 1);
    ASSERT_EQ(manager.screen->ii_colors, 3);
    for (const auto& row : manager.screen->cells) {
        for (const CandyCell* cell : row) EXPECT_LT(cell->symbol, 3);
    }
    // The same seed builds the same board.
    std::vector<int> first;
    for (const auto& row : manager.screen->cells) {
        for (const CandyCell* cell : row) first.push_back(cell->symbol);
    }
    std::srand(5);
    // Both starts are repeated, not just the second: the first board also draws random numbers, so
    // the second one begins at the same point of the sequence only after it.
    ASSERT_EQ(manager.of_start(0), 1);
    ASSERT_EQ(manager.of_start(1), 1);
    std::vector<int> second;
    for (const auto& row : manager.screen->cells) {
        for (const CandyCell* cell : row) second.push_back(cell->symbol);
    }
    EXPECT_EQ(first, second);
}

TEST_F(LevelStartTest, StagesGoByListPosition) {
    assets.write("screen/a", small_level(5, 5, 4, "[moves_total]11[moves_total]"));
    assets.write("screen/b", small_level(5, 5, 4, "[moves_total]22[moves_total]"));
    // The broken line keeps its position as a stage that cannot start, so screen/b stays at index
    // 2 and is level 3.
    write_set({"true,screen/a", "broken", "false,screen/b"});
    manager.of_init_model("001");
    ASSERT_EQ(manager.stage->stages.size(), 3u);
    ASSERT_EQ(manager.of_start(0), 1);
    EXPECT_EQ(manager.il_moves_total, 11);
    EXPECT_EQ(manager.of_start(1), -1);
    EXPECT_EQ(manager.il_level, 1);
    ASSERT_EQ(manager.of_start(2), 1);
    EXPECT_EQ(manager.il_moves_total, 22);
    EXPECT_EQ(manager.il_level, 3);
    // Past the end of the set: nothing changes.
    const CandyScreen* last = manager.screen;
    EXPECT_EQ(manager.of_next(), -1);
    EXPECT_EQ(manager.screen, last);
    EXPECT_EQ(manager.il_level, 3);
    // Level numbers beyond 32 bits are refused before they are narrowed.
    manager.il_level = (std::int64_t{1} << 32) + 1;
    EXPECT_EQ(manager.of_next(), -1);
    EXPECT_EQ(manager.of_retry(), -1);
    EXPECT_EQ(manager.screen, last);
    // Level 0 would mean index -1, which lies before the first stage.
    manager.il_level = 0;
    EXPECT_EQ(manager.of_retry(), -1);
}

// il_level counts from 1 and the stages from 0, so the number of the running level is also the
// index of the stage to open: from level 1 it is stages[1].
TEST_F(LevelStartTest, OpeningTheNextLevel) {
    set_of({small_level(5, 5, 4), small_level(5, 5, 4), small_level(5, 5, 4)});
    ASSERT_EQ(manager.of_start(0), 1);
    // First opening: the map moves its marker there.
    EXPECT_EQ(manager.of_open_next(), 1);
    EXPECT_TRUE(manager.stage->stages[1].ib_opened);
    EXPECT_TRUE(manager.stage->ib_new_stage_opened);
    EXPECT_EQ(manager.stage->il_new_stage_index, 1);
    EXPECT_EQ(manager.stage->il_max_stage_index, 1);
    // Not saved.
    EXPECT_EQ(dir.read(CandyStage::record_name("001")), "");

    // Already open: 1, the marker flag as it was.
    manager.stage->ib_new_stage_opened = false;
    EXPECT_EQ(manager.of_open_next(), 1);
    EXPECT_FALSE(manager.stage->ib_new_stage_opened);

    // A tiny screen opens it without moving the marker.
    ASSERT_EQ(manager.of_start(1), 1);
    manager.visible_size = {240, 320};
    // The result is 1 here too, so it tells only that a next stage exists, not whether the marker
    // moves.
    EXPECT_EQ(manager.of_open_next(), 1);
    EXPECT_TRUE(manager.stage->stages[2].ib_opened);
    EXPECT_FALSE(manager.stage->ib_new_stage_opened);

    // After the last level there is none to open.
    ASSERT_EQ(manager.of_start(2), 1);
    EXPECT_EQ(manager.of_open_next(), -1);
}

TEST_F(LevelStartTest, SelectingALevelSetReadsItsProgress) {
    // The record has to be there before the set is selected, since of_init_model reads it. Its two
    // lines cover levels 1 and 2; the third stage has no line and is not open.
    dir.write(CandyStage::record_name("001"), "1,true,3,900,0,false,2\n2,true,0,0,0,false,0");
    write_set({"true,screen/a", "false,screen/b", "false,screen/c"}, "001",
              "[group]\r\ntrue,1,2\r\nfalse,3,3\r\n[group]\r\n[boss]3[boss]\r\n");
    CandyStage* old = new CandyStage();
    // A stage from an earlier set is already in place, so the selection has to replace it and not
    // just fill an empty pointer.
    manager.stage = old;
    manager.of_init_model("001");
    EXPECT_EQ(manager.str_model, "001");
    ASSERT_NE(manager.stage, nullptr);
    ASSERT_EQ(manager.stage->stages.size(), 3u);
    EXPECT_EQ(manager.stage->stages[0].il_score, 900);
    EXPECT_TRUE(manager.stage->stages[1].ib_opened);
    // The highest opened stage is the second, which has index 1.
    EXPECT_EQ(manager.stage->il_max_stage_index, 1);
    EXPECT_EQ(manager.stage->groups.size(), 2u);
    // The first group spans levels 1 and 2, so its sum is 3 + 0 = 3 stars.
    EXPECT_EQ(manager.stage->groups[0].il_star_sum, 3);
    // The boss list and this call use level numbers counted from 1, not stage indexes.
    EXPECT_TRUE(manager.stage->of_is_boss_stage(3));
    EXPECT_TRUE(manager.stage->ib_from_menu);
    EXPECT_EQ(manager.stage->il_new_stage_index, -1);

    // A set that is not there: one open stage without a file, which does not start.
    manager.of_init_model("../001");
    // The manager still gets a usable stage list, so code that reads the first stage finds one,
    // but with no file behind it the start is refused.
    ASSERT_EQ(manager.stage->stages.size(), 1u);
    EXPECT_EQ(manager.of_start(0), -1);
}

TEST_F(LevelStartTest, ANewLevelIsOneNeverWon) {
    set_of({small_level(5, 5, 4)});
    ASSERT_EQ(manager.of_start(0), 1);
    EXPECT_TRUE(manager.ib_level_new);
    // A best score of 0 is what marks a level as new; the single point set below is enough to end
    // that.
    EXPECT_EQ(manager.target->il_score_best, 0);
    // The start reads the stage's best score and gives the booster setup the level's text.
    manager.stage->stages[0].il_score = 1;
    manager.magic->of_get_magic("hammer").il_used = 4;
    // The second start also sets up the boosters afresh: the 4 hammers counted as used go back to
    // 0 and the booster is enabled for play.
    ASSERT_EQ(manager.of_start(0), 1);
    EXPECT_FALSE(manager.ib_level_new);
    EXPECT_EQ(manager.magic->of_get_magic("hammer").il_used, 0);
    EXPECT_TRUE(manager.magic->of_get_magic("hammer").ib_gaming_enabled);
}

}  // namespace
