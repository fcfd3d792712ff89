/*
 * Draws new pieces for the board from a table of 1-in-N chances, and reads and writes that table
 * as level text. A new cell starts as a plain colour, later draws overwrite earlier ones, and
 * finish() normalises the result before the caller gets it. The order of the draws is therefore
 * part of the odds. They also share the global rand() sequence, so adding, dropping or moving a
 * draw changes the pieces that follow for a given seed.
 */
#include "board/CandyRadio.h"

#include <cstdlib>

#include "board/CandyCell.h"
#include "core/PF.h"
#include "core/TaggedText.h"

namespace {
// Pairs a key of the section text with the field it fills, so that of_init can read the ratios in
// one loop.
struct RatioKey {
    const char* name;
    std::int32_t CandyRadio::*field;
};

// Every key the table reads, in reading order.
constexpr RatioKey ratio_keys[] = {
    {"radio_map_none", &CandyRadio::radio_map_none},
    {"radio_jelly_1", &CandyRadio::radio_jelly_1},
    {"radio_jelly_2", &CandyRadio::radio_jelly_2},
    {"radio_jelly_3", &CandyRadio::radio_jelly_3},
    {"radio_jelly_4", &CandyRadio::radio_jelly_4},
    {"radio_jelly_5", &CandyRadio::radio_jelly_5},
    {"radio_stone_1", &CandyRadio::radio_stone_1},
    {"radio_stone_2", &CandyRadio::radio_stone_2},
    {"radio_stone_3", &CandyRadio::radio_stone_3},
    {"radio_stone_4", &CandyRadio::radio_stone_4},
    {"radio_stone_5", &CandyRadio::radio_stone_5},
    {"radio_chocolate_1", &CandyRadio::radio_chocolate_1},
    {"radio_chocolate_2", &CandyRadio::radio_chocolate_2},
    {"radio_move_stone_1", &CandyRadio::radio_move_stone_1},
    {"radio_move_stone_2", &CandyRadio::radio_move_stone_2},
    {"radio_move_stone_3", &CandyRadio::radio_move_stone_3},
    {"radio_move_stone_4", &CandyRadio::radio_move_stone_4},
    {"radio_move_stone_5", &CandyRadio::radio_move_stone_5},
    {"radio_hard_move_stone_1", &CandyRadio::radio_hard_move_stone_1},
    {"radio_hard_move_stone_2", &CandyRadio::radio_hard_move_stone_2},
    {"radio_hard_move_stone_3", &CandyRadio::radio_hard_move_stone_3},
    {"radio_hard_move_stone_4", &CandyRadio::radio_hard_move_stone_4},
    {"radio_hard_move_stone_5", &CandyRadio::radio_hard_move_stone_5},
    {"radio_bottle", &CandyRadio::radio_bottle},
    {"radio_color2", &CandyRadio::radio_color2},
    {"radio_lock_1", &CandyRadio::radio_lock_1},
    {"radio_lock_2", &CandyRadio::radio_lock_2},
    {"radio_oil_1", &CandyRadio::radio_oil_1},
    {"radio_oil_2", &CandyRadio::radio_oil_2},
    {"radio_coin_1", &CandyRadio::radio_coin_1},
    {"radio_coin_2", &CandyRadio::radio_coin_2},
    {"radio_tool_1", &CandyRadio::radio_tool_1},
    {"radio_tool_2", &CandyRadio::radio_tool_2},
    {"radio_tool_4", &CandyRadio::radio_tool_4},
    {"radio_tool_5", &CandyRadio::radio_tool_5},
    {"radio_tool_6", &CandyRadio::radio_tool_6},
    {"radio_tool_7", &CandyRadio::radio_tool_7},
    {"radio_tool_8", &CandyRadio::radio_tool_8},
    {"radio_tool_9", &CandyRadio::radio_tool_9},
    {"radio_tool_11", &CandyRadio::radio_tool_11},
    {"radio_tool_12", &CandyRadio::radio_tool_12},
    {"radio_fruit_12", &CandyRadio::radio_fruit_12},
    {"radio_fruit_13", &CandyRadio::radio_fruit_13},
};

// One independent draw: a ratio of 1 or more hits with a chance of 1 in N; below 1 it draws
// nothing, so rand() is not called.
bool hits(std::int32_t ratio) { return ratio >= 1 && std::rand() % ratio == 0; }

// Colour kinds are 0 to 7: a larger count would draw obstacle and goods kinds.
int colour_count(int colours) { return colours > 8 ? 8 : colours; }

// The piece's colour; colour 0 without drawing when there are no colours.
int draw_colour(int colours) { return colours > 0 ? std::rand() % colours : 0; }

// A second colour other than `colour`.
int draw_second_colour(int colours, int colour) {
    // With two or more colours the draw stops at colours - 2, so stepping one past a match stays
    // within the colours in play. With 5 colours and colour 2 the draw gives 0 to 3, and a drawn 2
    // becomes 3; if the first colour is 4, no draw can match it.
    const int second = colours > 1 ? std::rand() % (colours - 1) : 0;
    return second == colour ? colour + 1 : second;
}

// A later special replaces an earlier one whole, bomb state included.
void put_tool(CandyCell& cell, int tool) {
    cell.tool = tool;
    cell.bomb_state = tool == TOOL_BOMB ? BOMB_ARMED : BOMB_NONE;
}

// The specials the three tables share, in drawing order: row line, column line, bomb,
// same-colour, fish, wheel, five more seconds, five more moves.
void draw_common_tools(const CandyRadio& t, CandyCell& cell) {
    // Each test draws on its own, so a special's real share depends on those after it. With
    // radio_tool_1 and radio_tool_2 both 2 and the rest 0, about half the pieces become column
    // lines and a quarter row lines, since a row line survives only when the column draw misses.
    if (hits(t.radio_tool_1)) put_tool(cell, TOOL_LINE_ROW);
    if (hits(t.radio_tool_2)) put_tool(cell, TOOL_LINE_COL);
    if (hits(t.radio_tool_4)) put_tool(cell, TOOL_BOMB);
    if (hits(t.radio_tool_5)) put_tool(cell, TOOL_SAME);
    if (hits(t.radio_tool_6)) put_tool(cell, TOOL_FISH);
    if (hits(t.radio_tool_7)) put_tool(cell, TOOL_WHEEL);
    if (hits(t.radio_tool_8)) put_tool(cell, TOOL_ADD_5_SECONDS);
    if (hits(t.radio_tool_9)) put_tool(cell, TOOL_ADD_5_MOVES);
}

void put_move_stone(CandyCell& cell, int type, int level) {
    cell.symbol = SYMBOL_MOVE_STONE;
    cell.move_stone_type = type;
    cell.move_stone_level = level;
}

// Chocolate, move stones, hard move stones and the bottle, in drawing order; a later
// obstacle replaces an earlier one.
void draw_falling_obstacles(const CandyRadio& t, CandyCell& cell) {
    if (hits(t.radio_chocolate_1)) {
        cell.symbol = SYMBOL_CHOCOLATE;
        cell.chocolate_level = 1;
    }
    if (hits(t.radio_chocolate_2)) {
        cell.symbol = SYMBOL_CHOCOLATE;
        cell.chocolate_level = 2;
    }
    // The ratios are listed in level order, so index i stands for level i + 1. When levels 2 and 4
    // both hit, level 4 remains.
    const std::int32_t move[] = {t.radio_move_stone_1, t.radio_move_stone_2, t.radio_move_stone_3,
                                 t.radio_move_stone_4, t.radio_move_stone_5};
    for (int i = 0; i < 5; ++i) {
        if (hits(move[i])) put_move_stone(cell, MOVE_STONE, i + 1);
    }
    const std::int32_t hard[] = {t.radio_hard_move_stone_1, t.radio_hard_move_stone_2, t.radio_hard_move_stone_3,
                                 t.radio_hard_move_stone_4, t.radio_hard_move_stone_5};
    for (int i = 0; i < 5; ++i) {
        if (hits(hard[i])) put_move_stone(cell, MOVE_HARD, i + 1);
    }
    // The bottle comes last, so it beats the obstacles drawn above; its level is fixed at 2.
    if (hits(t.radio_bottle)) put_move_stone(cell, MOVE_BOTTLE, 2);
}

void draw_oil(const CandyRadio& t, CandyCell& cell) {
    // Level 2 is tested last and wins when both hit. Ratios of 2 and 3 leave about a third of the
    // pieces with level 1 (1/2 times 2/3), a third with level 2 and a third without oil.
    if (hits(t.radio_oil_1)) cell.oil_level = 1;
    if (hits(t.radio_oil_2)) cell.oil_level = 2;
}

void draw_coin(const CandyRadio& t, CandyCell& cell) {
    if (hits(t.radio_coin_1)) cell.coin_level = 1;
    if (hits(t.radio_coin_2)) cell.coin_level = 2;
}

// The normalisation drops what the final kind cannot carry; a bomb state without its bomb
// goes with it.
CandyCell* finish(CandyCell* cell) {
    // Must come before the bomb test, which has to see the tool that normalisation left, not the
    // one drawn.
    cell->of_format();
    if (cell->tool != TOOL_BOMB) cell->bomb_state = BOMB_NONE;
    return cell;
}
}  // namespace

CandyRadio::CandyRadio(const std::string& section) { of_init(section); }

void CandyRadio::of_init(const std::string& section) {
    const TaggedText keys(section);
    // Apart from the timer-bomb moves below, a field without a row in ratio_keys is not read from
    // the text.
    for (const RatioKey& k : ratio_keys) this->*k.field = PF::read_long_int(keys.key(k.name));
    const std::string moves = keys.key("bomb_timer_base_number");
    // The emptiness test tells a missing key from a written 0: "0" is stored as 0, while no text
    // leaves the current value, which is 20 on a new object.
    if (!moves.empty()) bomb_timer_base_number = PF::read_long_int(moves);
}

// Lists its keys by hand rather than through ratio_keys, so a new field has to be added here too
// if it is to be written. Move stones of 3 to 5 layers, hard move stones, the bottle and the
// timer-bomb moves are left out; reading the output back gives 0 for those ratios and 20 moves.
std::string CandyRadio::of_create_string() const {
    std::string out = "\r\n[radio]\r\n";
    auto add = [&](const char* key, std::int32_t value) { out += PF::create_key(key, value); };
    add("radio_map_none", radio_map_none);
    add("radio_jelly_1", radio_jelly_1);
    add("radio_jelly_2", radio_jelly_2);
    add("radio_jelly_3", radio_jelly_3);
    add("radio_jelly_4", radio_jelly_4);
    add("radio_jelly_5", radio_jelly_5);
    add("radio_stone_1", radio_stone_1);
    add("radio_stone_2", radio_stone_2);
    add("radio_stone_3", radio_stone_3);
    add("radio_stone_4", radio_stone_4);
    add("radio_stone_5", radio_stone_5);
    add("radio_chocolate_1", radio_chocolate_1);
    add("radio_chocolate_2", radio_chocolate_2);
    add("radio_move_stone_1", radio_move_stone_1);
    add("radio_move_stone_2", radio_move_stone_2);
    for (const char* key : {"radio_bomb_timer_5", "radio_bomb_timer_7", "radio_bomb_timer_9", "radio_bomb_timer_12",
                            "radio_bomb_timer_15", "radio_bomb_timer_20", "radio_bomb_timer_30"}) {
        add(key, 0);
    }
    add("radio_color2", radio_color2);
    add("radio_lock_1", radio_lock_1);
    add("radio_lock_2", radio_lock_2);
    add("radio_oil_1", radio_oil_1);
    add("radio_oil_2", radio_oil_2);
    add("radio_coin_1", radio_coin_1);
    add("radio_coin_2", radio_coin_2);
    add("radio_tool_1", radio_tool_1);
    add("radio_tool_2", radio_tool_2);
    add("radio_tool_4", radio_tool_4);
    add("radio_tool_5", radio_tool_5);
    add("radio_tool_6", radio_tool_6);
    add("radio_tool_7", radio_tool_7);
    add("radio_tool_8", radio_tool_8);
    add("radio_tool_9", radio_tool_9);
    add("radio_tool_11", radio_tool_11);
    add("radio_tool_12", radio_tool_12);
    add("radio_fruit_12", radio_fruit_12);
    add("radio_fruit_13", radio_fruit_13);
    out += "\r\n[radio]\r\n";
    return out;
}

CandyCell* CandyRadio::of_create_cell_by_new(int colours, bool goods12_allowed, bool goods13_allowed) const {
    colours = colour_count(colours);
    auto* cell = new CandyCell();
    cell->symbol = draw_colour(colours);
    // Drawn whether or not radio_color2 hits later, so the random sequence does not depend on that
    // outcome. It must follow the first colour and come before an obstacle or goods can replace
    // the symbol.
    const int second = draw_second_colour(colours, cell->symbol);

    draw_common_tools(*this, *cell);
    if (hits(radio_tool_11)) put_tool(*cell, TOOL_EGG);
    if (hits(radio_tool_12)) put_tool(*cell, TOOL_LUCK);
    draw_falling_obstacles(*this, *cell);
    if (hits(radio_color2)) cell->color2 = second;
    draw_coin(*this, *cell);
    // The flag is tested first, so goods that are not allowed use up no random number. A hit
    // overwrites whatever symbol stands, obstacles included, and goods 13 win over goods 12.
    if (goods12_allowed && hits(radio_fruit_12)) cell->symbol = SYMBOL_GOODS_12;
    if (goods13_allowed && hits(radio_fruit_13)) cell->symbol = SYMBOL_GOODS_13;
    return finish(cell);
}

CandyCell* CandyRadio::of_create_cell_by_tool_11(int colours) const {
    colours = colour_count(colours);
    auto* cell = new CandyCell();
    cell->symbol = draw_colour(colours);
    const int second = draw_second_colour(colours, cell->symbol);

    // An egg never leaves another egg.
    draw_common_tools(*this, *cell);
    if (hits(radio_tool_12)) put_tool(*cell, TOOL_LUCK);
    const std::int32_t stones[] = {radio_stone_1, radio_stone_2, radio_stone_3, radio_stone_4, radio_stone_5};
    for (int i = 0; i < 5; ++i) {
        // A miss must leave a stone of a lower level in place. With hits on levels 1 and 3 the
        // cell ends at level 3.
        if (!hits(stones[i])) continue;
        cell->symbol = SYMBOL_STONE;
        cell->stone_type = STONE_PLAIN;
        cell->stone_level = i + 1;
    }
    // Follows the plain stones, so a chocolate, move-stone or bottle hit takes the symbol over
    // from them.
    draw_falling_obstacles(*this, *cell);
    if (hits(radio_color2)) cell->color2 = second;
    if (hits(radio_lock_1)) cell->lock_level = 1;
    if (hits(radio_lock_2)) cell->lock_level = 2;
    draw_oil(*this, *cell);
    draw_coin(*this, *cell);
    return finish(cell);
}

// The narrowest of the three tables: it draws no obstacle, egg, luck piece, goods or second
// colour, so the symbol is still a colour when finish() gets the cell.
CandyCell* CandyRadio::of_create_cell_by_tool_12(int colours) const {
    colours = colour_count(colours);
    auto* cell = new CandyCell();
    cell->symbol = draw_colour(colours);
    draw_common_tools(*this, *cell);
    draw_oil(*this, *cell);
    draw_coin(*this, *cell);
    return finish(cell);
}
