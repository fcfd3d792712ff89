/*
 * Drives the level scene by ticking the director and learns what happened from the trace. A start
 * fills the manager `g` and opens a scene, or attach takes the running one; a tap then sends a
 * touch, ticks until the panel is idle or the level ends, and builds its report. Counts come from
 * trace entries read after each tick, scores and moves left from the manager. The trace is shared
 * and read by position, so wherever it is cleared during play, read_ goes back to 0 with it.
 */
#include "driver/PlayRunner.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"
#include "board/CandyTarget.h"
#include "driver/LevelBuildProbe.h"
#include "level/LayerGame.h"
#include "platform/Director.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Trace.h"
#include "play/PanelGame.h"
#include "play/SpriteCandy.h"
#include "scenes/LayerStageMap.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"

namespace {
// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The whole number that ends "name(a, b, n)"; 0 when there is none.
std::int64_t last_number(std::string_view text) {
    // For "of_play_add_coin(1, 25)" the bracket is dropped, start walks back over "25" and the
    // result is 25.
    std::size_t end = text.size();
    if (end > 0 && text[end - 1] == ')') --end;
    std::size_t start = end;
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
    std::int64_t n = 0;
    // Twelve digits at most, so n cannot overflow 64 bits; a longer number is cut to its first
    // twelve.
    for (std::size_t i = start; i < end && i < start + 12; ++i) n = n * 10 + (text[i] - '0');
    return n;
}

bool any_sprite_moving(const PanelGame& panel) {
    for (const auto& line : panel.candy_sprites) {
        for (const SpriteCandy* sprite : line) {
            if (sprite != nullptr && (sprite->ib_moving || sprite->ib_falling)) return true;
        }
    }
    return false;
}
}  // namespace

PlayRunner::PlayRunner() : PlayRunner(Options{}) {}

PlayRunner::PlayRunner(const Options& options) : options_(options) {
    if (options_.configure_director) plat::Director::instance().configure({options_.screen, options_.screen, std::nullopt});
    plat::Trace::reset();
    // Passes and losses are counted from the trace, so it must be on before a scene starts.
    plat::Trace::set_on(true);
}

PlayRunner::~PlayRunner() {
    // A scene taken over by attach is not owned and stays running.
    if (owns_scene_) {
        auto& director = plat::Director::instance();
        // The second tick frees what the level layer's own teardown let go.
        director.run(plat::make<plat::Scene>());
        director.tick();
        director.tick();
    }
    plat::Trace::reset();
}

bool PlayRunner::start_level(int index) {
    if (g == nullptr || g->of_start(index) != 1) {
        error_ = "did not start";
        return false;
    }
    return open_scene();
}

bool PlayRunner::start_texts(const std::string& level, const std::string& map, std::int64_t index) {
    if (g == nullptr) {
        error_ = "no game manager";
        return false;
    }
    // The level is built into parts first and installed only when the build succeeds, so a refusal
    // never reaches install.
    CandyManager::LevelParts parts;
    if (!LevelBuildProbe::build(*g, level, map, parts)) {
        error_ = parts.str_error.empty() ? std::string("the level was refused") : parts.str_error;
        return false;
    }
    LevelBuildProbe::install(*g, parts, index);
    return open_scene();
}

bool PlayRunner::attach() {
    plat::Scene* scene = plat::Director::instance().running_scene();
    layer_ = nullptr;
    if (scene != nullptr) {
        for (plat::Node* child : scene->children()) {
            // There is no break, so with several level layers the last child wins.
            if (auto* layer = child->as<LayerGame>()) layer_ = layer;
        }
    }
    if (layer_ == nullptr || layer_->panel_game == nullptr || g == nullptr || g->screen == nullptr) {
        // With layer_ null, panel() returns null, and a later tap reports OVER instead of using a
        // scene that lacks its parts.
        layer_ = nullptr;
        error_ = "no level scene runs";
        return false;
    }
    owns_scene_ = false;
    // A 9 x 9 board gives 20 * 81 = 1620 passes, the same rule as pass_cap in PassApply.
    cap_ = options_.pass_cap > 0 ? options_.pass_cap : 20 * g->screen->ii_rows * g->screen->ii_cols;
    plat::Trace::set_on(true);
    plat::Trace::clear();
    read_ = 0;
    return true;
}

bool PlayRunner::open_scene() {
    auto& director = plat::Director::instance();
    g->str_tag = LayerStageMap::play_tag;
    plat::Scene* scene = LayerGame::createScene();
    director.run(scene);
    owns_scene_ = true;
    tick();
    // Only the first child is looked at here, while attach searches them all.
    layer_ = scene->children().empty() ? nullptr : scene->children().front()->as<LayerGame>();
    if (layer_ == nullptr || layer_->panel_game == nullptr) {
        layer_ = nullptr;
        error_ = "the level scene was not built";
        return false;
    }
    cap_ = options_.pass_cap > 0 ? options_.pass_cap : 20 * g->screen->ii_rows * g->screen->ii_cols;
    if (!options_.wait_for_play) return true;
    // The start sequence and the opening pass, with its fall and its end of move.
    const std::int64_t start = director.clock().micros();
    // A level won or lost during its opening also ends this loop; the start still returns true,
    // and the outcome tells the caller.
    while (!ready() && !failed_ && !panel()->ib_won) {
        if (settled_too_long(start) || passes_ > cap_) {
            outcome_ = NOT_SETTLED;
            error_ = "play did not begin";
            return false;
        }
        tick();
    }
    if (panel()->ib_won) outcome_ = WON;
    if (failed_) outcome_ = LOST;
    CandyScreen& screen = board();
    if (options_.switch_off_taught_booster && !screen.str_helping_magic.empty()) {
        screen.str_helping_magic.clear();
        panel()->of_help_end();
    }
    return true;
}

PanelGame* PlayRunner::panel() const { return layer_ != nullptr ? layer_->panel_game : nullptr; }

// Needs `g` and its screen to exist, so callers test panel() first.
CandyScreen& PlayRunner::board() const { return *g->screen; }

void PlayRunner::tick() {
    plat::Director::instance().tick();
    ++ticks_;
    // Read before on_tick, so the callback sees counts that include this tick.
    read_trace();
    if (on_tick) on_tick();
}

// Goes on from read_, so each entry is counted once however often this is called.
void PlayRunner::read_trace() {
    const auto& entries = plat::Trace::entries();
    for (; read_ < entries.size(); ++read_) {
        const std::string_view text = entries[read_].text;
        // The bracket is part of each prefix: without it "do_clear(" would also match longer names
        // that begin the same way, and "do_finish_fail(" would match the continue offer below.
        if (starts_with(text, "do_clear(")) {
            ++passes_;
        } else if (starts_with(text, "do_finish_fail(")) {
            failed_ = true;
            fail_ = static_cast<GameFailReason>(last_number(text));
        } else if (starts_with(text, "phase(\"")) {
            // Seven characters stand before the name and two after it: phase("wind") has 13, and
            // 13 - 9 = 4 leaves "wind". The size test keeps the unsigned subtraction from
            // wrapping.
            report_.phases.emplace_back(text.substr(7, text.size() >= 9 ? text.size() - 9 : 0));
        } else if (starts_with(text, "wheel_shot(")) {
            ++report_.wheel_shots;
        } else if (starts_with(text, "of_covering_open(")) {
            ++report_.coverings_open;
        } else if (starts_with(text, "of_bigstone_remove(")) {
            ++report_.bigstones_down;
        } else if (starts_with(text, "do_finish_fail_ask_goon(")) {
            ++offers_asked_;
        } else if (starts_with(text, "do_finish_succ_step2([") && !starts_with(text, "do_finish_succ_step2([]")) {
            // An empty list "[]" is a step with no cells left, so it made no special.
            ++bonus_specials_;
        } else if (starts_with(text, "of_play_add_coin(1, ")) {
            report_.luck_coins += last_number(text);
        }
    }
    // The panel counts shuffles from 0 at each end of move: every rise is a shuffle.
    if (const PanelGame* p = panel()) {
        if (p->ii_auto_shuffles > shuffles_seen_) report_.shuffles += p->ii_auto_shuffles - shuffles_seen_;
        // Stored on a fall as well, so that after 2, 0, 1 the last step counts as one new shuffle.
        shuffles_seen_ = p->ii_auto_shuffles;
    }
}

bool PlayRunner::ready() const {
    const PanelGame* p = panel();
    // A panel implies a layer, so layer_ needs no null test of its own. Once failed_ is set the
    // board is never ready until resume() clears it.
    if (p == nullptr || !layer_->ib_started || !layer_->ib_playing || p->ib_busy || p->ib_won || failed_) return false;
    return !any_sprite_moving(*p);
}

bool PlayRunner::wait_ready(double seconds) {
    auto& director = plat::Director::instance();
    // The limit is in director time, which the ticks below move on, not in wall-clock time.
    const std::int64_t end = director.clock().micros() + static_cast<std::int64_t>(seconds * 1e6);
    while (!ready()) {
        if (panel() == nullptr || panel()->ib_won || failed_ || director.clock().micros() >= end) break;
        tick();
    }
    // Only a running level gets a new outcome here, so an earlier NOT_SETTLED is kept.
    if (failed_ && outcome_ == PLAYING) outcome_ = LOST;
    if (panel() != nullptr && panel()->ib_won && outcome_ == PLAYING) outcome_ = WON;
    return ready();
}

void PlayRunner::resume() {
    outcome_ = PLAYING;
    // Both fields must be reset: ready() looks at failed_, and tap() at outcome_.
    failed_ = false;
}

plat::Pt PlayRunner::cell_point(int row, int col) const {
    const PanelGame& p = *panel();
    // With cells 50 wide and high, row 0 and column 2 give the local point (125, 25), which the
    // symbol layer turns into a world point.
    const plat::Pt local{(static_cast<float>(col) + 0.5f) * p.cell_width, (static_cast<float>(row) + 0.5f) * p.cell_height};
    return p.layer_symbol_clip != nullptr ? p.layer_symbol_clip->to_world(local) : local;
}

// Does not ask whether the board is idle, since tap() waits for that itself. The partner found
// here is thrown away.
bool PlayRunner::can_accept(int row, int col) const {
    if (outcome_ != PLAYING || panel() == nullptr) return false;
    const CandyScreen& screen = board();
    if (!screen.is_on_board(row, col)) return false;
    if (!screen.of_check_help_region_can_clicked(row, col) || !screen.cells[row][col]->can_click()) return false;
    CellPoint partner;
    return screen.clear->of_get_action_2(row, col, partner) != ACTION_NONE;
}

bool PlayRunner::settled_too_long(std::int64_t start_micros) const {
    const std::int64_t spent = plat::Director::instance().clock().micros() - start_micros;
    return static_cast<double>(spent) > options_.move_seconds * 1e6;
}

// Returns a reference to the runner's one report, which the next tap overwrites; copy it to keep
// it.
const PlayRunner::Report& PlayRunner::tap(int row, int col) {
    // Waits before the report and the trace are emptied, so passes that end during the wait are
    // not counted for this tap.
    if (outcome_ == PLAYING && panel() != nullptr) wait_ready(options_.move_seconds);
    report_ = Report{};
    report_.tap = CellPoint{row, col, 0};
    plat::Trace::clear();
    read_ = 0;
    passes_ = 0;
    const CandyScreen* screen = panel() != nullptr ? &board() : nullptr;
    if (outcome_ != PLAYING || screen == nullptr) {
        report_.kind = Report::OVER;
        report_.why = "the level is over";
    } else if (g->il_moves_total > 0 && g->il_moves_left < 1) {
        report_.kind = Report::OVER;
        report_.why = "no moves left";
    } else if (g->il_time_total > 0 && g->il_time_left < 1) {
        report_.kind = Report::OVER;
        report_.why = "no seconds left";
    } else if (!ready()) {
        // The kind stays IGNORED, the default of a fresh Report, as in the other branches that set
        // only why.
        report_.why = "the board does not take a tap";
    } else if (!screen->is_on_board(row, col)) {
        // Not delivered: a point off the board may lie on a button of the bars.
        report_.why = "off the board";
    } else {
        const bool booster = g->magic != nullptr && g->magic->is_have_doing_tool_wait_touch();
        const bool closes_tutorial = screen->ib_help && screen->str_help_png_before.size() >= 5;
        // Taken before the touch, like the two flags above and the action below, because the touch
        // may change all of them.
        const std::int64_t used = g->il_moves_used;
        if (!booster && !closes_tutorial) {
            report_.action = screen->clear->of_get_action_2(row, col, report_.partner);
        }
        const std::int64_t start = plat::Director::instance().clock().micros();
        const std::int64_t ticks_before = ticks_;
        const plat::Pt at = cell_point(row, col);
        plat::Director::instance().touch_began(at);
        plat::Director::instance().touch_ended(at);
        bool taken = false;
        // This entry shows that the touch reached the scene's handler. The search covers the whole
        // trace, which was emptied at the start of this tap.
        for (const auto& e : plat::Trace::entries()) taken = taken || starts_with(e.text, "do_touch_apptype_2(");
        if (!taken) {
            report_.why = "the scene did not take the tap";
        } else if (closes_tutorial) {
            report_.kind = Report::TUTORIAL_CLOSED;
        } else if (booster) {
            // A busy panel is the sign that the booster took the cell; an idle one means nothing
            // was started.
            if (panel()->ib_busy) {
                report_.kind = Report::BOOSTER;
                settle(start);
            } else {
                report_.why = "the booster did not take the cell";
            }
        } else if (!screen->of_check_help_region_can_clicked(row, col)) {
            report_.why = "outside the tutorial";
        } else if (!screen->cells[row][col]->can_click()) {
            report_.why = "nothing tappable there";
        } else if (report_.action == ACTION_NONE) {
            report_.kind = Report::REFUSED;
            settle(start);
        } else if (g->il_moves_used == used + 1 || panel()->ib_busy) {
            // Either sign is enough: the used moves went up by one, say from 4 to 5, or the panel
            // became busy.
            report_.kind = Report::MOVE;
            ++moves_played_;
            settle(start);
        } else {
            report_.why = "the scene did not take the tap";
        }
        // Both figures start at the touch, so the wait for a ready board is left out.
        report_.ticks = ticks_ - ticks_before;
        report_.seconds = static_cast<double>(plat::Director::instance().clock().micros() - start) / 1e6;
    }
    fill_report();
    return report_;
}

// The order matters: a loss or a win is recorded before the idle test, which would otherwise
// return with the outcome still PLAYING.
void PlayRunner::settle(std::int64_t start_micros) {
    for (;;) {
        if (failed_) {
            outcome_ = LOST;
            return;
        }
        if (panel()->ib_won) {
            outcome_ = WON;
            return;
        }
        if (!panel()->ib_busy) return;
        // Tested after the idle check, so a move that ends on its last allowed tick still counts
        // as settled. With a cap of 1620, pass 1621 stops it.
        if (passes_ > cap_ || settled_too_long(start_micros)) {
            outcome_ = NOT_SETTLED;
            return;
        }
        tick();
    }
}

// Runs for every kind of report, so an ignored tap also shows the current score and moves left.
void PlayRunner::fill_report() {
    report_.number = moves_played_;
    report_.passes = passes_;
    if (g != nullptr && g->target != nullptr) {
        const CandyTarget& goals = *g->target;
        report_.cascades = goals.il_cascades;
        report_.cleared = goals.il_move_cleared;
        report_.move_score = goals.il_move_score;
        report_.score = goals.il_score;
        report_.stars = goals.il_stars;
    }
    if (g != nullptr) {
        report_.moves_left = g->il_moves_left;
        report_.time_left = g->il_time_left;
    }
    report_.outcome = outcome_;
    // Means something only when the outcome is LOST; before any loss it holds its default,
    // FAIL_MOVES_OUT.
    report_.fail = fail_;
}

// The wording matches MoveDriver::outcome_text, so change both together to keep the messages
// alike.
const char* PlayRunner::outcome_text(Outcome outcome, GameFailReason fail) {
    switch (outcome) {
        case PLAYING: return "playing";
        case WON: return "won";
        case NOT_SETTLED: return "did not settle";
        case LOST: break;
    }
    switch (fail) {
        case FAIL_MOVES_OUT: return "lost: moves used up";
        case FAIL_TIME_OUT: return "lost: time used up";
        case FAIL_NO_WAY: return "lost: no move after two shuffles";
        case FAIL_BOMB_TIMER: return "lost: timer bomb at zero";
        case FAIL_BUG_ESCAPE: return "lost: a bug escaped";
    }
    // Can be reached because read_trace casts whatever number the trace entry holds.
    return "lost";
}
