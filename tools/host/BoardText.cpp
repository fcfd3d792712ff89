/*
 * Turns a CandyScreen into plain text without changing it. Small helpers translate one cell into
 * two characters, the grid functions lay those cells out with row and column numbers, and
 * board_text joins the grids and lists into titled sections, dropping the empty ones. board_grids
 * gets its shorter result by cutting the finished text of board_text at known titles, so a renamed
 * or moved section affects it as well. The letters chosen by the helpers are explained to the
 * reader in board_legend, which is separate text and has to be kept in step by hand.
 */
#include "host/BoardText.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string_view>

#include "board/CandyScreen.h"
#include "board/LevelFormat.h"
#include "core/PF.h"
#include "platform/SpriteFrameCache.h"

namespace {

std::string point(int row, int col) { return "(" + PF::tostring(row) + "," + PF::tostring(col) + ")"; }
std::string point(const CellPoint& p) { return point(p.row, p.col); }

// Keeps a count to one character so the cell stays two wide: 0 and below give '0', 7 gives '7',
// and 10 or more gives '+'.
char count_char(int n) {
    if (n <= 0) return '0';
    return n > 9 ? '+' : static_cast<char>('0' + n);
}

// The tool number is the index into the text, so the order of the characters matters: 0 gives a
// space, 4 gives 'B' and 12 gives 'L'. A new tool needs a character at the end and a higher bound
// in the test.
char tool_char(int tool) {
    static const char chars[] = " -|3BSFWsmTEL";
    return tool >= 0 && tool <= 12 ? chars[tool] : '?';
}

// Upper-case letters stand for stones, lower-case ones for move stones. The four pie types share
// one letter, as do the four block types, so the grid does not tell them apart.
char stone_char(int type) {
    switch (type) {
        case STONE_PLAIN: return 'S';
        case STONE_OIL: return 'O';
        case STONE_PIE_10: case STONE_PIE_11: case STONE_PIE_12: case STONE_PIE_13: return 'P';
        case STONE_BLOCK_20: case STONE_BLOCK_21: case STONE_BLOCK_22: case STONE_BLOCK_23: return 'K';
        case STONE_FIREFLY: return 'F';
        case STONE_HARD: return 'H';
        case STONE_MUSHROOM: return 'M';
        case STONE_COVERING: return 'V';
        case STONE_LOTUS: return 'L';
        case STONE_BIG: return 'G';
        default: return '?';
    }
}

char move_stone_char(int type) {
    switch (type) {
        case MOVE_STONE: return 'j';
        case MOVE_BUG: return 'b';
        case MOVE_HARD: return 'h';
        case MOVE_BOTTLE: return 'w';
        default: return '?';
    }
}

// Two characters: what stands on the cell, then its special or its layer count.
std::string piece_text(const CandyCell& c) {
    // Tested first, so whatever a cell that is not playable still holds is never shown.
    if (c.map_state != 1) return "  ";
    switch (c.symbol) {
        case SYMBOL_EMPTY: return ". ";
        case SYMBOL_COLORLESS: return std::string("*") + tool_char(c.tool);
        // A plain stone with level 2 becomes "S2", and one with level 12 becomes "S+".
        case SYMBOL_STONE: return std::string(1, stone_char(c.stone_type)) + count_char(c.stone_level);
        case SYMBOL_CHOCOLATE: return std::string("C") + count_char(c.chocolate_level);
        case SYMBOL_MOVE_STONE: return std::string(1, move_stone_char(c.move_stone_type)) + count_char(c.move_stone_level);
        case SYMBOL_GOODS_12: return "x ";
        case SYMBOL_GOODS_13: return "y ";
        default:
            // Ordinary colours come after the named symbols. Colour 3 with tool 4 gives "3B", and
            // without a tool it gives "3 ".
            if (c.symbol >= 0 && c.symbol <= 7) return std::string(1, static_cast<char>('0' + c.symbol)) + tool_char(c.tool);
            return "??";
    }
}

// Column numbers over the first character of each two-character cell.
std::string column_labels(int cols) {
    // Five spaces match the width of the row label that grid() prints, "  %2d ", so the numbers
    // stand over their columns.
    std::string out = "     ";
    for (int c = 0; c < cols; ++c) {
        std::string label = PF::tostring(c);
        // Two characters of cell and one space between cells make three, so column 4 becomes "4  "
        // and column 12 becomes "12 ".
        label.resize(3, ' ');
        out += label;
    }
    while (out.back() == ' ') out.pop_back();
    return out + "\n";
}

using CellText = std::function<std::string(const CandyCell&)>;

// A grid of two-character cells, top row first, rows numbered; empty when every cell is
// `blank`.
std::string grid(const CandyScreen& s, const CandyScreen::Matrix<CandyCell*>& layer, const CellText& text,
                 const std::string& blank) {
    // Becomes true at the first cell that differs from both `blank` and two spaces. Cells that are
    // not playable therefore never keep a layer alive.
    bool any = false;
    std::string out = column_labels(s.ii_cols);
    // Row 0 is the bottom row, so counting down prints the board the way it stands.
    for (int r = s.ii_rows - 1; r >= 0; --r) {
        char label[24];
        std::snprintf(label, sizeof label, "  %2d ", r);
        out += label;
        for (int c = 0; c < s.ii_cols; ++c) {
            std::string cell = text(*layer[r][c]);
            if (cell != blank && cell != "  ") any = true;
            // Forces the width that the column labels rely on: "7" is padded to "7 ", and a longer
            // text keeps its first two characters.
            cell.resize(2, ' ');
            out += cell + " ";
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += "\n";
    }
    // An empty result makes section() leave out the title too, which is how unused layers vanish
    // from the output.
    return any ? out : "";
}

// A grid of one number per cell ('.' for 0, blank where not playable).
std::string number_grid(const CandyScreen& s, const std::function<int(const CandyCell&)>& value) {
    return grid(
        s, s.cells,
        [&](const CandyCell& c) -> std::string {
            if (c.map_state != 1) return "  ";
            const int v = value(c);
            // Zero gives the same text that is passed as `blank` below, so a layer of zeros counts
            // as empty.
            return v == 0 ? ". " : PF::tostring(v);
        },
        ". ");
}

// Adds a titled block, or nothing at all for an empty body. Grids already end in a line break; the
// last test adds one only where it is missing, so the next title starts on its own line.
void section(std::string& out, const std::string& title, const std::string& body) {
    if (body.empty()) return;
    out += title + ":\n" + body;
    if (body.back() != '\n') out += "\n";
}

// Explains the tutorial state by repeating the conditions one at a time and naming the first that
// fails. The order matters, because the last return tests nothing: it names the short picture name
// as the reason left once the others are ruled out. Without the level text only "on" or "off" can
// be told.
std::string tutorial_state(const CandyScreen& s, const std::string& level) {
    if (s.ib_help) return "on, picture " + s.str_help_png_begin;
    if (level.empty()) return "off";
    const std::string help = PF::key(level, "help");
    if (help.empty()) return "off (no help section)";
    const std::string magic = PF::key_format(help, "helping_magic_gaming");
    // An empty booster name means the tutorial teaches none and is no obstacle. Otherwise the name
    // has to occur somewhere in the text of known boosters.
    if (!magic.empty() && level_format::boosters.find(magic) == std::string_view::npos) {
        return "off (booster \"" + magic + "\" is not one the game knows)";
    }
    const std::string picture = PF::key_format(help, "help_png_begin");
    if (picture.empty()) return "off (no help_png_begin)";
    if (plat::SpriteFrameCache::shared().find(picture) == nullptr) {
        return "off (picture \"" + picture + "\" is not a loaded frame)";
    }
    return "off (picture name \"" + picture + "\" shorter than 5 characters)";
}

// Describes what a spawning cell produces. A periodic spawner is given by its interval and its
// second kind is not mentioned. Otherwise chances are listed: type 2 with ratio 10 and second type
// 3 with ratio 5 reads "timer bomb 1 in 10, then move stone 1 in 5".
std::string spawner_text(const CandyCell& c) {
    static const char* kinds[] = {"plain", "goods", "timer bomb", "move stone", "chocolate"};
    // A kind outside the table is printed as its number instead of being used as an index.
    auto kind = [](int k) { return k >= 0 && k <= 4 ? std::string(kinds[k]) : PF::tostring(k); };
    if (c.new_type == NEW_NONE) return "plain";
    std::string out = kind(c.new_type);
    if (c.ib_new_periodic) return out + " every " + PF::tostring(c.new_ratio) + " moves";
    out += " 1 in " + PF::tostring(c.new_ratio);
    if (c.new_type2 >= 0) out += ", then " + kind(c.new_type2) + " 1 in " + PF::tostring(c.new_ratio2);
    return out;
}

}  // namespace

// Builds the header, then the grids, then the lists. board_grids depends on this order and on the
// titles: it starts at "pieces (" and ends before the first list, so a new grid belongs above the
// lists.
std::string board_text(const CandyScreen& s, const std::string& level) {
    std::string out;
    out += "board " + PF::tostring(s.ii_rows) + " rows x " + PF::tostring(s.ii_cols) + " columns, " +
           PF::tostring(s.ii_colors) + " colours; top row " + PF::tostring(s.ii_top_row) + "; rows used " +
           PF::tostring(s.ii_rows_used) + ", columns used " + PF::tostring(s.ii_cols_used) + "\n";
    out += std::string("goods spawner: ") + (s.ib_goods_spawner ? "yes" : "no") + "; tutorial: " +
           tutorial_state(s, level) + "\n";
    if (!s.str_load_error.empty()) out += "load error: " + s.str_load_error + "\n";
    out += "pieces (row 0 at the bottom):\n";
    // With an empty `blank`, even an empty playable cell counts as content, so the result is empty
    // only for a board without playable cells.
    const std::string pieces = grid(s, s.cells, piece_text, "");
    out += pieces.empty() ? "  (no playable cell)\n" : pieces;

    section(out, "jelly", number_grid(s, [](const CandyCell& c) { return c.jelly; }));
    section(out, "lock", number_grid(s, [](const CandyCell& c) { return c.lock_level; }));
    section(out, "oil", number_grid(s, [](const CandyCell& c) { return c.oil_level; }));
    section(out, "coin", number_grid(s, [](const CandyCell& c) { return c.coin_level; }));
    section(out, "wind", number_grid(s, [](const CandyCell& c) { return c.wind_state; }));
    // Shifted by one because 0 is drawn as '.': colour 0 shows as 1, and -1 for no colour shows as
    // '.'.
    section(out, "color2", number_grid(s, [](const CandyCell& c) { return c.color2 + 1; }));
    section(out, "bomb_timer", number_grid(s, [](const CandyCell& c) { return c.bomb_timer; }));
    // Other cells give 0 whatever their stone_color holds, so only real stones are shown.
    section(out, "stone colour", number_grid(s, [](const CandyCell& c) {
                return c.symbol == SYMBOL_STONE && c.stone_color >= 0 ? c.stone_color + 1 : 0;
            }));
    section(out, "collect_type", number_grid(s, [](const CandyCell& c) { return c.collect_type; }));
    section(out, "havechocolate", number_grid(s, [](const CandyCell& c) { return c.restore_chocolate; }));
    section(out, "havetool", number_grid(s, [](const CandyCell& c) { return c.restore_tool; }));
    // This layer holds text instead of numbers, so it goes to grid() directly; "0" is its mark for
    // nothing.
    section(out, "haveobstacle", grid(
                                     s, s.cells,
                                     [](const CandyCell& c) -> std::string {
                                         if (c.map_state != 1) return "  ";
                                         return c.str_restore_symbol == "0" ? ". " : c.str_restore_symbol;
                                     },
                                     ". "));
    // Reads the second cell matrix, cells_under, with the same letters as the pieces. Empty cells
    // are turned into the blank text, so the section disappears when nothing lies underneath.
    section(out, "under coverings", grid(
                                        s, s.cells_under,
                                        [](const CandyCell& c) { return c.symbol == SYMBOL_EMPTY ? ". " : piece_text(c); },
                                        ". "));

    // Serves first as a flag that some value is not 0, then is cleared and filled with the
    // complete row, zeros included.
    std::string top;
    for (int v : s.top_half) {
        if (v != 0) top = "yes";
    }
    if (!top.empty()) {
        top.clear();
        for (int v : s.top_half) top += PF::tostring(v) + " ";
        section(out, "map_top_half", "  " + top + "\n");
    }

    // One walk over the board fills all these lists, so their entries run from row 0 upwards,
    // unlike the grids, which start at the top.
    std::string spawners, links, exits, walls, coverings, bigstones;
    for (int r = 0; r < s.ii_rows; ++r) {
        for (int c = 0; c < s.ii_cols; ++c) {
            const CandyCell& cell = *s.cells[r][c];
            if (cell.ib_new) spawners += "  " + point(r, c) + " " + spawner_text(cell) + "\n";
            // A cell with several sources gets one line for each, in the stored order.
            for (const CellPoint& p : cell.from_points) links += "  " + point(r, c) + " takes from " + point(p) + "\n";
            if (cell.ib_exit) exits += " " + point(r, c);
            // Collects the sides of one cell so they share a line, such as "(2,3) up left".
            std::string sides;
            if (cell.ib_bar_up) sides += " up";
            if (cell.ib_bar_down) sides += " down";
            if (cell.ib_bar_left) sides += " left";
            if (cell.ib_bar_right) sides += " right";
            if (!sides.empty()) walls += "  " + point(r, c) + sides + "\n";
            // Only the anchor cell is listed, so a covering over several cells appears once with
            // its size.
            if (cell.ib_covering_anchor != 0) {
                coverings += "  " + point(r, c) + " " + PF::tostring(cell.covering_rows) + " rows x " +
                             PF::tostring(cell.covering_cols) + " columns, colour " +
                             PF::tostring(cell.covering_color) + ", count " + PF::tostring(cell.covering_count) + "\n";
            }
            // The anchor mark alone is not enough: the cell must hold a big stone at this moment
            // to be listed.
            if (cell.ib_bigstone_anchor != 0 && cell.symbol == SYMBOL_STONE && cell.stone_type == STONE_BIG) {
                bigstones += "  " + point(r, c) + " type " + PF::tostring(cell.bigstone_type) + ", " +
                             PF::tostring(cell.bigstone_rows) + " x " + PF::tostring(cell.bigstone_cols) + ", " +
                             PF::tostring(cell.bigstone_hp) + " hit points\n";
            }
        }
    }
    section(out, "spawners", spawners);
    section(out, "links", links);
    if (!exits.empty()) section(out, "exits", " " + exits + "\n");
    section(out, "walls", walls);
    std::string roads;
    for (const auto& path : s.roads) {
        roads += " ";
        for (const CellPoint& p : path) roads += " " + point(p);
        roads += "\n";
    }
    section(out, "roads", roads);
    section(out, "coverings", coverings);
    section(out, "big stones", bigstones);

    // The index selects both the queue matrix and its key in queue_keys, so the two must stay in
    // the same order. The key itself becomes the title.
    for (int i = 0; i < 7; ++i) {
        std::string queues;
        const auto& matrix = s.of_queues(i);
        for (int r = 0; r < s.ii_rows; ++r) {
            for (int c = 0; c < s.ii_cols; ++c) {
                if (matrix[r][c].empty()) continue;
                queues += "  " + point(r, c) + ":";
                for (int code : matrix[r][c]) queues += " " + PF::tostring(code);
                queues += "\n";
            }
        }
        section(out, std::string(level_format::queue_keys[i]), queues);
    }

    // Filled from the stored fields without asking whether the tutorial is on, so its data can
    // appear even when the header says "off".
    std::string tutorial;
    if (!s.str_help_png_begin.empty()) tutorial += "  picture " + s.str_help_png_begin + "\n";
    if (!s.str_help_png_before.empty()) tutorial += "  second picture " + s.str_help_png_before + "\n";
    if (!s.help_points.empty()) {
        tutorial += "  tap";
        for (const CellPoint& p : s.help_points) tutorial += " " + point(p);
        tutorial += "\n";
    }
    if (!s.str_helping_magic.empty()) tutorial += "  teaches " + s.str_helping_magic + "\n";
    if (!s.helping_magic_points.empty()) {
        tutorial += "  booster at";
        for (const CellPoint& p : s.helping_magic_points) tutorial += " " + point(p);
        tutorial += "\n";
    }
    section(out, "tutorial", tutorial);
    std::string region;
    bool any_region = false;
    for (const auto& row : s.help_screen) {
        for (int v : row) any_region = any_region || v != 0;
    }
    // Any value other than 0 brings the region up, but only cells holding 1 are drawn as '#'.
    if (any_region) {
        region = column_labels(s.ii_cols);
        for (int r = s.ii_rows - 1; r >= 0; --r) {
            char label[24];
            std::snprintf(label, sizeof label, "  %2d ", r);
            region += label;
            for (int c = 0; c < s.ii_cols; ++c) region += s.help_screen[r][c] == 1 ? "#  " : ".  ";
            while (region.back() == ' ') region.pop_back();
            region += "\n";
        }
    }
    section(out, "tutorial region", region);
    return out;
}

// Written by hand, not derived from the tables above: a letter changed in tool_char, stone_char or
// move_stone_char has to be changed here too.
std::string board_legend() {
    return "Each cell is two characters: what stands on it, then its special or its layer count.\n"
           "  blank    not a playable cell\n"
           "  .        empty cell\n"
           "  0 to 7   a piece of that colour          *   a colourless special (same-colour or wheel)\n"
           "  S stone  O oil stone  P pie  K coloured block  F firefly  H hard stone  M mushroom\n"
           "  V covering  L lotus  G big stone  C chocolate\n"
           "  j move stone  h hard move stone  b bug  w bottle  x y goods 12 and 13  ? unknown\n"
           "Specials: - row line  | column line  3 tool 3  B bomb  S same-colour  F fish  W wheel\n"
           "  s five more seconds  m five more moves  T timer bomb  E egg  L luck\n"
           "Layer counts are 1 to 9, + for more. In number grids . is 0; color2 and stone colour\n"
           "show the colour + 1, so . means none.\n";
}

// ---- Clear marks.

std::string marks_text(const CandyScreen& s) {
    // Fits a reason into one character: 9 stays '9', 10 becomes 'A' and 15 becomes 'F'.
    auto reason_char = [](int reason) -> char {
        if (reason >= 0 && reason <= 9) return static_cast<char>('0' + reason);
        if (reason >= 10 && reason <= 15) return static_cast<char>('A' + (reason - 10));
        return '?';
    };
    std::string out = column_labels(s.ii_cols);
    for (int r = s.ii_rows - 1; r >= 0; --r) {
        char label[24];
        std::snprintf(label, sizeof label, "  %2d ", r);
        out += label;
        for (int c = 0; c < s.ii_cols; ++c) {
            const auto& reasons = s.clear_records[r][c].reasons;
            std::string cell;
            if (!reasons.empty()) {
                // Only the first reason is spelled out: a cell with reasons 3 and 7 shows "3+",
                // and one with reason 3 alone shows "3 ".
                cell = std::string(1, reason_char(reasons.front())) + (reasons.size() > 1 ? "+" : " ");
            } else {
                cell = s.cells[r][c]->map_state == 1 ? ". " : "  ";
            }
            out += cell + " ";
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += "\n";
    }
    return out;
}

// Calls board_text without the level text, which only affects the header that is cut off here.
std::string board_grids(const CandyScreen& screen) {
    std::string text = board_text(screen);
    const std::size_t start = text.find("pieces (");
    if (start != std::string::npos) text = text.substr(start);
    std::size_t end = std::string::npos;
    // The leading line break ties each title to the start of a line; without it "coverings:" would
    // also match inside "under coverings:" and cut that grid off.
    for (const char* title : {"\nmap_top_half:", "\nspawners:", "\nlinks:", "\nexits:", "\nwalls:", "\nroads:",
                              "\ncoverings:", "\nbig stones:", "\nnew_cell_data", "\ntutorial:"}) {
        // A title that is absent gives npos, the largest value, so the minimum is the earliest
        // title present.
        end = std::min(end, text.find(title));
    }
    // Adding 1 keeps the line break in front of that title, so the last grid ends with a complete
    // line.
    return end == std::string::npos ? text : text.substr(0, end + 1);
}
