// The symbol and second-colour layers, and the conversion of the map file's tiles.
#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "board/CandyScreenLoader.h"
#include "board/LevelFormat.h"
#include "core/PF.h"

namespace {
namespace lf = level_format;

// Letter codes of the symbol layer and the number each stands for ("*" = a random colour).
const char* letter_code(char letter) {
    // The cast keeps a char with a negative value out of tolower, where it would be undefined
    // behaviour; upper and lower case count the same.
    switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'a': return "901";
        case 'b': return "902";
        case 'c': return "903";
        case 'd': return "904";
        case 'e': return "905";
        case 'f': return "910";
        case 'g': return "921";
        case 'm': return "931";
        case 'h': return "1001";
        case 'i': return "1002";
        case 'j': return "1101";
        case 'k': return "1102";
        case 'o': return "1103";
        case 'p': return "1104";
        case 'q': return "1105";
        case 'n': return "*";
        case 'w': return "1140";
        case 'x': return "12";
        case 'y': return "13";
        case 'z': return "-1";
        // No match returns nullptr, which lets the caller keep a single digit such as "3" as it
        // stands.
        default: return nullptr;
    }
}

// Cell text of a map-file tile in the symbol and second-colour layers.
const char* tile_text(std::int64_t tile) {
    switch (tile) {
        case 0:
        case 10: return "-1";
        case 4: return "0";
        case 5: return "1";
        case 6: return "2";
        case 7: return "3";
        case 8: return "4";
        case 9: return "5";
        case 11: return "*";
        case 12: return "H";
        case 16: return "M";
        case 17: return "X";
        case 18: return "J";
        case 19: return "A";
        case 20: return "B";
        case 21: return "C";
        case 22: return "N";
        // A tile without an entry becomes an empty cell; its comma is still written, so the
        // columns after it keep their places.
        default: return "";
    }
}

void set_stone(CandyCell& c, int type, int layers) {
    c.symbol = SYMBOL_STONE;
    c.stone_type = type;
    c.stone_level = layers;
}
}  // namespace

// Replaces the layer only once the map yields at least three characters for the name, so text
// already in the layer survives a map without it.
void CandyScreenLoader::parse_tmx_standard1(std::string& layer, const std::string& name, const std::string& map) {
    if (map.size() < 10) return;
    std::string data = PF::key_tmx_matrix(map, name);
    if (data.size() < 3) return;
    // These two layers keep their commas because a cell's text can be longer than one character;
    // the other layers lose theirs.
    if (name == "symbol" || name == "color2") {
        std::string text;
        for (const std::string& line : PF::spilt(data, "\n")) {
            if (line.size() < 3) continue;
            if (text.size() >= 3) text += "\n";
            for (const std::string& token : PF::spilt(line, ",")) {
                if (token.empty()) continue;
                text += tile_text(PF::read_long(token));
                text += ",";
            }
        }
        data = std::move(text);
    } else if (name == "jelly") {
        PF::replaceall(data, "3", "1");
        PF::replaceall(data, ",", "");
    } else if (name == "lock") {
        // The number must be replaced while commas still separate the tiles: "0,23,0" becomes
        // "010", whereas without them a 2 beside a 3 would read as 23.
        PF::replaceall(data, "23", "1");
        PF::replaceall(data, ",", "");
    } else {
        PF::replaceall(data, ",", "");
    }
    layer = std::move(data);
}

// Works in three passes: fixed codes, then random colours, then the cells that belong to 2 x 2
// anchors. map_state must be loaded beforehand, since the last pass reads it, and ii_colors must
// not be zero when a random colour is drawn.
void CandyScreenLoader::load_d_symbol(std::string text) {
    const auto codes = PF::parse_matrix_string(text, ",", ii_rows, ii_cols, "*");
    auto random = PF::create_matrix(ii_rows, ii_cols, false);

    for (int r = 0; r < ii_rows; ++r) {
        for (int col = 0; col < ii_cols; ++col) {
            std::string code = codes[r][col];
            if (code.size() == 1) {
                if (const char* number = letter_code(code[0])) code = number;
            }
            // 1120 is treated as a random colour, so it has to be turned into "*" before the test
            // that follows.
            if (code == "1120") code = "*";
            if (code == "*") {
                random[r][col] = true;
                continue;
            }
            CandyCell& c = cell(r, col);
            const std::int64_t n = PF::read_long(code);
            // 2 x 2 anchors need the row above and the column to the right.
            const bool room = r < ii_rows - 1 && col < ii_cols - 1;
            // Codes up to 99 are the symbol number itself, negatives included. They carry no layer
            // count, so a stone or chocolate written this way starts with one layer.
            if (n <= 99) {
                c.symbol = static_cast<int>(std::max<std::int64_t>(n, INT32_MIN));
                c.move_stone_level = 1;
                if (n == SYMBOL_STONE) set_stone(c, STONE_PLAIN, 1);
                if (n == SYMBOL_CHOCOLATE) c.chocolate_level = 1;
            } else if (n >= 900 && n <= 999) {
                // The last two digits give the layers of a plain stone: 903 % 100 = 3.
                const int low = static_cast<int>(n % 100);
                if (n >= lf::CODE_STONE_1 && n <= lf::CODE_STONE_5) {
                    set_stone(c, STONE_PLAIN, low);
                } else if (n == lf::CODE_OIL_STONE) {
                    set_stone(c, STONE_OIL, 1);
                } else if (n == lf::CODE_PIE && room) {
                    // Only the anchor is set here. Its other three cells come later in this loop,
                    // where their own codes would overwrite anything written now, so the last pass
                    // fills them in.
                    set_stone(c, STONE_PIE_10, 3);
                } else if (n == lf::CODE_BLOCK && room) {
                    set_stone(c, STONE_BLOCK_20, 6);
                } else {
                    // Takes unknown codes in this range and also anchors on the last row or
                    // column, which have no space for four cells.
                    c.symbol = screen->of_get_rand_symbol(r, col);
                }
            } else if (n >= 1000 && n <= 1099) {
                const int low = static_cast<int>(n % 100);
                if (n == lf::CODE_CHOCOLATE_1 || n == lf::CODE_CHOCOLATE_2) {
                    c.symbol = SYMBOL_CHOCOLATE;
                    c.chocolate_level = low;
                } else {
                    c.symbol = screen->of_get_rand_symbol(r, col);
                }
            } else if (n >= 1100 && n <= 1199) {
                const int low = static_cast<int>(n % 100);
                if (n == lf::CODE_BOTTLE) {
                    c.symbol = SYMBOL_MOVE_STONE;
                    c.move_stone_level = 2;
                    c.move_stone_type = MOVE_BOTTLE;
                    c.bottle_color = -1;
                } else if (n == lf::CODE_BUG) {
                    c.symbol = SYMBOL_MOVE_STONE;
                    c.move_stone_level = 1;
                    c.move_stone_type = MOVE_BUG;
                } else if (n >= lf::CODE_MOVE_STONE_1 && n <= lf::CODE_MOVE_STONE_5) {
                    c.symbol = SYMBOL_MOVE_STONE;
                    c.move_stone_level = low;
                    c.move_stone_type = MOVE_STONE;
                } else {
                    c.symbol = screen->of_get_rand_symbol(r, col);
                }
            } else {
                c.symbol = screen->of_get_rand_symbol(r, col);
            }
        }
    }

    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            if (random[r][c]) cell(r, c).symbol = std::rand() % screen->ii_colors;
        }
    }

    // Completion of the 2 x 2 pies and coloured blocks. An anchor completes only over four
    // playable cells that no earlier completion took; otherwise it becomes a plain piece,
    // as an anchor without room does.
    auto taken = PF::create_matrix(ii_rows, ii_cols, false);
    for (int r = 0; r + 1 < ii_rows; ++r) {
        for (int c = 0; c + 1 < ii_cols; ++c) {
            CandyCell& anchor = cell(r, c);
            if (anchor.symbol != SYMBOL_STONE) continue;
            if (anchor.stone_type != STONE_PIE_10 && anchor.stone_type != STONE_BLOCK_20) continue;
            // The anchor itself isn't looked up in taken: a cell used by an earlier completion now
            // has a part's type and was skipped above. With anchors at (0,0) and (0,1), the first
            // turns the second into its part. An anchor at (1,0) fails after one at (0,1) has
            // completed, because it needs the taken cell (1,1).
            const bool fits = cell(r + 1, c).map_state == 1 && cell(r + 1, c + 1).map_state == 1 &&
                              cell(r, c + 1).map_state == 1 && anchor.map_state == 1 && !taken[r + 1][c] &&
                              !taken[r + 1][c + 1] && !taken[r][c + 1];
            if (!fits) {
                // Type and layers are reset because the first pass gave the anchor 3 or 6 layers,
                // which the new symbol would otherwise keep.
                anchor.stone_type = STONE_PLAIN;
                anchor.stone_level = 0;
                anchor.symbol = screen->of_get_rand_symbol(r, c);
                continue;
            }
            taken[r + 1][c] = taken[r + 1][c + 1] = taken[r][c + 1] = true;
            if (anchor.stone_type == STONE_PIE_10) {
                set_stone(cell(r + 1, c), STONE_PIE_11, 3);
                set_stone(cell(r + 1, c + 1), STONE_PIE_12, 3);
                set_stone(cell(r, c + 1), STONE_PIE_13, 3);
            } else {
                anchor.stone_color = std::rand() % screen->ii_colors;
                const std::pair<int, int> parts[] = {{r + 1, c}, {r + 1, c + 1}, {r, c + 1}};
                int type = STONE_BLOCK_21;
                for (auto [pr, pc] : parts) {
                    CandyCell& part = cell(pr, pc);
                    // type++ gives the parts consecutive types from STONE_BLOCK_21 in the order
                    // above, diagonal, right, so the order of the array matters.
                    set_stone(part, type++, 6);
                    part.stone_color = std::rand() % screen->ii_colors;
                }
            }
        }
    }
}

// Must run after load_d_symbol, because a random second colour is compared with the symbol already
// in the cell.
void CandyScreenLoader::load_d_color2(std::string text) {
    const auto codes = PF::parse_matrix_string(text, ",", ii_rows, ii_cols, "-1");
    for (int r = 0; r < ii_rows; ++r) {
        for (int col = 0; col < ii_cols; ++col) {
            CandyCell& c = cell(r, col);
            if (codes[r][col] == "*") {
                int k = screen->of_get_rand_symbol(r, col);
                // Steps off a colour equal to the symbol, wrapping at zero: with 5 colours, 3
                // becomes 2 and 0 becomes 4.
                if (k == c.symbol) k = k == 0 ? screen->ii_colors - 1 : k - 1;
                c.color2 = k;
            } else {
                c.color2 = PF::read_long_int(codes[r][col]);
            }
        }
    }
}
