// What clears without a tap: the automatic pass over a settled board, the splash of cleared
// pieces onto the obstacles around them, and the hint points of a possible tap.
#include <algorithm>

#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"
#include "board/TapFill.h"

namespace {
bool in(int value, int low, int high) { return value >= low && value <= high; }

bool recorded(const CandyCellClear& record, int kind) {
    return std::find(record.symbols.begin(), record.symbols.end(), kind) != record.symbols.end();
}

// A neighbour hit by a splash takes the source's break delay when it has none or a later one.
void copy_delay(const CandyCellClear& source, CandyCellClear& hit) {
    if (source.effect_delay > 0.0001f && (hit.effect_delay < 0.0001f || hit.effect_delay > source.effect_delay)) {
        hit.effect_delay = source.effect_delay;
    }
}

// The colour an uncoloured bottle takes from the source's recorded kinds: the last colour met
// before the first kind equal to the bottle's own colour, or before the end.
int bottle_colour_from(const CandyCellClear& source, int bottle_colour) {
    int k = -1;
    for (int kind : source.symbols) {
        if (kind >= 0) k = kind;
        if (kind == bottle_colour) break;
    }
    return k;
}

// At most four neighbours, held without an allocation: the splash asks for them four times
// for every marked piece of every pass.
struct Neighbours {
    CellPoint points[4];
    int count = 0;
    const CellPoint* begin() const { return points; }
    const CellPoint* end() const { return points + count; }
};

// The neighbours of a splash source that lie on the board and are playable, in the order of
// CellPoint::get_around (right, left, above, below); none when the source itself is off the
// board.
Neighbours splash_targets(const CandyScreen& s, int row, int col) {
    Neighbours out;
    if (!s.is_on_board(row, col)) return out;
    const CellPoint around[4] = {{row, col + 1, 0}, {row, col - 1, 0}, {row + 1, col, 0}, {row - 1, col, 0}};
    for (const CellPoint& p : around) {
        if (s.is_on_board(p.row, p.col) && s.cells[p.row][p.col]->map_state == 1) out.points[out.count++] = p;
    }
    return out;
}

// Some playable cell holds what a splash may hit: a stone, a moving obstacle, chocolate, oil.
bool holds_splash_target(const CandyScreen& s) {
    for (const auto& line : s.cells) {
        for (const CandyCell* n : line) {
            if (n->map_state == 1 && (n->symbol == SYMBOL_STONE || n->symbol == SYMBOL_MOVE_STONE ||
                                      n->symbol == SYMBOL_CHOCOLATE || n->oil_level > 0)) {
                return true;
            }
        }
    }
    return false;
}

bool stone_takes_splash(const CandyCell& n, const CandyCellClear& source) {
    if (n.symbol != SYMBOL_STONE || n.stone_level <= 0) return false;
    switch (n.stone_type) {
        case STONE_PLAIN:
            return in(n.stone_color, 0, 7) ? recorded(source, n.stone_color) : true;
        case STONE_HARD:
            return n.stone_level == 1;
        default:
            return true;
    }
}
}  // namespace

int CandyScreenClear::do_clear_auto() {
    // The kinds are counted at every automatic pass; the status scan runs only when a cell it
    // could mark exists.
    screen->of_count_kinds();
    if (screen->kinds.may_fire) {
        do_clear_by_status();
    } else {
        for (auto& line : screen->combine_tool) std::fill(line.begin(), line.end(), 0);
    }
    do_exp_around();
    return marked_count_;
}

void CandyScreenClear::do_clear_by_status() {
    CandyScreen& s = *screen;
    const int limit = s.ib_finish ? 100 : 1;
    int fired = 0;
    for (auto& line : s.combine_tool) std::fill(line.begin(), line.end(), 0);

    // Cells whose rules refuse every hit: held by the wind (hold 1), not playable, or under a
    // covering. Marking them would repeat the pass for ever.
    auto refuses_hits = [&](int r, int c) {
        const CandyCell& x = *s.cells[r][c];
        return x.wind_state == 1 || x.map_state != 1 || x.ib_covered != 0;
    };
    auto block_part = [&](int r, int c, int type) {
        const CandyCell& x = *s.cells[r][c];
        return x.symbol == SYMBOL_STONE && x.stone_type == type && x.stone_level == 1 && !refuses_hits(r, c);
    };

    for (int r = s.ii_rows - 1; r >= 0; --r) {
        for (int c = 0; c < s.ii_cols; ++c) {
            CandyCell& x = *s.cells[r][c];
            if (refuses_hits(r, c)) continue;
            CandyCellClear& record = s.clear_records[r][c];
            if (in(x.symbol, 0, 8) && x.ib_clearable) {
                if (fired < limit && x.ib_activated) {
                    record.of_add_reason(REASON_NORMAL, x.symbol);
                    ++fired;
                } else if (x.ib_fire_now) {
                    record.of_add_reason(REASON_NORMAL);
                }
            } else if ((x.symbol == SYMBOL_GOODS_12 || x.symbol == SYMBOL_GOODS_13) && x.ib_exit) {
                record.of_add_reason(REASON_NORMAL);
            }

            // A 2 x 2 coloured block bursts once its four parts are down to their last layer.
            if (r + 1 < s.ii_rows && c + 1 < s.ii_cols && block_part(r, c, STONE_BLOCK_20) &&
                block_part(r + 1, c, STONE_BLOCK_21) && block_part(r + 1, c + 1, STONE_BLOCK_22) &&
                block_part(r, c + 1, STONE_BLOCK_23)) {
                const CellPoint parts[] = {{r, c, 0}, {r + 1, c, 0}, {r + 1, c + 1, 0}, {r, c + 1, 0}};
                for (const CellPoint& p : parts) {
                    s.cells[p.row][p.col]->ib_burst_ready = true;
                    s.clear_records[p.row][p.col].of_add_reason(REASON_BLOCK_BURST);
                }
            }
        }
    }
}

int CandyScreenClear::do_exp_around() {
    CandyScreen& s = *screen;
    // The marked cells in scan order, read from the records alone; a splash that marks a
    // neighbour later in the order adds it, as a scan of the board would meet it.
    std::vector<int>& marked = splash_cells_;
    s.of_get_marked_cells(marked);
    marked_count_ = static_cast<int>(marked.size());
    // Past a few marked pieces, one look at the board costs less than their neighbours: a board
    // without anything a splash hits is left as it is.
    if (marked.size() >= 8 && !holds_splash_target(s)) return 1;
    const int cols = s.ii_cols;
    for (std::size_t k = 0; k < marked.size(); ++k) {
        const int i = marked[k];
        const int r = i / cols;
        const int c = i % cols;
        const CandyCell& x = *s.cells[r][c];
        CandyCellClear& record = s.clear_records[r][c];
        if (x.map_state != 1 || !in(x.symbol, 0, 8) || x.wind_state > 0) continue;
        // The lock and the oil each take one hit before the piece is reached.
        const ClearReason a = x.of_get_clear_symbol_reason(record);
        const ClearReason b = x.lock_level > 0 ? x.of_get_clear_lock_reason(record) : REASON_NONE;
        const bool hard = a == REASON_NORMAL || a == REASON_SAME;
        const bool soft = b == REASON_NORMAL || b == REASON_BOMB || a == REASON_NORMAL || a == REASON_LINE ||
                          a == REASON_BOMB || a == REASON_SAME;
        if (!hard && !soft) continue;
        // The splash runs after every queued action over every marked piece, and most marked
        // pieces touch nothing it could hit: each kind is splashed only when a neighbour has it.
        bool stone = false;
        bool move_stone = false;
        bool chocolate = false;
        bool oil = false;
        for (const CellPoint& p : splash_targets(s, r, c)) {
            const CandyCell& n = *s.cells[p.row][p.col];
            stone = stone || n.symbol == SYMBOL_STONE;
            move_stone = move_stone || n.symbol == SYMBOL_MOVE_STONE;
            chocolate = chocolate || n.symbol == SYMBOL_CHOCOLATE;
            oil = oil || n.oil_level > 0;
        }
        if (!stone && !move_stone && !chocolate && !oil) continue;
        // The splash marks only neighbours: those it marks now are counted, and the ones after
        // this cell in the order (right, then above) are visited later.
        const Neighbours around = splash_targets(s, r, c);
        bool open[4] = {};
        for (int n = 0; n < around.count; ++n) {
            open[n] = s.clear_records[around.points[n].row][around.points[n].col].reasons.empty();
        }
        if (hard) {
            if (stone) do_exp_around_stone(r, c, record);
            if (move_stone) do_exp_around_move_stone(r, c, record);
        }
        if (soft) {
            if (chocolate) do_exp_around_chocolate(r, c, record);
            if (oil) do_exp_around_oil(r, c, record);
        }
        for (int n = 0; n < around.count; ++n) {
            const CellPoint& p = around.points[n];
            if (!open[n] || s.clear_records[p.row][p.col].reasons.empty()) continue;
            ++marked_count_;
            const int next = p.row * cols + p.col;
            if (next < i) continue;
            marked.insert(std::upper_bound(marked.begin() + static_cast<std::ptrdiff_t>(k) + 1, marked.end(), next),
                          next);
        }
    }
    return 1;
}

int CandyScreenClear::do_exp_around_stone(int row, int col, CandyCellClear& source) {
    for (const CellPoint& p : splash_targets(*screen, row, col)) {
        const CandyCell& n = *screen->cells[p.row][p.col];
        if (!stone_takes_splash(n, source)) continue;
        CandyCellClear& hit = screen->clear_records[p.row][p.col];
        hit.of_add_reason(in(n.stone_type, STONE_BLOCK_20, STONE_BLOCK_23) ? REASON_SPECIAL_HIT : REASON_NORMAL);
        copy_delay(source, hit);
    }
    return 1;
}

int CandyScreenClear::do_exp_around_move_stone(int row, int col, CandyCellClear& source) {
    if (!screen->is_on_board(row, col)) return 0;
    // A special piece's own blast does not fill an empty bottle.
    const bool source_special = in(screen->cells[row][col]->tool, 1, 7);
    for (const CellPoint& p : splash_targets(*screen, row, col)) {
        CandyCell& n = *screen->cells[p.row][p.col];
        if (n.symbol != SYMBOL_MOVE_STONE || n.move_stone_level <= 0) continue;
        if (n.move_stone_type == MOVE_BOTTLE) {
            if (n.move_stone_level == 2) {
                if (source_special) continue;
                if (n.bottle_color < 0) n.bottle_color = bottle_colour_from(source, n.bottle_color);
            } else if (n.move_stone_level != 1 || !recorded(source, n.bottle_color)) {
                continue;
            }
        } else if (n.move_stone_type != MOVE_STONE) {
            // Bugs and hard move stones do not take splash.
            continue;
        }
        CandyCellClear& hit = screen->clear_records[p.row][p.col];
        hit.of_add_reason(REASON_NORMAL);
        copy_delay(source, hit);
    }
    return 1;
}

int CandyScreenClear::do_exp_around_chocolate(int row, int col, CandyCellClear& source) {
    for (const CellPoint& p : splash_targets(*screen, row, col)) {
        const CandyCell& n = *screen->cells[p.row][p.col];
        if (n.symbol != SYMBOL_CHOCOLATE || n.chocolate_level <= 0) continue;
        CandyCellClear& hit = screen->clear_records[p.row][p.col];
        hit.of_add_reason(REASON_NORMAL);
        copy_delay(source, hit);
    }
    return 1;
}

int CandyScreenClear::do_exp_around_oil(int row, int col, CandyCellClear& source) {
    for (const CellPoint& p : splash_targets(*screen, row, col)) {
        const CandyCell& n = *screen->cells[p.row][p.col];
        CandyCellClear& hit = screen->clear_records[p.row][p.col];
        // One splash per pass: a second cleared neighbour finds the record taken.
        if (n.oil_level <= 0 || !hit.reasons.empty()) continue;
        hit.of_add_reason(REASON_NORMAL);
        copy_delay(source, hit);
    }
    return 1;
}

int CandyScreenClear::do_exp_around_cake(int row, int col, CandyCellClear& source) {
    for (const CellPoint& p : splash_targets(*screen, row, col)) {
        const CandyCell& n = *screen->cells[p.row][p.col];
        if (n.symbol != SYMBOL_MOVE_STONE || n.move_stone_level <= 0) continue;
        CandyCellClear& hit = screen->clear_records[p.row][p.col];
        hit.of_add_reason(REASON_NORMAL);
        copy_delay(source, hit);
    }
    return 1;
}

std::vector<CellPoint> CandyScreenClear::of_get_help_points() const {
    const CandyScreen& s = *screen;
    if (s.ib_help && !s.help_points.empty()) {
        // A single tutorial tap still names a move.
        if (s.help_points.size() == 1) return {s.help_points[0], s.help_points[0]};
        return s.help_points;
    }
    if (!s.str_helping_magic.empty() && !s.helping_magic_points.empty()) {
        if (s.helping_magic_points.size() == 1) return {s.helping_magic_points[0], s.helping_magic_points[0]};
        return s.helping_magic_points;
    }
    TapFill& group = s.of_tap_fill();
    for (int r = 0; r < s.ii_rows; ++r) {
        for (int c = 0; c < s.ii_cols; ++c) {
            const CandyCell& cell = *s.cells[r][c];
            if (!cell.can_click()) continue;
            if (tap_colour(cell) == 8) return {CellPoint{r, c, 0}, CellPoint{r, c, 0}};
            const int n = group.fill(r, c);
            if (n < 2) continue;
            std::vector<CellPoint> area;
            area.reserve(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) area.push_back(group.at(i));
            return area;
        }
    }
    return {};
}

bool CandyScreenClear::is_have_move() const {
    const CandyScreen& s = *screen;
    if (s.ib_help && !s.help_points.empty()) return true;
    if (!s.str_helping_magic.empty() && !s.helping_magic_points.empty()) return true;
    // A tappable cell whose group has two or more cells has a neighbour of its tap colour.
    const bool groups = TapFill::fits(s.ii_rows, s.ii_cols);
    for (int r = 0; r < s.ii_rows; ++r) {
        for (int c = 0; c < s.ii_cols; ++c) {
            const CandyCell& cell = *s.cells[r][c];
            if (!cell.can_click()) continue;
            const int v = tap_colour(cell);
            if (v == 8) return true;
            if (!groups) continue;
            if ((c + 1 < s.ii_cols && tap_colour(*s.cells[r][c + 1]) == v) ||
                (c > 0 && tap_colour(*s.cells[r][c - 1]) == v) ||
                (r + 1 < s.ii_rows && tap_colour(*s.cells[r + 1][c]) == v) ||
                (r > 0 && tap_colour(*s.cells[r - 1][c]) == v)) {
                return true;
            }
        }
    }
    return false;
}
