/*
 * Builds the board from a level text and its map text, and turns a board back into a screen
 * section. The constructor bounds the sizes, of_build allocates cells and matrices to fit, of_load
 * and of_load_help fill them through a CandyScreenLoader, and the clear rules and tap fill are
 * made last. Refused lines go through of_load_error, which logs them without stopping the load.
 * The board owns its cells, action and rules object through raw pointers that of_release deletes.
 */
#include "board/CandyScreen.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "board/CandyScreenLoader.h"
#include "board/LevelFormat.h"
#include "board/TapFill.h"
#include "core/PF.h"
#include "core/TaggedText.h"
#include "platform/Log.h"
#include "platform/SpriteFrameCache.h"

namespace {
// At most 60 characters of a refused line, control characters shown as '?'.
std::string quote(const std::string& line) {
    constexpr std::size_t limit = 60;
    std::string out = "\"";
    for (std::size_t i = 0; i < line.size() && i < limit; ++i) {
        // Taken as unsigned so that bytes from 0x80 up, as in UTF-8 text, do not turn negative
        // where char is signed and pass for control characters.
        const auto c = static_cast<unsigned char>(line[i]);
        out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    }
    out += '"';
    if (line.size() > limit) out += "...";
    return out;
}

// A size key of the level text; 0 when missing.
std::int64_t read_size(const TaggedText& level, const char* key) { return PF::read_long(level.key(key)); }

// Symbol layer code of a cell, as the loader reads it back.
std::string symbol_code(const CandyCell& c) {
    switch (c.symbol) {
        case SYMBOL_STONE:
            switch (c.stone_type) {
                case STONE_PLAIN:
                    // Layers map onto consecutive codes: level 1 gives CODE_STONE_1 and level 3
                    // gives CODE_STONE_1 + 2. A level outside 1 to 5 falls back to the bare "9".
                    return c.stone_level >= 1 && c.stone_level <= 5
                               ? PF::tostring(level_format::CODE_STONE_1 - 1 + c.stone_level)
                               : "9";
                case STONE_OIL:
                    return PF::tostring(level_format::CODE_OIL_STONE);
                case STONE_PIE_10:
                    return PF::tostring(level_format::CODE_PIE);
                case STONE_BLOCK_20:
                    return PF::tostring(level_format::CODE_BLOCK);
                default:
                    return "9";
            }
        case SYMBOL_CHOCOLATE:
            return c.chocolate_level >= 1 && c.chocolate_level <= 2
                       ? PF::tostring(level_format::CODE_CHOCOLATE_1 - 1 + c.chocolate_level)
                       : "10";
        case SYMBOL_MOVE_STONE:
            switch (c.move_stone_type) {
                case MOVE_STONE:
                    return c.move_stone_level >= 1 && c.move_stone_level <= 5
                               ? PF::tostring(level_format::CODE_MOVE_STONE_1 - 1 + c.move_stone_level)
                               : "11";
                case MOVE_BUG:
                    // "1120" as four characters means a random colour.
                    return "0" + PF::tostring(level_format::CODE_BUG);
                case MOVE_BOTTLE:
                    return PF::tostring(level_format::CODE_BOTTLE);
                default:
                    return "11";
            }
        default:
            return PF::tostring(c.symbol);
    }
}

// The layers that use this are written without a separator, so a count must stay one digit: 12
// becomes 9 rather than reading as two cells.
int capped(int layers) { return std::clamp(layers, 0, 9); }
}  // namespace

CandyScreen::CandyScreen(const std::string& level_text, const std::string& map) {
    const TaggedText level(level_text);
    // Too small a size, or a missing key read as 0, is raised without a note, while too large a
    // size is refused below. The values stay 64-bit until checked, so a huge number cannot wrap
    // into range in the cast to int.
    std::int64_t rows = std::max<std::int64_t>(read_size(level, "row_count"), 4);
    std::int64_t cols = std::max<std::int64_t>(read_size(level, "column_count"), 3);
    // Colour counts out of range are pulled in without a note: a missing key gives 3, and 9 gives
    // 6.
    const std::int64_t colors = std::clamp<std::int64_t>(read_size(level, "color_count"), 3, 6);

    // A flag instead of an early exit, so that both size errors are logged when both apply;
    // str_load_error then keeps the row one.
    bool too_big = false;
    if (rows > level_format::max_rows) {
        of_load_error("row_count", level.key("row_count"), "more than 20 rows");
        too_big = true;
    }
    if (cols > level_format::max_cols) {
        of_load_error("column_count", level.key("column_count"), "more than 20 columns");
        too_big = true;
    }
    if (too_big) {
        // The board of an empty level text, so that callers still get a valid board.
        of_build(4, 3, 3);
        of_load("", "");
        of_load_help("");
    } else {
        of_build(static_cast<int>(rows), static_cast<int>(cols), static_cast<int>(colors));
        of_load(level.key("screen"), map);
        of_load_help(level.key("help"));
    }
    clear = new CandyScreenClear(ii_rows, ii_cols, this);
    tap_fill_ = std::make_unique<TapFill>(*this);

    for (const auto& row : cells) {
        for (const CandyCell* c : row) {
            // A first type below 1 rules the spawner out, whatever its second type is. Of the
            // rest, a periodic spawner counts by its first type alone, any other by either type.
            if (c->map_state != 1 || !c->ib_new || c->new_type < 1) continue;
            if (c->ib_new_periodic ? c->new_type == NEW_GOODS
                                   : c->new_type == NEW_GOODS || c->new_type2 == NEW_GOODS) {
                ib_goods_spawner = true;
            }
        }
    }
}

CandyScreen::~CandyScreen() { of_release(); }

TapFill& CandyScreen::of_tap_fill() const {
    // Made anew when the board size no longer matches, which destroys the old object; a reference
    // from an earlier call does not outlive that.
    if (!tap_fill_ || !tap_fill_->is_for(ii_rows, ii_cols)) tap_fill_ = std::make_unique<TapFill>(*this);
    return *tap_fill_;
}

// Expects a board without cells: assign() would drop existing pointers without deleting them, so
// building again would need of_release first.
void CandyScreen::of_build(int rows, int cols, int colors) {
    ii_rows = rows;
    ii_cols = cols;
    ii_colors = colors;
    ii_rows_used = rows;
    ii_cols_used = cols;
    ii_top_row = rows - 1;
    cells.assign(static_cast<std::size_t>(rows), {});
    cells_under.assign(static_cast<std::size_t>(rows), {});
    for (int r = 0; r < rows; ++r) {
        cells[r].reserve(static_cast<std::size_t>(cols));
        cells_under[r].reserve(static_cast<std::size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            // Both layers get a real cell at every position, which is why the code here
            // dereferences them without a null test.
            cells[r].push_back(new CandyCell());
            cells_under[r].push_back(new CandyCell());
        }
    }
    clear_records = PF::create_matrix(rows, cols, CandyCellClear{});
    // Room for a few hits a pass, so that a pass does not allocate as it marks.
    for (auto& line : clear_records) {
        for (CandyCellClear& record : line) {
            record.reasons.reserve(4);
            record.symbols.reserve(4);
        }
    }
    top_half.assign(static_cast<std::size_t>(cols), 0);
    // The tutorial region starts as the whole board.
    help_screen = PF::create_matrix(rows, cols, 1);
    combine_tool = PF::create_matrix(rows, cols, 0);
    combine_point = PF::create_matrix(rows, cols, CellPoint{});
    action = new ToolNeeding(DOING_NONE);
    tool_needings.reserve(16);
    tool_needings2.reserve(16);
    for (int i = 0; i < 7; ++i) of_queues(i) = PF::create_matrix(rows, cols, std::vector<int>{});
}

// Pointers are nulled and the layers emptied, so a second call finds nothing to delete.
void CandyScreen::of_release() {
    for (auto* layer : {&cells, &cells_under}) {
        for (auto& row : *layer) {
            for (CandyCell*& c : row) {
                delete c;
                c = nullptr;
            }
        }
        layer->clear();
    }
    delete action;
    action = nullptr;
    delete clear;
    clear = nullptr;
}

CandyScreen::Queues& CandyScreen::of_queues(int index) {
    // Index n from 1 to 6 is the queue for step 5 * n, so 3 gives new_cell_data_step_15; 0 and any
    // other number give new_cell_data.
    switch (index) {
        case 1:
            return new_cell_data_step_5;
        case 2:
            return new_cell_data_step_10;
        case 3:
            return new_cell_data_step_15;
        case 4:
            return new_cell_data_step_20;
        case 5:
            return new_cell_data_step_25;
        case 6:
            return new_cell_data_step_30;
        default:
            return new_cell_data;
    }
}

const CandyScreen::Queues& CandyScreen::of_queues(int index) const {
    return const_cast<CandyScreen*>(this)->of_queues(index);
}

void CandyScreen::of_load_error(const std::string& key, const std::string& line, const std::string& why) {
    const std::string text = key + ": " + why + " in " + quote(line);
    plat::log("level", text);
    if (str_load_error.empty()) str_load_error = text;
}

// Reads the map and its fixtures first, then the pieces, then normalises, and adds coverings and
// scripted queues at the end. Layers are looked up by key, so what counts is the order of the load
// calls, not the order of the keys in the text.
void CandyScreen::of_load(const std::string& screen, const std::string& map) {
    CandyScreenLoader loader(ii_rows, ii_cols, this);
    const TaggedText keys(screen);
    auto layer = [&](const char* key) { return keys.key_format(key); };

    std::string map_layer = layer("map");
    const std::string top_half_layer = layer("map_top_half");
    std::string jelly = layer("jelly");
    const std::string spawners = layer("new");
    const std::string links = layer("from");
    const std::string exits = layer("exit");
    const std::string walls = layer("bar");
    const std::string road = layer("road");
    const std::string covering = layer("covering");
    // The layer string and the map text go in together, ahead of the load call for that layer, so
    // the load sees the string as this step leaves it. The same holds for symbol, color2 and lock
    // further down.
    loader.parse_tmx_standard1(map_layer, "map", map);
    loader.parse_tmx_standard1(jelly, "jelly", map);
    loader.load_s_map(map_layer);
    loader.load_s_map_top_half(top_half_layer);
    loader.load_s_jelly(jelly);
    loader.load_s_new(spawners);
    loader.load_s_from(links);
    loader.load_s_exit(exits);
    loader.load_s_bar(walls);
    loader.load_s_road(road);

    std::string symbol = layer("symbol");
    const std::string tool = layer("tool");
    const std::string bomb_timer = layer("bomb_timer");
    std::string color2 = layer("color2");
    std::string lock = layer("lock");
    const std::string oil = layer("oil");
    const std::string coin = layer("coin");
    const std::string wind = layer("wind");
    const std::string collect = layer("collect_type");
    const std::string bigstone = layer("bigstone");
    const std::string havechocolate = layer("havechocolate");
    const std::string havetool = layer("havetool");
    const std::string haveobstacle = layer("haveobstacle");
    loader.parse_tmx_standard1(symbol, "symbol", map);
    loader.parse_tmx_standard1(color2, "color2", map);
    loader.parse_tmx_standard1(lock, "lock", map);
    loader.load_d_symbol(symbol);
    loader.load_d_tool(tool);
    // Has to follow load_d_tool, because a timer is read only for cells that hold a timer bomb.
    loader.load_d_bomb_timer(bomb_timer);
    loader.load_d_color2(color2);
    loader.load_d_lock(lock);
    loader.load_d_oil(oil);
    loader.load_d_coin(coin);
    loader.load_d_wind(wind);

    loader.load_d_stone_0_color(layer("stone_0_color"));
    loader.load_d_firefly(layer("firefly"));
    loader.load_d_mushroom(layer("mushroom"));
    loader.load_d_hardstone(layer("hardstone"));
    loader.load_d_hard_move_stone(layer("hard_move_stone"));
    loader.load_d_havechocolate(havechocolate);
    loader.load_d_havetool(havetool);
    loader.load_d_haveobstacle(haveobstacle);
    loader.load_d_collect(collect);
    loader.load_s_lotus(layer("lotus"));
    loader.load_d_bigstone(bigstone);

    // Waits until the piece layers are in, since one layer alone describes a cell only in part,
    // such as a symbol still without its lock or coin.
    of_format_all();
    loader.of_check_bomb_timers();
    // After the normalisation: the pieces moved under a covering are normalised already, and
    // the covering cells keep the values their line states.
    loader.load_s_covering(covering);

    for (int i = 0; i < 7; ++i) {
        // queue_keys and of_queues must keep the same order, since index i picks both the key and
        // the matrix it fills.
        const std::string key(level_format::queue_keys[i]);
        loader.of_load_data_new(keys.key_format(key), of_queues(i), key);
    }
}

void CandyScreen::of_load_help(const std::string& help) {
    CandyScreenLoader loader(ii_rows, ii_cols, this);
    const TaggedText keys(help);
    str_help_png_begin = keys.key_format("help_png_begin");
    str_help_png_before = keys.key_format("help_png_before");
    const std::string region = keys.key_format("help_screen");
    const std::string points = keys.key_format("help_points");
    str_helping_magic = keys.key_format("helping_magic_gaming");

    // The name is searched for as text inside level_format::boosters. An unknown one drops the
    // opening picture as well and leaves the booster's points unread, but the region and help
    // points below still load. An empty name is no error and takes the other branch.
    if (!str_helping_magic.empty() && level_format::boosters.find(str_helping_magic) == std::string_view::npos) {
        str_helping_magic.clear();
        str_help_png_begin.clear();
    } else {
        for (const std::string& line : PF::spilt(keys.key_format("helping_magic_gaming_points"), "\n")) {
            const auto fields = PF::spilt(line, ",");
            if (fields.size() < 2) continue;
            // Tested as 64-bit numbers before the cast to int, so an oversized number fails the
            // board test and does not wrap onto a cell. Short lines and points off the board are
            // skipped without a note.
            const std::int64_t row = PF::read_long(fields[0]);
            const std::int64_t col = PF::read_long(fields[1]);
            if (is_on_board(row, col)) helping_magic_points.push_back(CellPoint{int(row), int(col), 0});
        }
    }
    loader.load_help_screen(region);
    loader.load_help_points(points);

    // Without its picture in the frame cache the level gets neither a tutorial nor a taught
    // booster, so the frames have to be loaded before the board is built.
    if (plat::SpriteFrameCache::shared().find(str_help_png_begin) == nullptr) {
        str_help_png_begin.clear();
        str_helping_magic.clear();
    }
    // A picture name cleared above has length 0 and fails this test, so the tutorial stays off.
    if (str_help_png_begin.size() >= 5) ib_help = true;
}

void CandyScreen::of_format_all() {
    for (auto& row : cells) {
        for (CandyCell* c : row) c->of_format();
    }
}

bool CandyScreen::can_move_path(const std::vector<CellPoint>& path) const {
    if (path.size() < 2) return false;
    for (const CellPoint& p : path) {
        if (!is_on_board(p.row, p.col) || !cells[p.row][p.col]->can_move()) return false;
    }
    return true;
}

int CandyScreen::of_get_rand_symbol(int row, int col) const {
    // Neighbours off the board read as -1, which the tests below ignore, so edge cells need no
    // cases of their own.
    auto kind = [&](std::int64_t r, std::int64_t c) {
        return is_on_board(r, c) ? cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]->symbol : -1;
    };
    const std::int64_t r = row;
    const std::int64_t c = col;
    const int l1 = kind(r, c - 1), l2 = kind(r, c - 2);
    const int r1 = kind(r, c + 1), r2 = kind(r, c + 2);
    const int u1 = kind(r + 1, c), u2 = kind(r + 2, c);
    const int d1 = kind(r - 1, c), d2 = kind(r - 2, c);

    std::vector<int> candidates;
    for (int k = 0; k < ii_colors; ++k) candidates.push_back(k);
    auto drop = [&](int k) { candidates.erase(std::remove(candidates.begin(), candidates.end(), k), candidates.end()); };
    // A colour is dropped when placing it would make three in a row: two alike to the left, or one
    // on each side. The next lines do the same for the column, the right and below. With 4
    // colours, a pair of 2 on the left, 0 both above and below, and no other match, 1 and 3
    // remain.
    if (l1 >= 0 && (l1 == l2 || l1 == r1)) drop(l1);
    if (u1 >= 0 && (u1 == u2 || u1 == d1)) drop(u1);
    if (r1 >= 0 && r1 == r2) drop(r1);
    if (d1 >= 0 && d1 == d2) drop(d1);

    // Drawn before it is known to be needed, so a call that finds candidates uses two random
    // numbers; moving it into the branch would change the sequence. It serves when the neighbours
    // rule out everything, for example with 3 colours and pairs of 0, 1 and 2 on three sides.
    const int fallback = ii_colors > 0 ? std::rand() % ii_colors : 0;
    if (candidates.empty()) return fallback;
    return candidates[static_cast<std::size_t>(std::rand()) % candidates.size()];
}

CandyScreen::Matrix<int> CandyScreen::of_get_symbol_matrix_random() const {
    auto out = PF::create_matrix(ii_rows, ii_cols, -1);
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            // Each pick looks at the pieces now in `cells`, not at the colours already placed in
            // `out`, and the board stays as it is.
            if (cells[r][c]->map_state == 1) out[r][c] = of_get_rand_symbol(r, c);
        }
    }
    return out;
}

// Each row of the table yields one layer. Spawners, links, exits, walls, roads, wind and coverings
// have no row, so the text does not carry them.
std::string CandyScreen::of_create_string() const {
    struct Layer {
        const char* name;
        const char* separator;
        // Null marks the symbol layer, whose cells are texts rather than numbers.
        int (*value)(const CandyCell&);
    };
    static const Layer layers[] = {
        {"map", "", [](const CandyCell& c) { return c.map_state; }},
        {"jelly", "", [](const CandyCell& c) { return c.jelly; }},
        {"symbol", ",", nullptr},
        {"stone", "", [](const CandyCell& c) { return c.symbol == SYMBOL_STONE ? capped(c.stone_level) : 0; }},
        {"chocolate", "", [](const CandyCell& c) { return c.symbol == SYMBOL_CHOCOLATE ? capped(c.chocolate_level) : 0; }},
        {"move_stone", "",
         [](const CandyCell& c) { return c.symbol == SYMBOL_MOVE_STONE ? capped(c.move_stone_level) : 0; }},
        {"tool", ",", [](const CandyCell& c) { return c.tool; }},
        // The loader reads a timer only for a timer bomb.
        {"bomb_timer", ",", [](const CandyCell& c) { return c.tool == TOOL_TIMER_BOMB ? c.bomb_timer : 0; }},
        {"color2", ",", [](const CandyCell& c) { return c.color2; }},
        {"lock", "", [](const CandyCell& c) { return c.lock_level; }},
        {"oil", "", [](const CandyCell& c) { return c.oil_level; }},
        {"coin", "", [](const CandyCell& c) { return c.coin_level; }},
    };
    std::string out = "\r\n[screen]\r\n";
    for (const Layer& layer : layers) {
        std::string body;
        if (layer.value == nullptr) {
            // Symbol codes are texts: a bug's code keeps its leading zero.
            for (int r = ii_rows - 1; r >= 0; --r) {
                for (int c = 0; c < ii_cols; ++c) {
                    if (c > 0) body += layer.separator;
                    body += symbol_code(*cells[r][c]);
                }
                // Row 0 is the bottom of the board and is written last, so it alone gets no line
                // break here.
                if (r > 0) body += "\r\n";
            }
        } else {
            auto matrix = PF::create_matrix(ii_rows, ii_cols, 0);
            for (int r = 0; r < ii_rows; ++r) {
                for (int c = 0; c < ii_cols; ++c) matrix[r][c] = layer.value(*cells[r][c]);
            }
            body = PF::create_string(matrix, layer.separator);
        }
        out += PF::create_key(layer.name, "\r\n" + body + "\r\n") + "\r\n";
    }
    out += "\r\n[screen]\r\n";
    return out;
}
