#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "LevelText.h"
#include "board/CandyScreen.h"

// Points print as (row,col) in failure messages.
inline void PrintTo(const CellPoint& p, std::ostream* os) {
    *os << "(" << p.row << "," << p.col;
    if (p.extra != 0) *os << "," << p.extra;
    *os << ")";
}

// Small boards for the clear rules, written cell by cell, top row first, cells separated by
// blanks. Each cell is a piece character and an optional special character:
//   pieces:   . empty   0-7 colour   * colourless (with S or W)   x y goods 12, 13
//             C chocolate   s plain stone   K coloured-block anchor (fills 2 x 2)   j move stone
//             w empty bottle   b bug   # not playable
//   specials: - row line   | column line   3 tool 3   B bomb   S same-colour   F fish   W wheel
//             T timer bomb (3 moves)
// The text becomes a level text with map, symbol, tool and bomb_timer layers (plus `layers`)
// and is loaded with rand() seeded, so that nothing on the board is random.
namespace clear_fixture {

inline std::vector<std::string> cells_of(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    for (char ch : line + " ") {
        if (ch == ' ') {
            if (!cell.empty()) out.push_back(cell);
            cell.clear();
        } else {
            cell += ch;
        }
    }
    return out;
}

inline std::string symbol_code(char piece) {
    switch (piece) {
        case '.': case '#': return "-1";
        case '*': return "8";
        case 'x': return "12";
        case 'y': return "13";
        case 'C': return "1001";
        case 's': return "901";
        case 'K': return "931";
        case 'j': return "1101";
        case 'w': return "1140";
        case 'b': return "01120";
        default: return std::string(1, piece);
    }
}

inline int tool_code(char special) {
    switch (special) {
        case '-': return 1;
        case '|': return 2;
        case '3': return 3;
        case 'B': return 4;
        case 'S': return 5;
        case 'F': return 6;
        case 'W': return 7;
        case 'T': return 10;
        default: return 0;
    }
}

inline std::string level(const std::vector<std::string>& rows,
                         const std::vector<std::pair<std::string, std::string>>& layers = {}, int colours = 4,
                         const std::string& extra = "") {
    std::string map, symbol, tool, timer;
    int cols = 0;
    for (const std::string& line : rows) {
        const auto cells = cells_of(line);
        cols = static_cast<int>(cells.size());
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const std::string sep = c == 0 ? "" : ",";
            const char special = cells[c].size() > 1 ? cells[c][1] : ' ';
            map += cells[c][0] == '#' ? '0' : '1';
            symbol += sep + symbol_code(cells[c][0]);
            tool += sep + std::to_string(tool_code(special));
            timer += sep + std::string(special == 'T' ? "3" : "0");
        }
        map += "\n";
        symbol += "\n";
        tool += "\n";
        timer += "\n";
    }
    std::vector<std::pair<std::string, std::string>> all = {
        {"map", map}, {"symbol", symbol}, {"tool", tool}, {"bomb_timer", timer}};
    all.insert(all.end(), layers.begin(), layers.end());
    return level_text(static_cast<int>(rows.size()), cols, colours, all, extra);
}

inline std::unique_ptr<CandyScreen> make(const std::vector<std::string>& rows,
                                         const std::vector<std::pair<std::string, std::string>>& layers = {},
                                         int colours = 4, const std::string& extra = "") {
    return load(level(rows, layers, colours, extra));
}

// The clear marks, top row first: '.' unmarked, the reason code (1-9, A-F) of a cell hit once,
// '+' for a cell hit more than once; cells joined by blanks.
inline std::vector<std::string> marks(const CandyScreen& s) {
    std::vector<std::string> out;
    for (int r = s.ii_rows - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < s.ii_cols; ++c) {
            const auto& reasons = s.clear_records[r][c].reasons;
            char ch = '.';
            if (reasons.size() > 1) {
                ch = '+';
            } else if (reasons.size() == 1) {
                const int v = reasons[0];
                ch = v >= 0 && v <= 9 ? static_cast<char>('0' + v) : v <= 15 ? static_cast<char>('A' + v - 10) : '?';
            }
            if (c > 0) line += ' ';
            line += ch;
        }
        out.push_back(line);
    }
    return out;
}

// The pieces in the fixture's own characters, top row first, cells joined by blanks; a stone,
// chocolate or moving obstacle shows its layers after its character.
inline std::vector<std::string> pieces(const CandyScreen& s) {
    static const char tools[] = " -|3BSFWsmTEL";
    std::vector<std::string> out;
    for (int r = s.ii_rows - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < s.ii_cols; ++c) {
            const CandyCell& x = *s.cells[r][c];
            std::string cell;
            if (x.map_state != 1) {
                cell = "#";
            } else if (x.symbol == SYMBOL_EMPTY) {
                cell = ".";
            } else if (x.symbol >= 0 && x.symbol <= 8) {
                cell = x.symbol == 8 ? "*" : std::string(1, static_cast<char>('0' + x.symbol));
                if (x.tool > 0 && x.tool <= 12) cell += tools[x.tool];
            } else if (x.symbol == SYMBOL_STONE) {
                cell = (x.stone_type >= 20 && x.stone_type <= 23 ? "K" : "s") + std::to_string(x.stone_level);
            } else if (x.symbol == SYMBOL_CHOCOLATE) {
                cell = "C" + std::to_string(x.chocolate_level);
            } else if (x.symbol == SYMBOL_MOVE_STONE) {
                const char kind = x.move_stone_type == MOVE_BOTTLE ? 'w' : x.move_stone_type == MOVE_BUG ? 'b' : 'j';
                cell = std::string(1, kind) + std::to_string(x.move_stone_level);
            } else {
                cell = x.symbol == SYMBOL_GOODS_12 ? "x" : "y";
            }
            if (c > 0) line += ' ';
            line += cell;
        }
        out.push_back(line);
    }
    return out;
}

inline CandyCell& at(CandyScreen& s, int row, int col) { return *s.cells[row][col]; }

}  // namespace clear_fixture
