// Read-only questions the rules, the level start and the board view ask the board: colour
// matrices, group sizes, counts, cells for specials, booster targets, the tutorial's tap
// check and tests on the action queue.
#include <algorithm>
#include <cstddef>

#include "board/CandyScreen.h"
#include "board/TapFill.h"
#include "core/PF.h"
#include "core/PR.h"

namespace {
// Answers questions about the board by scanning the cells, or the clear records kept beside them,
// without changing a piece. Group sizes come from handing the matrix of tap colours to the area
// fill in PR. Cells for new specials are gathered as candidates and then drawn at random, which
// uses up rand() values. The scans index by ii_rows and ii_cols without further checks, so the
// matrices must already have that size; queries that take a row and column test the position
// first.
bool in(int value, int low, int high) { return value >= low && value <= high; }

bool contains(const std::vector<CellPoint>& points, int row, int col) {
    return std::any_of(points.begin(), points.end(),
                       [&](const CellPoint& p) { return p.row == row && p.col == col; });
}

// Up to n of the candidates drawn at random without repetition, in the order drawn, also when
// n reaches their number: each pick takes rand() modulo the number left.
std::vector<CellPoint> draw(std::vector<CellPoint> candidates, int n) {
    std::vector<CellPoint> out;
    for (; n > 0 && !candidates.empty(); --n) {
        const std::size_t at = static_cast<std::size_t>(std::rand()) % candidates.size();
        out.push_back(candidates[at]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}
}  // namespace

CandyScreen::Matrix<int> CandyScreen::of_get_color_matrix() const {
    auto out = PF::create_matrix(ii_rows, ii_cols, -1);
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) out[r][c] = cells[r][c]->of_get_color();
    }
    return out;
}

CandyScreen::Matrix<int> CandyScreen::of_get_color_matrix_without_tool() const {
    auto out = PF::create_matrix(ii_rows, ii_cols, -1);
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) out[r][c] = cells[r][c]->of_get_color_without_tool();
    }
    return out;
}

// Uses tap_colour just as of_get_tap_color does, so both agree on every cell of the board.
CandyScreen::Matrix<int> CandyScreen::of_get_color_matrix_2() const {
    auto out = PF::create_matrix(ii_rows, ii_cols, -1);
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) out[r][c] = tap_colour(*cells[r][c]);
    }
    return out;
}

int CandyScreen::of_get_tap_color(int row, int col) const {
    return is_on_board(row, col) ? tap_colour(*cells[row][col]) : -1;
}

// Each group is filled once, from its first cell in row order, and its size is written to all its
// cells: a group of four leaves 4 in each. Cells whose tap colour is outside 0..7 keep 0.
CandyScreen::Matrix<int> CandyScreen::of_get_region_count_for_whole_screen() const {
    auto sizes = PF::create_matrix(ii_rows, ii_cols, 0);
    const auto colours = of_get_color_matrix_2();
    auto marks = PF::create_matrix(ii_rows, ii_cols, 0);
    std::vector<plat::Pt> area;
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            if (!in(colours[r][c], 0, 7) || sizes[r][c] != 0) continue;
            const auto n = static_cast<int>(PR::of_find_area(colours, r, c, marks, ii_rows, ii_cols, area));
            for (const plat::Pt& p : area) sizes[static_cast<std::size_t>(p.x)][static_cast<std::size_t>(p.y)] = n;
        }
    }
    return sizes;
}

// marks is passed in and out: a matrix of the wrong size, such as an empty one, is replaced with
// zeros, while one that fits goes to the fill with the marks it already holds. An off-board start
// returns an empty list and leaves marks alone.
std::vector<CellPoint> CandyScreen::of_find_area(const Matrix<int>& grid, int row, int col, Matrix<int>& marks) const {
    std::vector<CellPoint> out;
    if (!is_on_board(row, col)) return out;
    // The test of ii_rows keeps marks[0] from being read on a board without rows.
    if (marks.size() != static_cast<std::size_t>(ii_rows) ||
        (ii_rows > 0 && marks[0].size() != static_cast<std::size_t>(ii_cols))) {
        marks = PF::create_matrix(ii_rows, ii_cols, 0);
    }
    std::vector<plat::Pt> area;
    PR::of_find_area(grid, row, col, marks, ii_rows, ii_cols, area);
    // The fill's points hold the row in x and the column in y.
    out.reserve(area.size());
    for (const plat::Pt& p : area) out.push_back(CellPoint{static_cast<int>(p.x), static_cast<int>(p.y), 0});
    return out;
}

// Counts cells, not reasons: a record with three reasons adds one.
int CandyScreen::of_count_clearing() const {
    int n = 0;
    for (const auto& row : clear_records) {
        for (const CandyCellClear& record : row) n += record.reasons.empty() ? 0 : 1;
    }
    return n;
}

// Clears and refills the caller's vector, so one vector can serve many calls. Each cell is stored
// as row * ii_cols + column, in ascending order: with 9 columns, row 2 and column 3 give 21.
void CandyScreen::of_get_marked_cells(std::vector<int>& out) const {
    out.clear();
    for (int r = 0; r < ii_rows; ++r) {
        const auto& line = clear_records[static_cast<std::size_t>(r)];
        for (int c = 0; c < ii_cols; ++c) {
            if (!line[static_cast<std::size_t>(c)].reasons.empty()) out.push_back(r * ii_cols + c);
        }
    }
}

int CandyScreen::of_count_symbol(int kind) const {
    int n = 0;
    for (const auto& row : cells) {
        for (const CandyCell* c : row) n += c->map_state == 1 && c->symbol == kind ? 1 : 0;
    }
    return n;
}

std::vector<CellPoint> CandyScreen::of_get_finish_succ_tool_active() const {
    std::vector<CellPoint> out;
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            const CandyCell& x = *cells[r][c];
            // Asks for a piece free of lock, oil and wind whose tool lies in 1..7. The symbol may
            // go up to 8 here, where the timer bomb query stops at 7.
            if (x.map_state == 1 && in(x.symbol, 0, 8) && x.lock_level <= 0 && x.oil_level <= 0 &&
                x.wind_state <= 0 && in(x.tool, 1, 7)) {
                out.push_back(CellPoint{r, c, 0});
            }
        }
    }
    return out;
}

// Returns fewer than n cells when the candidates run out.
std::vector<CellPoint> CandyScreen::of_get_finish_succ_tool_create(int n) const {
    std::vector<CellPoint> candidates;
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            if (cells[r][c]->can_create_tool()) candidates.push_back(CellPoint{r, c, 0});
        }
    }
    return draw(candidates, n);
}

std::vector<CellPoint> CandyScreen::of_get_start_game_tool_create(int n) const {
    // The pieces a tutorial shows stay as they are, unless the tutorial teaches a booster.
    const bool keep_region = ib_help && str_helping_magic.empty();
    std::vector<CellPoint> candidates;
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            if (!cells[r][c]->can_create_symbol_or_tool()) continue;
            // help_screen is read only while the region is kept, so it needs the board's size only
            // then.
            if (keep_region && help_screen[r][c] == 1) continue;
            candidates.push_back(CellPoint{r, c, 0});
        }
    }
    return draw(candidates, n);
}

// Accepts a bug with one or more layers, so it also lists those with several, which is_climber in
// src/board/CandyScreenPhases.cpp turns down.
std::vector<CellPoint> CandyScreen::of_get_positions_bug() const {
    std::vector<CellPoint> out;
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            const CandyCell& x = *cells[r][c];
            if (x.map_state == 1 && x.symbol == SYMBOL_MOVE_STONE && x.move_stone_type == MOVE_BUG &&
                x.move_stone_level >= 1) {
                out.push_back(CellPoint{r, c, 0});
            }
        }
    }
    return out;
}

// Complements of_get_bomb_timer_zero_position: a timer bomb on a playable cell with symbol 0..7 is
// in this list while its count is above zero, and in the other from zero down.
std::vector<CellPoint> CandyScreen::of_get_positions_bombtimer() const {
    std::vector<CellPoint> out;
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            const CandyCell& x = *cells[r][c];
            // Only a timer bomb counts: another piece may keep a stale count.
            if (x.map_state == 1 && in(x.symbol, 0, 7) && x.tool == TOOL_TIMER_BOMB && x.bomb_timer > 0) {
                out.push_back(CellPoint{r, c, 0});
            }
        }
    }
    return out;
}

// Tests only map_state and the symbol, so a piece with a tool or under a lock is listed too.
std::vector<CellPoint> CandyScreen::of_get_positions_red() const {
    std::vector<CellPoint> out;
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            const CandyCell& x = *cells[r][c];
            if (x.map_state == 1 && x.symbol == SYMBOL_COLOR_0) out.push_back(CellPoint{r, c, 0});
        }
    }
    return out;
}

// While ib_help is set, region and points must both allow the tap, and helping_magic_points is not
// consulted. Without it those points limit the taps, but only when str_helping_magic is not empty
// and the list holds at least one point.
bool CandyScreen::of_check_help_region_can_clicked(int row, int col) const {
    if (!is_on_board(row, col)) return false;
    if (ib_help) {
        // A tutorial that names no region or no points would otherwise refuse every tap and
        // leave the level unplayable.
        bool any_region = false;
        for (const auto& line : help_screen) {
            any_region = any_region || std::find(line.begin(), line.end(), 1) != line.end();
        }
        const bool in_region = !any_region || help_screen[row][col] == 1;
        const bool at_point = help_points.empty() || contains(help_points, row, col);
        return in_region && at_point;
    }
    if (str_helping_magic.empty()) return true;
    return helping_magic_points.empty() || contains(helping_magic_points, row, col);
}

// Type and stage must match in the same entry; an empty list gives false.
bool CandyScreen::is_have_tool_need_doing(const std::vector<ToolNeeding>& list, const ToolDoingType& type, int stage) {
    return std::any_of(list.begin(), list.end(),
                       [&](const ToolNeeding& t) { return t.type == type && t.stage == stage; });
}

// Looks at the type only, so an entry counts at any stage.
bool CandyScreen::is_have_tool_need_doing_same(const std::vector<ToolNeeding>& list) {
    return std::any_of(list.begin(), list.end(), [](const ToolNeeding& t) {
        return t.type == DOING_SAME || t.type == DOING_SAME_LINE || t.type == DOING_SAME_BOMB ||
               t.type == DOING_FISH_SAME;
    });
}
