// Whole playouts of plain boards on the play loop, beside a minimal collapse move on the same
// boards. Random 9 x 9 and 15 x 15 boards of 5 colours (2,000 of each a run, fewer when
// PLAYOUT_BOARDS says so, as CI does to stay short), every cell playable and nothing else on them, are played for 24 and 70 moves by one
// rule: tap the first tappable cell, top row first and left to right. Each board is started as
// a level under the level scene outside the timed region; the timed part is every tap and the
// 1/60 s ticks until the board is ready again. The reference plays the same board right after,
// so that the ratio ours / reference holds on a loaded machine where absolute times do not.
// Both are timed in the thread's CPU time; allocations are counted only inside the timed
// regions.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "board/CandyScreen.h"
#include "driver/PlainLevel.h"
#include "driver/PlayRunner.h"
#include "state/CandyManager.h"

// ---- Allocation counting: every operator new and malloc of the process goes through here, and
// is counted while `counting` is set.

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t n, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);
extern "C" void __libc_free(void* p);

namespace {
bool counting = false;
std::int64_t allocations = 0;

void* counted(std::size_t size) {
    if (counting) ++allocations;
    void* p = __libc_malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
}  // namespace

extern "C" void* malloc(std::size_t size) {
    if (counting) ++allocations;
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t n, std::size_t size) {
    if (counting) ++allocations;
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
    if (counting) ++allocations;
    return __libc_realloc(p, size);
}
extern "C" void free(void* p) { __libc_free(p); }

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return __libc_malloc(size == 0 ? 1 : size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return __libc_malloc(size == 0 ? 1 : size); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }

namespace {

constexpr int board_count = 2000;
constexpr int colour_count = 5;

// The thread's own CPU time: on a shared machine the wall clock also counts the time other
// programs hold the core.
double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// ---- The reference: a minimal collapse move on a flat array, row 0 at the bottom.

struct FlatBoard {
    int rows;
    int cols;
    std::vector<int> cell;
    std::vector<int> stack;
    std::vector<unsigned char> seen;

    int at(int r, int c) const { return cell[static_cast<std::size_t>(r * cols + c)]; }

    // The first cell with a neighbour of its colour, top row first, left to right; -1 when none.
    int first_tappable() const {
        for (int r = rows - 1; r >= 0; --r) {
            for (int c = 0; c < cols; ++c) {
                const int v = at(r, c);
                if ((c + 1 < cols && at(r, c + 1) == v) || (c > 0 && at(r, c - 1) == v) ||
                    (r + 1 < rows && at(r + 1, c) == v) || (r > 0 && at(r - 1, c) == v)) {
                    return r * cols + c;
                }
            }
        }
        return -1;
    }

    // Flood fill from the tapped cell, clear, drop each column, refill from rand(); the cells
    // cleared.
    int move(int start) {
        const int value = cell[static_cast<std::size_t>(start)];
        std::fill(seen.begin(), seen.end(), 0);
        stack.clear();
        stack.push_back(start);
        seen[static_cast<std::size_t>(start)] = 1;
        int cleared = 0;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            cell[static_cast<std::size_t>(i)] = -1;
            ++cleared;
            const int r = i / cols;
            const int c = i % cols;
            auto visit = [&](int rr, int cc) {
                const auto j = static_cast<std::size_t>(rr * cols + cc);
                if (seen[j] == 0 && cell[j] == value) {
                    seen[j] = 1;
                    stack.push_back(static_cast<int>(j));
                }
            };
            if (r > 0) visit(r - 1, c);
            if (r + 1 < rows) visit(r + 1, c);
            if (c > 0) visit(r, c - 1);
            if (c + 1 < cols) visit(r, c + 1);
        }
        for (int c = 0; c < cols; ++c) {
            int to = 0;
            for (int r = 0; r < rows; ++r) {
                const int v = at(r, c);
                if (v >= 0) cell[static_cast<std::size_t>(to++ * cols + c)] = v;
            }
            for (; to < rows; ++to) cell[static_cast<std::size_t>(to * cols + c)] = std::rand() % colour_count;
        }
        return cleared;
    }
};

// ---- Ours: the same boards as level texts, on the level scene.

CellPoint first_tappable(const PlayRunner& runner, const CandyScreen& board) {
    for (int r = board.ii_rows - 1; r >= 0; --r) {
        for (int c = 0; c < board.ii_cols; ++c) {
            if (runner.can_accept(r, c)) return CellPoint{r, c, 0};
        }
    }
    return CellPoint{};
}

struct Totals {
    double ns = 0;
    double ref_ns = 0;
    std::int64_t moves = 0;
    std::int64_t ref_moves = 0;
    std::int64_t cleared = 0;
    std::int64_t ref_cleared = 0;
    std::int64_t allocations = 0;
};

void playout(benchmark::State& state, int size, int moves) {
    bench_scene_set_up("playout-bench", true);
    std::vector<std::string> texts;
    texts.reserve(board_count);
    for (int i = 0; i < board_count; ++i) {
        texts.push_back(plain_level_text(size, size, colour_count, moves + 5, static_cast<unsigned>(1000 * size + i)));
    }
    Totals t;
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& text = texts[next];
        const auto seed = static_cast<unsigned>(next + 1);
        next = (next + 1) % texts.size();

        std::srand(seed);
        PlayRunner runner;
        if (!runner.start_texts(text, "")) {
            state.SkipWithError(runner.error().c_str());
            return;
        }
        // The first move of a level played for the first time stores its progress record; the
        // write is the disk's time, not the loop's.
        g->ib_level_new = false;
        const CandyScreen& board = runner.board();
        // The reference's board: the colours the level start left on the cells.
        FlatBoard flat{size, size, std::vector<int>(static_cast<std::size_t>(size * size)), {}, {}};
        flat.seen.resize(flat.cell.size());
        flat.stack.reserve(flat.cell.size());
        for (int r = 0; r < size; ++r) {
            for (int c = 0; c < size; ++c) flat.cell[static_cast<std::size_t>(r * size + c)] = board.cells[r][c]->symbol;
        }

        allocations = 0;
        counting = true;
        const double start = cpu_seconds();
        int played = 0;
        for (; played < moves && runner.outcome() == PlayRunner::PLAYING; ++played) {
            const CellPoint tap = first_tappable(runner, board);
            if (tap.row < 0) break;
            t.cleared += runner.tap(tap.row, tap.col).cleared;
        }
        const double end = cpu_seconds();
        counting = false;
        t.allocations += allocations;
        t.moves += played;
        const double ours = end - start;
        t.ns += ours * 1e9;

        std::srand(seed);
        const double ref_start = cpu_seconds();
        int ref_played = 0;
        for (; ref_played < moves; ++ref_played) {
            const int tap = flat.first_tappable();
            if (tap < 0) break;
            t.ref_cleared += flat.move(tap);
        }
        const double ref_end = cpu_seconds();
        t.ref_moves += ref_played;
        t.ref_ns += (ref_end - ref_start) * 1e9;
        benchmark::DoNotOptimize(flat.cell.data());
        state.SetIterationTime(ours);
    }
    const auto per = [](double total, std::int64_t n) { return n > 0 ? total / static_cast<double>(n) : 0.0; };
    const double ns_per_move = per(t.ns, t.moves);
    const double ref_ns_per_move = per(t.ref_ns, t.ref_moves);
    state.counters["ns_per_move"] = ns_per_move;
    state.counters["ref_ns_per_move"] = ref_ns_per_move;
    state.counters["ratio"] = ref_ns_per_move > 0 ? ns_per_move / ref_ns_per_move : 0.0;
    state.counters["allocs_per_move"] = per(static_cast<double>(t.allocations), t.moves);
    state.counters["cleared_per_move"] = per(static_cast<double>(t.cleared), t.moves);
    state.counters["ref_cleared_per_move"] = per(static_cast<double>(t.ref_cleared), t.ref_moves);
    state.counters["moves_per_board"] = per(static_cast<double>(t.moves), static_cast<std::int64_t>(state.iterations()));
}

// Boards a run plays: PLAYOUT_BOARDS when it holds a number from 1 to board_count.
int boards_per_run() {
    const char* text = std::getenv("PLAYOUT_BOARDS");
    if (text == nullptr) return board_count;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && n >= 1 && n <= board_count ? static_cast<int>(n) : board_count;
}

const bool registered = [] {
    // One iteration plays one board; a run plays the first boards once.
    const int boards = boards_per_run();
    benchmark::RegisterBenchmark("playout/9x9", playout, 9, 24)
        ->UseManualTime()
        ->Iterations(boards)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("playout/15x15", playout, 15, 70)
        ->UseManualTime()
        ->Iterations(boards)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
