// The names the board view draws a cell by: the piece or obstacle picture, the overlay of a
// special and the face animation of the piece skeleton. Cells may hold any field values, so
// every name is built from what is there, and anything without a picture gives empty text.
#include <cstdlib>
#include <string>

#include "board/CandyCell.h"
#include "board/CandyScreen.h"
#include "platform/Log.h"
#include "state/CandyManager.h"

namespace {
bool in(int value, int low, int high) { return value >= low && value <= high; }

std::string numbered(const char* stem, int value) { return stem + std::to_string(value) + ".png"; }

// Cells whose look the board view builds by other means (multi-cell obstacles, chocolate,
// fireflies, coverings, goods with their skeleton).
constexpr const char* batch_back = "batch_back_128.png";

// The most colours a level has; used when no running board says how many are in play.
constexpr int fallback_colours = 6;

std::string colour_piece_picture(int colour, int tool) {
    switch (tool) {
    case TOOL_NONE:
    case TOOL_ADD_5_SECONDS:
    case TOOL_ADD_5_MOVES:
    case TOOL_TIMER_BOMB:
        return numbered("f", colour);
    case TOOL_LINE_ROW:
        return "row_tool.png";
    case TOOL_LINE_COL:
        return "col_tool.png";
    case TOOL_BOMB:
        return "target_bomb.png";
    case TOOL_FISH:
        return "bird0.png";
    case TOOL_EGG:
        return numbered("egg", colour);
    case TOOL_LUCK:
        return numbered("luck", colour);
    default:
        // 3, the colourless specials and unknown codes have no picture on a colour piece.
        return {};
    }
}

std::string stone_picture(int type, int layers, int colour) {
    switch (type) {
    case STONE_PLAIN:
        if (layers < 1) return {};
        if (in(colour, 0, 7)) return "stone_color" + std::to_string(colour) + "_" + std::to_string(layers) + ".png";
        return numbered("stone", layers);
    case STONE_OIL:
        return layers >= 1 ? "stone_oil.png" : std::string{};
    case STONE_PIE_10:
    case STONE_PIE_11:
    case STONE_PIE_12:
    case STONE_PIE_13:
    case STONE_BLOCK_20:
    case STONE_BLOCK_21:
    case STONE_BLOCK_22:
    case STONE_BLOCK_23:
    case STONE_FIREFLY:
    case STONE_COVERING:
    case STONE_BIG:
        return batch_back;
    case STONE_HARD:
        return layers >= 1 ? numbered("hardstone", layers) : std::string{};
    case STONE_MUSHROOM:
        return layers >= 1 ? numbered("mushroom", layers) : std::string{};
    case STONE_LOTUS:
        return numbered("lotus", layers);
    default:
        return {};
    }
}

std::string move_stone_picture(int type, int layers, int bottle_colour) {
    switch (type) {
    case MOVE_STONE:
        return layers >= 1 ? numbered("move_stone", layers) : std::string{};
    case MOVE_HARD:
        return layers >= 1 ? numbered("hard_move_stone", layers) : std::string{};
    case MOVE_BUG:
        return layers == 1 ? "move_stone_bug.png" : std::string{};
    case MOVE_BOTTLE:
        if (layers == 2) return "bottle_empty.png";
        if (layers == 1) return numbered("bottle", bottle_colour);
        return {};
    default:
        return {};
    }
}

// Colours in play on the running board.
int running_colours() {
    if (g != nullptr && g->screen != nullptr) return g->screen->ii_colors;
    static bool logged = false;
    if (!logged) {
        logged = true;
        plat::log("CandyCell", "no running board for a same-colour face; taking " +
                                   std::to_string(fallback_colours) + " colours");
    }
    return fallback_colours;
}
}  // namespace

std::string CandyCell::of_get_tex_file_symbol(bool /*flag*/) const {
    if (map_state != 1) return {};
    if (in(symbol, SYMBOL_COLOR_0, SYMBOL_COLOR_7)) return colour_piece_picture(symbol, tool);
    switch (symbol) {
    case SYMBOL_COLORLESS:
        if (tool == TOOL_SAME) return "same.png";
        if (tool == TOOL_WHEEL) return "wheel.png";
        return {};
    case SYMBOL_STONE:
        return stone_picture(stone_type, stone_level, stone_color);
    case SYMBOL_CHOCOLATE:
        return chocolate_level >= 1 ? batch_back : std::string{};
    case SYMBOL_MOVE_STONE:
        return move_stone_picture(move_stone_type, move_stone_level, bottle_color);
    case SYMBOL_GOODS_12:
    case SYMBOL_GOODS_13:
        return batch_back;
    default:
        return {};
    }
}

std::string CandyCell::of_get_tex_file_tool() const {
    if (map_state != 1 || !in(symbol, SYMBOL_COLOR_0, SYMBOL_COLOR_7) || tool <= TOOL_NONE) return {};
    if (tool == TOOL_ADD_5_SECONDS) return "add5seconds.png";
    if (tool == TOOL_ADD_5_MOVES) return "add5moves.png";
    if (tool == TOOL_TIMER_BOMB && bomb_timer >= 0) return numbered("num", bomb_timer);
    return {};
}

std::string CandyCell::of_get_spine_symbol_face() {
    if (map_state != 1) return {};
    if (in(symbol, SYMBOL_COLOR_0, SYMBOL_COLOR_7)) {
        switch (tool) {
        case TOOL_LINE_ROW:
            return "face_row";
        case TOOL_LINE_COL:
            return "face_col";
        case TOOL_BOMB:
            return "face_bomb";
        case TOOL_FISH:
            return "face_fish";
        default:
            return {};
        }
    }
    if (symbol != SYMBOL_COLORLESS) return {};
    if (tool == TOOL_WHEEL) return "face_wheel";
    if (tool != TOOL_SAME) return {};
    // A same-colour piece shows the colour it aims at; one outside the colours in play (or
    // none yet) is drawn once and kept.
    const int colours = running_colours();
    if (tool_color < 0 || tool_color >= colours) tool_color = colours > 0 ? std::rand() % colours : 0;
    return "face_same" + std::to_string(tool_color);
}
