#pragma once

#include <cstdint>
#include <string>

class CandyCell;

// The new-piece ratios of one ratio section of a level file. A level has three: "radio" for
// the pieces spawners let into the board, "radio_egg" for what an egg leaves when it breaks
// and "radio_egg_good" for what a luck piece leaves. A ratio N above 0 is a chance of 1 in N
// (rand() % N == 0); 0 or less never draws. Fields are named after their keys and hold what
// the key's text starts with as a number, held to the 32-bit range.
class CandyRadio {
public:
    // Every ratio 0 and the timer-bomb moves 20, then of_init(section).
    explicit CandyRadio(const std::string& section);

    // Read and written back with the others; no creator uses them.
    std::int32_t radio_map_none = 0;
    std::int32_t radio_jelly_1 = 0;
    std::int32_t radio_jelly_2 = 0;
    std::int32_t radio_jelly_3 = 0;
    std::int32_t radio_jelly_4 = 0;
    std::int32_t radio_jelly_5 = 0;
    // A plain stone of 1 to 5 layers (egg table).
    std::int32_t radio_stone_1 = 0;
    std::int32_t radio_stone_2 = 0;
    std::int32_t radio_stone_3 = 0;
    std::int32_t radio_stone_4 = 0;
    std::int32_t radio_stone_5 = 0;
    // Chocolate of 1 or 2 layers.
    std::int32_t radio_chocolate_1 = 0;
    std::int32_t radio_chocolate_2 = 0;
    // A move stone of 1 to 5 layers.
    std::int32_t radio_move_stone_1 = 0;
    std::int32_t radio_move_stone_2 = 0;
    std::int32_t radio_move_stone_3 = 0;
    std::int32_t radio_move_stone_4 = 0;
    std::int32_t radio_move_stone_5 = 0;
    // A hard move stone of 1 to 5 layers.
    std::int32_t radio_hard_move_stone_1 = 0;
    std::int32_t radio_hard_move_stone_2 = 0;
    std::int32_t radio_hard_move_stone_3 = 0;
    std::int32_t radio_hard_move_stone_4 = 0;
    std::int32_t radio_hard_move_stone_5 = 0;
    // An empty bottle.
    std::int32_t radio_bottle = 0;
    // A colour piece gets a second colour.
    std::int32_t radio_color2 = 0;
    // 1 or 2 lock layers (egg table).
    std::int32_t radio_lock_1 = 0;
    std::int32_t radio_lock_2 = 0;
    // 1 or 2 oil layers (egg and luck tables).
    std::int32_t radio_oil_1 = 0;
    std::int32_t radio_oil_2 = 0;
    // Coin layer 1 or 2.
    std::int32_t radio_coin_1 = 0;
    std::int32_t radio_coin_2 = 0;
    // Specials: row line, column line, bomb, same-colour, fish, wheel, five more seconds,
    // five more moves, egg (refill table), luck (refill and egg tables).
    std::int32_t radio_tool_1 = 0;
    std::int32_t radio_tool_2 = 0;
    std::int32_t radio_tool_4 = 0;
    std::int32_t radio_tool_5 = 0;
    std::int32_t radio_tool_6 = 0;
    std::int32_t radio_tool_7 = 0;
    std::int32_t radio_tool_8 = 0;
    std::int32_t radio_tool_9 = 0;
    std::int32_t radio_tool_11 = 0;
    std::int32_t radio_tool_12 = 0;
    // Goods 12 and 13 (refill table).
    std::int32_t radio_fruit_12 = 0;
    std::int32_t radio_fruit_13 = 0;
    // Moves of a timer bomb a spawner makes. Kept as read, 0 included: whoever places the
    // bomb holds it to at least one move.
    std::int32_t bomb_timer_base_number = 20;

    // Reads every key from the section text. A missing, empty or non-numeric value gives 0,
    // except that the timer-bomb moves keep their value when the key is missing or empty.
    void of_init(const std::string& section);
    // The table as a "radio" section of a level file. The format is the older one: some keys
    // it has no field for are written as 0 and some fields are not written at all.
    std::string of_create_string() const;

    // A new piece for a spawner (refill table); each goods kind only while the caller says
    // the goals still need it. The caller owns the cell.
    CandyCell* of_create_cell_by_new(int colours, bool goods12_allowed, bool goods13_allowed) const;
    // What a broken egg leaves (egg table). The caller owns the cell.
    CandyCell* of_create_cell_by_tool_11(int colours) const;
    // What a broken luck piece leaves (luck table). The caller owns the cell.
    CandyCell* of_create_cell_by_tool_12(int colours) const;
};
