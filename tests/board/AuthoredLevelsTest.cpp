/*
 * Checks the authored levels as one set: that each loads without errors or log lines, that its
 * content is consistent, that together they cover the level format, and that their board texts
 * match the golden files. levels() reads the files once and the tests share that list; load_level
 * builds a board from an entry, with the sprite cache emptied before and after. The last test runs
 * the host binary as a separate process and looks at its exit codes.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LevelText.h"
#include "board/CandyScreen.h"
#include "board/CandyScreenLoader.h"
#include "board/LevelFormat.h"
#include "core/PF.h"
#include "host/BoardText.h"
#include "platform/SpriteFrameCache.h"
#include "support/LogCapture.h"

namespace {

// Must end in a slash, as file and folder names are appended to it directly.
const std::string assets = TEST_ASSET_ROOT;
const std::string golden_folder = assets + "../tests/board/golden/";

// A file that can't be opened reads as an empty string. levels() takes that as the end of the
// list, and a level without a map file simply gets empty map text.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Level {
    std::string name;
    std::string text;
    std::string map;
};

// The authored levels, in order: screen/lv_001 on until the first missing number.
const std::vector<Level>& levels() {
    static const std::vector<Level> all = [] {
        std::vector<Level> out;
        for (int n = 1; n < 1000; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "lv_%03d", n);
            const std::string text = read_file(assets + "screen/" + name);
            if (text.empty()) break;
            out.push_back({name, text, read_file(assets + "screen/" + name + "_standard1.tmx")});
        }
        return out;
    }();
    return all;
}

// Loads a level as the level start would, with its tutorial picture loaded.
std::unique_ptr<CandyScreen> load_level(const Level& level) {
    // The cache is shared, so it is emptied first to keep another level's picture from counting as
    // loaded here, and again after load so that the next user starts without one.
    plat::SpriteFrameCache::shared().remove_all();
    const std::string picture = PF::key_format(PF::key(level.text, "help"), "help_png_begin");
    if (!picture.empty()) plat::SpriteFrameCache::shared().add(picture);
    auto board = load(level.text, level.map, 1);
    plat::SpriteFrameCache::shared().remove_all();
    return board;
}

std::string screen_of(const Level& l) { return PF::key(l.text, "screen"); }

// Also guards the loops over levels(): with no assets found, or a gap in the numbering, they would
// run over fewer levels, or none, and still pass.
TEST(AuthoredLevels, ThereAreTwentyOne) { EXPECT_EQ(levels().size(), 21u); }

TEST(AuthoredLevels, EachLoadsCleanlyAndIsPlayable) {
    for (const Level& l : levels()) {
        // Made before the board so that lines logged during loading are captured.
        LogCapture log;
        const auto b = load_level(l);
        EXPECT_TRUE(b->str_load_error.empty()) << l.name << ": " << b->str_load_error;
        EXPECT_TRUE(log.lines().empty()) << l.name << ": " << testing::PrintToString(log.lines());
        EXPECT_TRUE(!PF::key(l.text, "moves_total").empty() || !PF::key(l.text, "time_total").empty()) << l.name;
        EXPECT_NE(l.text.find("[target_"), std::string::npos) << l.name << " has no goal";
        EXPECT_FALSE(PF::key(l.text, "radio").empty()) << l.name << " has no radio section";
        EXPECT_GT(b->ii_rows_used, 0) << l.name;
    }
}

TEST(AuthoredLevels, ContentChecks) {
    for (const Level& l : levels()) {
        const auto b = load_level(l);
        SCOPED_TRACE(l.name + "\n" + board_text(*b, l.text));
        int covered = 0;
        for (int r = 0; r < b->ii_rows; ++r) {
            for (int c = 0; c < b->ii_cols; ++c) {
                const CandyCell& cell = *b->cells[r][c];
                // Symbols 0 to 7 are held to the level's number of colours: with ii_colors 5, such
                // a cell may hold 0 to 4. Other symbol values are exempt.
                if (cell.symbol >= 0 && cell.symbol <= 7) {
                    EXPECT_LT(cell.symbol, b->ii_colors) << r << "," << c;
                }
                EXPECT_LT(cell.color2, b->ii_colors) << r << "," << c;
                if (cell.tool == TOOL_TIMER_BOMB) {
                    EXPECT_GE(cell.bomb_timer, 1) << r << "," << c;
                }
                if (cell.ib_covered != 0) {
                    ++covered;
                    const CandyCell& under = *b->cells_under[r][c];
                    EXPECT_FALSE(under.symbol == SYMBOL_STONE && under.stone_type == STONE_BIG) << r << "," << c;
                }
            }
        }
        // Coverings neither overlap nor reach off the board.
        int area = 0;
        // Fields 2 and 3 are the two sides of a covering. Two 2 x 2 coverings sharing one cell
        // give area 8 but only 7 covered cells, so an overlap or a part off the board makes the
        // sums differ.
        for (const std::string& line : PF::spilt(PF::key_format(screen_of(l), "covering"), "\n")) {
            const auto f = PF::spilt(line, ",");
            if (f.size() >= 6) area += PF::read_long_int(f[2]) * PF::read_long_int(f[3]);
        }
        EXPECT_EQ(covered, area);
        // Every timer bomb has its own moves in the level.
        for (int r = 0; r < b->ii_rows; ++r) {
            for (int c = 0; c < b->ii_cols; ++c) {
                if (b->cells[r][c]->tool != TOOL_TIMER_BOMB) continue;
                // The loaded timer was checked above; this looks at the level's own text, so a
                // value the cell got from elsewhere doesn't count.
                const auto timers = PF::parse_matrix(PF::key_format(screen_of(l), "bomb_timer"), ",", b->ii_rows,
                                                     b->ii_cols, 0);
                EXPECT_GE(timers[r][c], 1) << r << "," << c;
            }
        }
        if (b->ib_help) {
            EXPECT_FALSE(b->help_points.empty());
        }
    }
}

// Whole cell codes of every symbol layer.
std::set<std::string> symbol_codes() {
    std::set<std::string> out;
    for (const Level& l : levels()) {
        for (const std::string& line : PF::spilt(PF::key_format(screen_of(l), "symbol"), "\n")) {
            for (const std::string& code : PF::spilt(line, ",")) out.insert(code);
        }
    }
    return out;
}

// True as soon as one level passes, so the features asked for may live in different levels.
bool any_level(const std::function<bool(const Level&)>& test) {
    for (const Level& l : levels()) {
        if (test(l)) return true;
    }
    return false;
}

TEST(AuthoredLevels, TogetherTheyUseTheWholeFormat) {
    for (const level_format::Key& key : level_format::keys) {
        const std::string name(key.name);
        // A key with min_length 0 must still have at least one character, or an absent key would
        // count as used.
        const std::size_t needed = static_cast<std::size_t>(std::max(key.min_length, 1));
        const bool used = any_level([&](const Level& l) {
            const std::string section = key.section == "screen" ? screen_of(l) : PF::key(l.text, "help");
            return PF::key_format(section, name).size() >= needed;
        });
        EXPECT_TRUE(used) << "no level uses \"" << name << "\"";
    }
    for (const char* limit : {"moves_total", "time_total"}) {
        EXPECT_TRUE(any_level([&](const Level& l) { return !PF::key(l.text, limit).empty(); })) << limit;
    }

    auto lines_of = [](const Level& l, const char* key) { return PF::spilt(PF::key_format(screen_of(l), key), "\n"); };
    auto any_line = [&](const char* key, const std::function<bool(const std::string&)>& test) {
        return any_level([&](const Level& l) {
            for (const std::string& line : lines_of(l, key)) {
                if (test(line)) return true;
            }
            return false;
        });
    };
    // The forms of a new line are told apart by their fields. Two fields make the short form; with
    // seven or more, a seventh field of true means periodic and anything else random, where a
    // non-negative fifth field gives kind B.
    EXPECT_TRUE(any_line("new", [](const std::string& s) { return PF::spilt(s, ",").size() == 2; })) << "2-field new";
    EXPECT_TRUE(any_line("new", [](const std::string& s) {
        const auto f = PF::spilt(s, ",");
        return f.size() >= 7 && f[6] != "true" && PF::read_long(f[4]) >= 0;
    })) << "random new with a kind B";
    EXPECT_TRUE(any_line("new", [](const std::string& s) {
        const auto f = PF::spilt(s, ",");
        return f.size() >= 7 && f[6] == "true";
    })) << "periodic new";
    EXPECT_TRUE(any_line("from", [](const std::string& s) { return s.find(':') != std::string::npos; }));
    EXPECT_TRUE(any_line("from", [](const std::string& s) { return PF::spilt(s, ",").size() == 4; }));

    const std::set<std::string> codes = symbol_codes();
    // Either case of a letter counts; 32 is the distance between the cases in ASCII. The letters
    // l, r, s, t, u and v are not asked for.
    for (char letter : std::string("abcdefghijkmnopqwxyz")) {
        const bool used = codes.count(std::string(1, letter)) + codes.count(std::string(1, char(letter - 32))) > 0;
        EXPECT_TRUE(used) << "symbol letter " << letter;
    }
    EXPECT_EQ(codes.count("*"), 1u);
    // Equal as numbers, but codes holds text, so both spellings must occur.
    EXPECT_EQ(codes.count("1120"), 1u);
    EXPECT_EQ(codes.count("01120"), 1u);
    auto in_range = [&](long low, long high) {
        for (const std::string& c : codes) {
            // Codes with other characters are left out first: read_long gives 0 for text without
            // digits, so a letter would pass for a number up to 99.
            const bool number = !c.empty() && c.find_first_not_of("-0123456789") == std::string::npos;
            if (number && PF::read_long(c) >= low && PF::read_long(c) <= high) return true;
        }
        return false;
    };
    EXPECT_TRUE(in_range(-1000000, 99)) << "numbers up to 99";
    EXPECT_TRUE(in_range(900, 999));
    EXPECT_TRUE(in_range(1000, 1099));
    EXPECT_TRUE(in_range(1100, 1199));
    EXPECT_TRUE(in_range(100, 899) || in_range(1200, 1000000)) << "a number outside the table";

    EXPECT_TRUE(any_level([](const Level& l) {
        const std::string f = PF::key_format(screen_of(l), "firefly");
        return f.find('M') != std::string::npos || f.find('m') != std::string::npos;
    })) << "a firefly written M";

    // Queue tokens after expansion; every queue key is used (checked above).
    std::set<std::string> tokens;
    bool repeat = false;
    for (const Level& l : levels()) {
        for (std::string_view key : level_format::queue_keys) {
            for (std::string line : PF::spilt(PF::key_format(screen_of(l), std::string(key)), "\n")) {
                // The expansion rewrites line itself, so the search for REPEAT( has to come first.
                repeat = repeat || line.find("REPEAT(") != std::string::npos;
                ASSERT_TRUE(CandyScreenLoader::of_load_data_new_replace_repeat(line)) << line;
                const auto fields = PF::spilt(line, ",");
                // Tokens start at the third field; the first two are skipped so that their values
                // don't pass for tokens.
                for (std::size_t i = 2; i < fields.size(); ++i) tokens.insert(fields[i]);
            }
        }
    }
    EXPECT_TRUE(repeat);
    for (const char* token : {"*", "J", "K", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "T1", "T2", "T4",
                              "T5", "T6", "T11", "T12", "TA", "TB", "TC", "B", "B12", "B30"}) {
        EXPECT_EQ(tokens.count(token), 1u) << "queue token " << token;
    }

    // Loaded boards: a covering over a special, big stones of both sizes, a taught booster,
    // and a map file with its five layers.
    bool covered_special = false, small_big = false, large_big = false, booster = false;
    for (const Level& l : levels()) {
        const auto b = load_level(l);
        for (int r = 0; r < b->ii_rows; ++r) {
            for (int c = 0; c < b->ii_cols; ++c) {
                const CandyCell& cell = *b->cells[r][c];
                if (cell.ib_covered != 0 && b->cells_under[r][c]->tool > 0) covered_special = true;
                // A big stone is judged at its anchor cell; bigstone_type 5 and up counts as
                // large, below that as small.
                if (cell.ib_bigstone_anchor == 1 && cell.stone_type == STONE_BIG) {
                    (cell.bigstone_type >= 5 ? large_big : small_big) = true;
                }
            }
        }
        booster = booster || (b->ib_help && !b->str_helping_magic.empty() && !b->helping_magic_points.empty());
    }
    EXPECT_TRUE(covered_special);
    EXPECT_TRUE(small_big);
    EXPECT_TRUE(large_big);
    EXPECT_TRUE(booster);
    // All five layers must be in one level's map; layers spread over several maps don't count.
    EXPECT_TRUE(any_level([](const Level& l) {
        for (const char* layer : {"map", "jelly", "symbol", "color2", "lock"}) {
            if (PF::key_tmx_matrix(l.map, layer).size() < 3) return false;
        }
        return true;
    })) << "a map file with map, jelly, symbol, color2 and lock";
}

// Golden board texts, seed 1. GAME_UPDATE_GOLDEN=1 rewrites them.
TEST(AuthoredLevels, GoldenBoardTexts) {
    // Being set is enough, whatever the value. An update run writes the files and compares
    // nothing; in a normal run a missing golden file reads as empty and fails the comparison.
    const bool update = std::getenv("GAME_UPDATE_GOLDEN") != nullptr;
    for (const Level& l : levels()) {
        const auto b = load_level(l);
        // load_level leaves the cache empty, so the help picture is put back while board_text
        // runs.
        plat::SpriteFrameCache::shared().add(PF::key_format(PF::key(l.text, "help"), "help_png_begin"));
        const std::string text = board_text(*b, l.text);
        plat::SpriteFrameCache::shared().remove_all();
        const std::string path = golden_folder + l.name + ".txt";
        if (update) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
            continue;
        }
        EXPECT_EQ(text, read_file(path)) << l.name << ": rerun with GAME_UPDATE_GOLDEN=1 to accept a change";
    }
}

// Gives the exit code, or -1 when the process did not exit normally, for instance after a signal.
// The command goes through the shell, so spaces in args separate arguments; output is discarded.
int run_host(const std::string& args) {
    const std::string command =
        std::string(HOST_BINARY) + " --assets " + assets + " " + args + " > /dev/null 2> /dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Exit code 0 means printed, 1 that the level or map was refused, 2 that the command line was
// wrong: no name, a seed that is no number or an unknown option. A path leading out of the asset
// folder gets the same 1 as a missing level.
TEST(HostBoard, PrintsEveryLevelAndRefusesMissingOnes) {
    for (const Level& l : levels()) EXPECT_EQ(run_host("board screen/" + l.name + " --screen --legend"), 0) << l.name;
    EXPECT_EQ(run_host("board screen/lv_002 --frame help_hammer_1.png --seed 77"), 0);
    EXPECT_EQ(run_host("board screen/no_such_level"), 1);
    EXPECT_EQ(run_host("board screen/lv_001 --map screen/no_such_map"), 1);
    EXPECT_EQ(run_host("board ../../etc/passwd"), 1);
    EXPECT_EQ(run_host("board"), 2);
    EXPECT_EQ(run_host("board screen/lv_001 --seed x"), 2);
    EXPECT_EQ(run_host("board screen/lv_001 --bogus"), 2);
}

}  // namespace
