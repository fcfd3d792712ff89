// The goals a level takes from its board at level start: jelly and collect kinds always, the
// obstacle goals when the level text asks for them with a marker. Each counts cells or units
// exactly as the goal's progress counts them during play.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "board/CandyScreen.h"

namespace {
// The cell whose piece counts at a position: the one kept under a covering, else the cell.
const CandyCell& counted_cell(const CandyScreen& screen, int row, int col) {
    const CandyCell* cell = screen.cells[row][col];
    // load_s_covering turns a covered cell into a STONE_COVERING stone after copying its piece to
    // cells_under, so reading the cell itself would miss a goal piece hidden there.
    return cell->ib_covered == 1 ? *screen.cells_under[row][col] : *cell;
}

// Sum of `amount` over the playable positions.
template <class Amount>
std::int64_t sum_cells(const CandyScreen& screen, Amount amount) {
    std::int64_t sum = 0;
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            // Playability is read from the board cell itself, before the lookup under a covering.
            if (screen.cells[r][c]->map_state != 1) continue;
            sum += amount(counted_cell(screen, r, c));
        }
    }
    return sum;
}

// Saturates instead of wrapping: 3,000,000,000 comes back as 2,147,483,647. The callers keep the
// full 64-bit sum in `goal`, so the two differ only beyond the int range.
int narrow(std::int64_t n) { return static_cast<int>(std::clamp<std::int64_t>(n, INT_MIN, INT_MAX)); }

// Writes `goal` only when the marker is in the level text. Without it the result is 0 and `goal`
// keeps the value the caller gave it, so callers must set it beforehand if they read it.
template <class Amount>
int count_marked(const CandyScreen& screen, const std::string& level_text, const char* name, std::int64_t& goal,
                 Amount amount) {
    // The "_auto]" ending is part of the search, so "stone_1" looks for "[target_stone_1_auto]"
    // and does not match the marker of "stone_10".
    if (level_text.find(std::string("[target_") + name + "_auto]") == std::string::npos) return 0;
    goal = sum_cells(screen, amount);
    return narrow(goal);
}

// One per matching cell.
template <class Match>
auto each(Match match) {
    // `match` is captured by value because the returned lambda outlives this call's parameter.
    return [match](const CandyCell& c) -> std::int64_t { return match(c) ? 1 : 0; };
}

// The symbol must be tested along with the type: load_d_hard_move_stone changes the symbol but
// leaves the old stone_type in the cell.
bool is_stone(const CandyCell& c, int type) { return c.symbol == SYMBOL_STONE && c.stone_type == type; }
bool is_move_stone(const CandyCell& c, int type) { return c.symbol == SYMBOL_MOVE_STONE && c.move_stone_type == type; }
}  // namespace

// Counts cells, not layers: a cell with jelly 2 adds 1. It reads the board cell directly, since
// covering a cell does not write its jelly field.
int CandyScreen::of_cal_jelly() const {
    int n = 0;
    for (const auto& row : cells) {
        for (const CandyCell* c : row) {
            if (c->map_state == 1 && c->jelly >= 1) ++n;
        }
    }
    return n;
}

// Takes the plain stones with colour -1. of_cal_target_stone_color takes those from 0 up, so no
// stone counts for both goals.
int CandyScreen::of_cal_target_stone_0(const std::string& level_text, std::int64_t& goal) const {
    return count_marked(*this, level_text, "stone_0", goal,
                        each([](const CandyCell& c) { return is_stone(c, STONE_PLAIN) && c.stone_color == -1; }));
}

int CandyScreen::of_cal_target_stone_color(const std::string& level_text, std::int64_t& goal) const {
    return count_marked(*this, level_text, "stone_color", goal,
                        each([](const CandyCell& c) { return is_stone(c, STONE_PLAIN) && c.stone_color >= 0; }));
}

int CandyScreen::of_cal_target_stone_1(const std::string& level_text, std::int64_t& goal) const {
    return count_marked(*this, level_text, "stone_1", goal, each([](const CandyCell& c) { return is_stone(c, STONE_OIL); }));
}

int CandyScreen::of_cal_target_stone_10(const std::string& level_text, std::int64_t& goal) const {
    return count_marked(*this, level_text, "stone_10", goal,
                        each([](const CandyCell& c) { return is_stone(c, STONE_PIE_10); }));
}

int CandyScreen::of_cal_target_stone_20(const std::string& level_text, std::int64_t& goal) const {
    return count_marked(*this, level_text, "stone_20", goal,
                        each([](const CandyCell& c) { return is_stone(c, STONE_BLOCK_20); }));
}

int CandyScreen::of_cal_target_movestone(const std::string& level_text, std::int64_t& goal) const {
    return count_marked(*this, level_text, "movestone", goal,
                        each([](const CandyCell& c) { return is_move_stone(c, MOVE_STONE); }));
}

// A chocolate of level 3 still adds 1; the level only has to be at least 1.
int CandyScreen::of_cal_target_chocolate(const std::string& level_text, std::int64_t& goal) const {
    return count_marked(*this, level_text, "chocolate", goal, each([](const CandyCell& c) {
                            return c.symbol == SYMBOL_CHOCOLATE && c.chocolate_level >= 1;
                        }));
}

// No symbol is tested, so a lock counts whatever piece it holds.
int CandyScreen::of_cal_target_lock(const std::string& level_text, std::int64_t& goal) const {
    return count_marked(*this, level_text, "lock", goal, each([](const CandyCell& c) { return c.lock_level >= 1; }));
}

int CandyScreen::of_cal_target_oil(const std::string& level_text, std::int64_t& goal) const {
    return count_marked(*this, level_text, "oil", goal, each([](const CandyCell& c) { return c.oil_level >= 1; }));
}

// Adds up levels instead of cells: fireflies of level 3 and 200 give a goal of 203, not 2.
int CandyScreen::of_cal_target_firefly(const std::string& level_text, std::int64_t& goal) const {
    return count_marked(*this, level_text, "firefly", goal, [](const CandyCell& c) -> std::int64_t {
        return is_stone(c, STONE_FIREFLY) ? c.stone_level : 0;
    });
}

int CandyScreen::of_cal_target_hard_move_stone(const std::string& level_text, std::int64_t& goal) const {
    return count_marked(*this, level_text, "hard_move_stone", goal,
                        each([](const CandyCell& c) { return is_move_stone(c, MOVE_HARD); }));
}

int CandyScreen::of_cal_target_hardstone1(const std::string& level_text, std::int64_t& goal) const {
    return count_marked(*this, level_text, "hardstone1", goal,
                        each([](const CandyCell& c) { return is_stone(c, STONE_HARD); }));
}

// Unlike the hard move stones, a bottle must also have a level of at least 1 to count.
int CandyScreen::of_cal_target_bottle(const std::string& level_text, std::int64_t& goal) const {
    return count_marked(*this, level_text, "bottle", goal, each([](const CandyCell& c) {
                            return is_move_stone(c, MOVE_BOTTLE) && c.move_stone_level >= 1;
                        }));
}

// Needs no marker and so sets `goal` on every call. `n` is compared as given: 0 would count the
// playable cells whose collect_type is 0.
int CandyScreen::of_cal_target_collect(int n, std::int64_t& goal) const {
    goal = sum_cells(*this, each([n](const CandyCell& c) { return c.collect_type == n; }));
    return narrow(goal);
}
