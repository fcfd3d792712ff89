#pragma once

#include <cstdint>

// The codes held by the int fields of CandyCell. Plain enumerations with a fixed 32-bit
// underlying type: any int a level file puts into a field is a valid value of its type.

// Kind of piece on a cell (CandyCell::symbol).
enum SymbolKind : std::int32_t {
    SYMBOL_EMPTY = -1,
    SYMBOL_COLOR_0 = 0,
    SYMBOL_COLOR_1 = 1,
    SYMBOL_COLOR_2 = 2,
    SYMBOL_COLOR_3 = 3,
    SYMBOL_COLOR_4 = 4,
    SYMBOL_COLOR_5 = 5,
    // Accepted from level files; normalisation turns them into a random colour 0 to 5.
    SYMBOL_COLOR_6 = 6,
    SYMBOL_COLOR_7 = 7,
    // A colourless special piece: same-colour or wheel.
    SYMBOL_COLORLESS = 8,
    // Fixed obstacle: subtype in stone_type, layers in stone_level.
    SYMBOL_STONE = 9,
    // Chocolate: layers in chocolate_level; does not fall, grows after moves.
    SYMBOL_CHOCOLATE = 10,
    // Moving obstacle: subtype in move_stone_type, layers in move_stone_level.
    SYMBOL_MOVE_STONE = 11,
    // Goods: fall like pieces and are collected on exit cells.
    SYMBOL_GOODS_12 = 12,
    SYMBOL_GOODS_13 = 13,
};

// Special piece on a cell (CandyCell::tool).
enum ToolKind : std::int32_t {
    TOOL_NONE = 0,
    TOOL_LINE_ROW = 1,
    TOOL_LINE_COL = 2,
    // Counted among the specials by the tap rules, but has no picture and no effect of its own.
    TOOL_3 = 3,
    TOOL_BOMB = 4,
    // Always carried by a colourless piece.
    TOOL_SAME = 5,
    TOOL_FISH = 6,
    // Always carried by a colourless piece.
    TOOL_WHEEL = 7,
    TOOL_ADD_5_SECONDS = 8,
    TOOL_ADD_5_MOVES = 9,
    // Moves left in CandyCell::bomb_timer.
    TOOL_TIMER_BOMB = 10,
    TOOL_EGG = 11,
    TOOL_LUCK = 12,
};

// Firing state of a bomb (CandyCell::bomb_state).
enum BombState : std::int32_t {
    BOMB_NONE = 0,
    // Radius 2; every new bomb starts here.
    BOMB_ARMED = 1,
    // Given by the same-colour + bomb action to the bombs it places, in its third form.
    BOMB_FIRED = 2,
    // Radius 3, from two combined bombs.
    BOMB_BIG_ARMED = 3,
    // The radius-3 counterpart of BOMB_FIRED.
    BOMB_BIG_FIRED = 4,
};

// Subtype of a fixed obstacle (CandyCell::stone_type). A 2 x 2 obstacle is its anchor (lower
// left), the cell above it, the diagonal cell and the cell right of it.
enum StoneType : std::int32_t {
    STONE_PLAIN = 0,
    STONE_OIL = 1,
    STONE_PIE_10 = 10,
    STONE_PIE_11 = 11,
    STONE_PIE_12 = 12,
    STONE_PIE_13 = 13,
    STONE_BLOCK_20 = 20,
    STONE_BLOCK_21 = 21,
    STONE_BLOCK_22 = 22,
    STONE_BLOCK_23 = 23,
    STONE_FIREFLY = 50,
    STONE_HARD = 60,
    STONE_MUSHROOM = 70,
    STONE_COVERING = 80,
    STONE_LOTUS = 90,
    STONE_BIG = 100,
};

// Subtype of a moving obstacle (CandyCell::move_stone_type).
enum MoveStoneType : std::int32_t {
    MOVE_STONE = 0,
    // The climbing bug: no hit clears it.
    MOVE_BUG = 1,
    MOVE_HARD = 3,
    // Level 2 is an empty bottle, level 1 a filled one.
    MOVE_BOTTLE = 4,
};

// What a spawner may produce besides plain pieces (CandyCell::new_type, new_type2).
enum NewCellType : std::int32_t {
    NEW_NONE = 0,
    NEW_GOODS = 1,
    NEW_TIMER_BOMB = 2,
    NEW_MOVE_STONE = 3,
    NEW_CHOCOLATE = 4,
};
