// Layers that add to a piece (special, timer, lock, oil, coin, wind, what reappears, collect
// kind) and the obstacles the symbol layer cannot write.
#include <cstdint>

#include "board/CandyScreenLoader.h"
#include "board/LevelFormat.h"
#include "core/PF.h"
#include "platform/Log.h"

namespace {
namespace lf = level_format;

// A text of exactly min_length characters is read. The loaders that return on a shorter one leave
// their fields as they were.
bool shorter(const std::string& text, const lf::Key& key) { return static_cast<int>(text.size()) < key.min_length; }
}  // namespace

// Overwrites the tool of every cell, so it has to run before the stone layers that clear it and
// before load_d_bomb_timer, which looks for the timer bombs set here.
void CandyScreenLoader::load_d_tool(std::string text) {
    const auto tools = PF::parse_matrix(text, ",", ii_rows, ii_cols, 0);
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            cell(r, c).tool = tools[r][c];
            if (tools[r][c] == TOOL_BOMB) cell(r, c).bomb_state = BOMB_ARMED;
        }
    }
}

// Values are separated by commas, so a timer may have several digits. A value at a cell without a
// timer bomb is ignored.
void CandyScreenLoader::load_d_bomb_timer(std::string text) {
    const auto timers = PF::parse_matrix(text, ",", ii_rows, ii_cols, 0);
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            if (cell(r, c).tool == TOOL_TIMER_BOMB) cell(r, c).bomb_timer = timers[r][c];
        }
    }
}

// Has to follow both the tool and the timer layer; run between them, it would have its 1
// overwritten by load_d_bomb_timer.
void CandyScreenLoader::of_check_bomb_timers() {
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            CandyCell& bomb = cell(r, c);
            // Zero and negative timers are both raised to 1, while a timer of 7 stays as it is.
            if (bomb.tool != TOOL_TIMER_BOMB || bomb.bomb_timer >= 1) continue;
            bomb.bomb_timer = 1;
            plat::log("level", "bomb_timer: timer bomb at row " + PF::tostring(r) + ", column " + PF::tostring(c) +
                                   " has no moves; given 1");
        }
    }
}

// These four layers have no length test, so even an empty text goes through load_direct and
// overwrites the field in every cell.
void CandyScreenLoader::load_d_lock(std::string text) { load_direct(text, "", &CandyCell::lock_level); }
void CandyScreenLoader::load_d_oil(std::string text) { load_direct(text, "", &CandyCell::oil_level); }
void CandyScreenLoader::load_d_coin(std::string text) { load_direct(text, "", &CandyCell::coin_level); }
void CandyScreenLoader::load_d_wind(std::string text) { load_direct(text, "", &CandyCell::wind_state); }

void CandyScreenLoader::load_d_havechocolate(std::string text) {
    if (!shorter(text, lf::key("havechocolate"))) load_direct(text, "", &CandyCell::restore_chocolate);
}

void CandyScreenLoader::load_d_havetool(std::string text) {
    if (!shorter(text, lf::key("havetool"))) load_direct(text, "", &CandyCell::restore_tool);
}

void CandyScreenLoader::load_d_collect(std::string text) {
    if (!shorter(text, lf::key("collect_type"))) load_direct(text, "", &CandyCell::collect_type);
}

// The codes stay strings and are stored unparsed, so a letter code survives as written.
void CandyScreenLoader::load_d_haveobstacle(std::string text) {
    if (shorter(text, lf::key("haveobstacle"))) return;
    const auto codes = PF::parse_matrix_string(text, "", ii_rows, ii_cols, "0");
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) cell(r, c).str_restore_symbol = codes[r][c];
    }
}

void CandyScreenLoader::load_d_stone_0_color(std::string text) {
    if (shorter(text, lf::key("stone_0_color"))) return;
    const auto colours = PF::parse_matrix_string(text, "", ii_rows, ii_cols, "Z");
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            CandyCell& stone = cell(r, c);
            // Reads what the map and symbol layers left in the cell, so both must be loaded first.
            if (stone.map_state != 1 || stone.symbol != SYMBOL_STONE || stone.stone_type != STONE_PLAIN) continue;
            const std::string& code = colours[r][c];
            // Z in either case means no colour and is sorted out before read_long, so that the
            // letter is never taken for a number.
            if (code == "z" || code == "Z") continue;
            const std::int64_t colour = PF::read_long(code);
            // The range is tested in 64 bits before the cast. A code such as 8 leaves stone_color
            // unchanged.
            if (colour >= 0 && colour <= 7) stone.stone_color = static_cast<int>(colour);
        }
    }
}

// Turns each playable cell with an accepted value into a stone of `stone_type`, replacing the
// piece there. A value outside low to high is skipped: a mushroom 3 fails the range 1 to 2 and the
// cell keeps its piece. Where two of these layers name the same cell, the one loaded later wins.
void CandyScreenLoader::load_stone_layer(const std::string& text, int stone_type, int low, int high, bool firefly) {
    const auto values = PF::parse_matrix_string(text, "", ii_rows, ii_cols, "0");
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            CandyCell& target = cell(r, c);
            if (target.map_state != 1) continue;
            const std::string& code = values[r][c];
            // One character cannot write 200, so a firefly layer uses M for it. In the other
            // layers M gets no such meaning and goes to read_long.
            const std::int64_t value = firefly && (code == "M" || code == "m") ? 200 : PF::read_long(code);
            // 200 lies outside the firefly range of 1 to 9 and needs its own test.
            const bool accepted = (value >= low && value <= high) || (firefly && value == 200);
            if (!accepted || target.is_stone_10_13() || target.is_stone_20_23()) continue;
            target.symbol = SYMBOL_STONE;
            target.stone_type = stone_type;
            target.stone_level = static_cast<int>(value);
            // Clears a colour left by an earlier plain stone.
            target.stone_color = -1;
            // Without this a timer bomb from the tool layer would live on inside the stone, and
            // of_check_bomb_timers would still treat it as a bomb.
            target.tool = TOOL_NONE;
            if (stone_type == STONE_LOTUS) target.lotus_touched = 0;
        }
    }
}

void CandyScreenLoader::load_d_firefly(std::string text) {
    if (!shorter(text, lf::key("firefly"))) load_stone_layer(text, STONE_FIREFLY, 1, 9, true);
}

void CandyScreenLoader::load_d_mushroom(std::string text) {
    if (!shorter(text, lf::key("mushroom"))) load_stone_layer(text, STONE_MUSHROOM, 1, 2, false);
}

void CandyScreenLoader::load_d_hardstone(std::string text) {
    if (!shorter(text, lf::key("hardstone"))) load_stone_layer(text, STONE_HARD, 1, 5, false);
}

void CandyScreenLoader::load_s_lotus(std::string text) {
    if (!shorter(text, lf::key("lotus"))) load_stone_layer(text, STONE_LOTUS, 1, 2, false);
}

// Same steps as load_stone_layer, but writing the move-stone fields. The cell's stone_type is not
// reset, so code that reads it must test the symbol first.
void CandyScreenLoader::load_d_hard_move_stone(std::string text) {
    if (shorter(text, lf::key("hard_move_stone"))) return;
    const auto values = PF::parse_matrix_string(text, "", ii_rows, ii_cols, "0");
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            CandyCell& target = cell(r, c);
            if (target.map_state != 1) continue;
            const std::int64_t value = PF::read_long(values[r][c]);
            if (value < 1 || value > 5 || target.is_stone_10_13() || target.is_stone_20_23()) continue;
            target.symbol = SYMBOL_MOVE_STONE;
            target.move_stone_type = MOVE_HARD;
            target.move_stone_level = static_cast<int>(value);
            target.tool = TOOL_NONE;
        }
    }
}

// The listed cell is the anchor, and the stone grows from it towards higher rows and columns.
// Types 1 to 4 are 2x2 with 9 hit points, types 5 to 8 are 3x3 with 16. Type 6 at row 2, column 3
// fills rows 2 to 4 and columns 3 to 5.
void CandyScreenLoader::load_d_bigstone(std::string text) {
    if (shorter(text, lf::key("bigstone"))) return;
    const auto types = PF::parse_matrix(text, "", ii_rows, ii_cols, 0);
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            const int type = types[r][c];
            if (type < 1 || type > 8) continue;
            const int size = type >= 5 ? 3 : 2;
            const int hp = type >= 5 ? 16 : 9;
            // Testing the far corner is enough because the anchor is on the board. It must come
            // before the loops, as cell() checks no bounds: with 9 columns, size 3 at column 7
            // reaches column 9 and is refused.
            bool fits = inside(r + size - 1, c + size - 1);
            for (int br = r; fits && br < r + size; ++br) {
                for (int bc = c; fits && bc < c + size; ++bc) {
                    const CandyCell& part = cell(br, bc);
                    // A cell already taken by a big stone refuses the newcomer, so of two
                    // overlapping ones the first in scan order stays.
                    fits = part.map_state == 1 && !part.is_stone_10_13() && !part.is_stone_20_23() &&
                           !(part.symbol == SYMBOL_STONE && part.stone_type == STONE_BIG);
                }
            }
            // The whole area is checked before anything is written, so a stone that does not fit
            // leaves no partial blocks behind.
            if (!fits) continue;
            for (int br = r; br < r + size; ++br) {
                for (int bc = c; bc < c + size; ++bc) {
                    CandyCell& part = cell(br, bc);
                    part.symbol = SYMBOL_STONE;
                    part.stone_type = STONE_BIG;
                    part.stone_level = 1;
                    part.bigstone_type = type;
                    // Hit points are written to the anchor alone; the other parts lead to it
                    // through bigstone_row and bigstone_col.
                    if (br == r && bc == c) part.bigstone_hp = hp;
                    part.bigstone_cols = size;
                    part.bigstone_rows = size;
                    part.bigstone_row = r;
                    part.bigstone_col = c;
                    part.ib_bigstone_anchor = br == r && bc == c ? 1 : 0;
                }
            }
        }
    }
}
