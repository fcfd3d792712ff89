// The game manager's level start: the level set, the start of a level by its list position, the
// next level and a retry, the opening of the next level after a win, the pieces that enter the
// board at spawners, and the tester and configuration switches of the level map.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "board/CandyCell.h"
#include "board/CandyRadio.h"
#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "core/PF.h"
#include "core/PFJava.h"
#include "platform/Assets.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyQuiroTrack.h"
#include "state/CandyStage.h"
#include "state/SafeNumbers.h"

namespace {
constexpr const char* kTag = "level start";

// The map file that goes with a level file.
std::string map_name_of(const std::string& level_name) { return level_name + "_standard1.tmx"; }

// An asset's text, "" when it is missing (silently) or cannot be read (logged by the file
// service). The name has passed the asset-path rule.
std::string read_level_asset(const std::string& name, bool& missing) {
    plat::Files& files = plat::Files::instance();
    plat::ReadResult read = files.read(files.full_path(name));
    missing = read.status == plat::ReadStatus::missing;
    return std::move(read.text);
}

// The developer folder's file of that name when it is at least `min_length` long, else "".
// The folder is absent on players' devices; a folder or unreadable file at the name reads as
// absent (the file service logs it).
std::string read_developer_file(const std::string& name, std::size_t min_length) {
    const std::string& folder = plat::Files::instance().developer_dir();
    if (folder.empty()) return "";
    plat::ReadResult read = PF::read_record(folder, name);
    if (read.status != plat::ReadStatus::read || read.text.size() < min_length) return "";
    plat::log(kTag, "developer file " + folder + name + " replaces the packaged text");
    return std::move(read.text);
}

bool in(int value, int low, int high) { return value >= low && value <= high; }

// The new cell of one scripted new-piece code, or null for a code that makes no piece.
CandyCell* cell_of_code(int code) {
    auto cell = std::make_unique<CandyCell>();
    bool normalise = true;
    const int tens = (code % 1000) / 10;
    if (in(code, 0, 5) || code == SYMBOL_GOODS_12 || code == SYMBOL_GOODS_13) {
        cell->symbol = code;
    } else if (code == 11 || in(code, 1102, 1105) || in(code, 1131, 1135)) {
        cell->symbol = SYMBOL_MOVE_STONE;
        cell->move_stone_level = code == 11 ? 1 : code < 1130 ? code - 1100 : code - 1130;
        cell->move_stone_type = code > 1130 ? MOVE_HARD : MOVE_STONE;
    } else if (code == 1140) {
        cell->symbol = SYMBOL_MOVE_STONE;
        cell->move_stone_level = 2;
        cell->move_stone_type = MOVE_BOTTLE;
        cell->bottle_color = -1;
    } else if (in(code, 9050, 9055)) {
        // A same-colour piece keeps the colour it aims at as given.
        cell->symbol = SYMBOL_COLORLESS;
        cell->tool = TOOL_SAME;
        cell->tool_color = code % 10;
        normalise = false;
    } else if (in(code, 9010, 9125) && code % 10 <= 5 &&
               (tens == TOOL_LINE_ROW || tens == TOOL_LINE_COL || tens == TOOL_BOMB || tens == TOOL_FISH ||
                tens == TOOL_EGG || tens == TOOL_LUCK)) {
        cell->symbol = code % 10;
        cell->tool = tens;
        if (tens == TOOL_BOMB) cell->bomb_state = BOMB_ARMED;
    } else if (in(code, 8001, 8999)) {
        const int rest = code % 1000;
        cell->symbol = rest >= 600 ? 5 : rest / 100;
        cell->tool = TOOL_TIMER_BOMB;
        cell->bomb_timer = std::clamp(code % 100, 1, 35);
        cell->ib_timer_fresh = true;
    } else {
        return nullptr;
    }
    if (normalise) cell->of_format();
    return cell.release();
}

// A new timer bomb with fewer than one move would lose the level at the next end of move.
void hold_new_timer(CandyCell& cell, int row, int col) {
    if (cell.tool != TOOL_TIMER_BOMB || cell.bomb_timer >= 1) return;
    plat::log(kTag, "new timer bomb at row " + std::to_string(row) + ", column " + std::to_string(col) + " with " +
                        std::to_string(cell.bomb_timer) + " moves gets 1 move");
    cell.bomb_timer = 1;
}

// Goods of one kind a spawner may (allow) or must (must) make while its goal needs more.
struct GoodsDemand {
    bool allow = false;
    bool must = false;
};

GoodsDemand goods_demand(const CandyScreen& board, std::int64_t goal, std::int64_t progress, int kind) {
    GoodsDemand out;
    if (goal < 1) return out;
    const std::int64_t need = sat_sub(goal, progress);
    const int on = board.of_count_symbol(kind);
    out.must = need > 0 && on == 0;
    out.allow = need > 0 && on < need;
    return out;
}

// A count of the coin gift's configuration or record, or nothing (logged) outside
// 0..max_coin_reward.
bool read_gift_number(const std::string& source, const std::string& key, const std::string& text,
                      std::int64_t& out) {
    const CheckedNumber n = read_checked(text, 0, CandyManager::max_coin_reward);
    if (!n.in_range) {
        plat::log(kTag, source + ": " + key + " = " + log_text(text) + " is outside 0 to " +
                            std::to_string(CandyManager::max_coin_reward) + "; no coin gift");
        return false;
    }
    out = n.value;
    return true;
}
}  // namespace

CandyManager::LevelParts::LevelParts() = default;
CandyManager::LevelParts::~LevelParts() = default;

// ---- Level set.

void CandyManager::of_init_model(const std::string& model) {
    str_model = model;
    delete stage;
    stage = nullptr;
    const std::string asset = "screen/stages_" + model;
    std::string text;
    plat::read_asset(asset, text);
    stage = new CandyStage();
    stage->of_init(text, asset);
    stage->of_load_stage();
    stage->of_set_max_stage_index();
    stage->of_refresh_group_info();
}

// ---- Level start.

bool CandyManager::of_read_level_texts(std::int64_t index, std::string& level, std::string& map) const {
    const std::string where = "stage " + std::to_string(index) + " (level " + std::to_string(index + 1) + ")";
    const std::string& name = stage->stages[static_cast<std::size_t>(index)].str_name;
    if (name.empty()) {
        plat::log(kTag, where + " has no level file: its line in the level set is malformed; not started");
        return false;
    }
    const std::string map_name = map_name_of(name);
    if (!plat::Files::is_plain_path(name) || !plat::Files::is_plain_path(map_name)) {
        plat::log(kTag, where + ": level file name \"" + log_text(name) + "\" refused; not started");
        return false;
    }
    bool missing = false;
    level = read_level_asset(name, missing);
    if (missing) plat::log(kTag, where + ": level file " + name + " is missing");
    map = read_level_asset(map_name, missing);

    std::string developer = read_developer_file(name, min_developer_level);
    if (!developer.empty()) level = std::move(developer);
    developer = read_developer_file(map_name, min_developer_map);
    if (!developer.empty()) map = std::move(developer);

    if (level.size() < min_level_text) {
        plat::log(kTag, name + ": level text of " + std::to_string(level.size()) + " characters is shorter than " +
                            std::to_string(min_level_text) + "; not started");
        return false;
    }
    return true;
}

bool CandyManager::of_build_level(const std::string& level, const std::string& map, std::int64_t best_score,
                                  LevelParts& out) const {
    out.str_error.clear();
    // The limits read as atol reads them, 0 when empty.
    auto read_limit = [&](const char* key, std::int64_t& value) {
        const std::string text = PF::key(level, key);
        const CheckedNumber n = read_checked(text, 0, max_level_limit);
        if (!n.in_range) {
            out.str_error = std::string(key) + " = " + log_text(text) + " is outside 0 to " +
                            std::to_string(max_level_limit);
            return false;
        }
        value = n.value;
        return true;
    };
    if (!read_limit("moves_total", out.il_moves_total) || !read_limit("time_total", out.il_time_total)) return false;

    // On a tiny screen the tutorial section is renamed so that it is not found.
    out.str_level = level;
    if (is_tiny_screen()) PF::replaceall(out.str_level, "[help]", "[--help]");
    const std::string& text = out.str_level;

    auto board = std::make_unique<CandyScreen>(text, map);
    if (!board->str_load_error.empty()) {
        out.str_error = board->str_load_error;
        return false;
    }
    board->ii_same_bomb_type = ii_app_same_bomb_type;

    // Goals, then the goals counted from the board.
    auto goals = std::make_unique<CandyTarget>(text);
    goals->il_target_jelly = board->of_cal_jelly();
    board->of_cal_target_chocolate(text, goals->il_target_chocolate);
    board->of_cal_target_firefly(text, goals->il_target_firefly);
    board->of_cal_target_hardstone1(text, goals->il_target_hardstone1);
    board->of_cal_target_lock(text, goals->il_target_lock);
    board->of_cal_target_movestone(text, goals->il_target_movestone);
    board->of_cal_target_hard_move_stone(text, goals->il_target_hard_move_stone);
    board->of_cal_target_bottle(text, goals->il_target_bottle);
    board->of_cal_target_oil(text, goals->il_target_oil);
    board->of_cal_target_stone_0(text, goals->il_target_stone_0);
    board->of_cal_target_stone_color(text, goals->il_target_stone_color);
    board->of_cal_target_stone_1(text, goals->il_target_stone_1);
    board->of_cal_target_stone_10(text, goals->il_target_stone_10);
    board->of_cal_target_stone_20(text, goals->il_target_stone_20);
    for (std::size_t n = 1; n <= 9; ++n) board->of_cal_target_collect(static_cast<int>(n), goals->il_target_collect[n]);

    // A score goal beside other goals only decides the stars.
    goals->targets = goals->of_get_target_list();
    goals->il_magic_used = 0;
    if (goals->targets.size() >= 2 && goals->il_target_score >= 1) {
        goals->il_target_score = 0;
        goals->targets = goals->of_get_target_list();
    }
    goals->il_score_best = best_score;
    board->target = goals.get();

    out.radio = std::make_unique<CandyRadio>(PF::key(text, "radio"));
    out.radio_egg = std::make_unique<CandyRadio>(PF::key(text, "radio_egg"));
    out.radio_egg_good = std::make_unique<CandyRadio>(PF::key(text, "radio_egg_good"));

    // A tutorial that teaches a booster the player does not have does not run. The level's
    // free uses start at 0 (the booster setup of the start resets them), so only the owned
    // count can keep it. The booster is looked up without adding a record for its name.
    if (!board->str_helping_magic.empty()) {
        std::int64_t owned = 0;
        if (magic != nullptr) {
            const auto found = magic->map_magic.find(board->str_helping_magic);
            if (found != magic->map_magic.end()) owned = found->second.il_count;
        }
        if (owned < 1) {
            board->str_helping_magic.clear();
            board->ib_help = false;
        }
    }

    out.target = std::move(goals);
    out.screen = std::move(board);
    return true;
}

int CandyManager::of_start_at(std::int64_t index) {
    if (stage == nullptr) {
        plat::log(kTag, "no level list: stage " + std::to_string(index) + " not started");
        return -1;
    }
    const auto count = static_cast<std::int64_t>(stage->stages.size());
    if (index < 0 || index >= count || index >= std::numeric_limits<std::int32_t>::max()) {
        plat::log(kTag, "stage " + std::to_string(index) + " is outside the level list of " + std::to_string(count) +
                            " stages; not started");
        return -1;
    }
    std::string level;
    std::string map;
    if (!of_read_level_texts(index, level, map)) return -1;
    const CandyStagePoint& point = stage->stages[static_cast<std::size_t>(index)];
    LevelParts parts;
    if (!of_build_level(level, map, point.il_score, parts)) {
        plat::log(kTag, point.str_name + ": " + parts.str_error + "; not started");
        return -1;
    }
    of_install_level(parts, index, point.il_score);
    return 1;
}

void CandyManager::of_install_level(LevelParts& parts, std::int64_t index, std::int64_t best_score) {
    // Everything is checked: the new level replaces the running one.
    delete screen;
    delete target;
    delete radio;
    delete radio_egg;
    delete radio_egg_good;
    screen = parts.screen.release();
    target = parts.target.release();
    radio = parts.radio.release();
    radio_egg = parts.radio_egg.release();
    radio_egg_good = parts.radio_egg_good.release();

    const auto number = static_cast<std::int32_t>(index + 1);
    il_level = number;
    if (number != ii_last_start_level) ii_count_fail_times_current_level = 0;
    ii_last_start_level = number;
    if (stage != nullptr) stage->of_refresh_group_selected_by_level(number);

    // A level that names both limits is a moves level.
    il_moves_total = parts.il_moves_total;
    il_time_total = parts.il_time_total;
    il_moves_used = 0;
    il_time_used = 0;
    if (il_moves_total >= 1) {
        il_time_total = 0;
        il_time_left = 0;
    } else {
        il_time_left = il_time_total;
    }
    il_moves_left = il_moves_total;
    // Players flagged "M" get fewer moves in set "001", but never fewer than 20 (a timed level
    // gets 20 too).
    if (PFJava::of_get_user_flag() == "M" && str_model == "001") {
        const auto fewer = static_cast<std::int64_t>(static_cast<double>(il_moves_left) * 0.8);
        il_moves_left = std::max<std::int64_t>(fewer, 20);
    }
    ib_level_new = best_score < 1;

    if (magic != nullptr) magic->of_set_level_config(parts.str_level);
    ii_goon_count = 0;
    il_left_snapshot = 0;
    str_start_gift.clear();
    if (track != nullptr) track->of_start_level();
}

int CandyManager::of_start(int index) { return of_start_at(index); }

int CandyManager::of_next() { return of_start_at(il_level); }

int CandyManager::of_retry() { return of_start_at(sat_sub(il_level, 1)); }

int CandyManager::of_open_next() {
    if (stage == nullptr) return -1;
    const std::int64_t next = il_level;
    if (next < 0 || next >= static_cast<std::int64_t>(stage->stages.size())) return -1;
    if (!stage->of_can_open_next(next)) return -1;
    CandyStagePoint& point = stage->stages[static_cast<std::size_t>(next)];
    const bool was_open = point.ib_opened;
    point.ib_opened = true;
    stage->of_refresh_group_info();
    stage->of_set_max_stage_index();
    if (!was_open && !is_tiny_screen()) {
        stage->ib_new_stage_opened = true;
        stage->il_new_stage_index = next;
    }
    return 1;
}

// ---- New pieces at spawners.

CandyCell* CandyManager::of_create_cell_new_by_data(int row, int col) {
    if (screen == nullptr || !screen->is_on_board(row, col)) return nullptr;
    // Queue 0 is the first queue, 1 to 6 take over from 5, 10, ... 30 moves used.
    const std::int64_t used = il_moves_used;
    const int highest = used < 5 ? 0 : static_cast<int>(std::min<std::int64_t>(used / 5, 6));
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(col);
    int chosen = -1;
    for (int i = highest; i >= 0; --i) {
        if (!screen->of_queues(i)[r][c].empty()) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0) return nullptr;
    for (int i = 0; i < chosen; ++i) screen->of_queues(i)[r][c].clear();
    std::vector<int>& queue = screen->of_queues(chosen)[r][c];
    const int code = queue.front();
    queue.erase(queue.begin());
    return cell_of_code(code);
}

CandyCell* CandyManager::of_create_cell_new(int row, int col) {
    if (screen == nullptr || target == nullptr || radio == nullptr) return nullptr;
    if (!screen->is_on_board(row, col)) return nullptr;
    CandyCell& spawner = *screen->cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (!spawner.ib_new) return nullptr;

    if (CandyCell* scripted = of_create_cell_new_by_data(row, col)) return scripted;

    const GoodsDemand goods12 = goods_demand(*screen, target->il_target_s12, target->il_real_s12, SYMBOL_GOODS_12);
    const GoodsDemand goods13 = goods_demand(*screen, target->il_target_s13, target->il_real_s13, SYMBOL_GOODS_13);

    if (spawner.new_type != NEW_NONE) {
        auto made = std::make_unique<CandyCell>();
        if (spawner.of_create_by_new_type(screen->ii_colors, radio->bomb_timer_base_number, goods12.allow,
                                          goods13.allow, goods12.must, goods13.must, made.get()) == 0) {
            return nullptr;
        }
        hold_new_timer(*made, row, col);
        return made.release();
    }

    CandyCell* cell = radio->of_create_cell_by_new(screen->ii_colors, goods12.allow, goods13.allow);
    // While a goods goal is open and none of those goods is on the board, the piece becomes
    // goods, unless the level's ratio for them is negative or spawners make goods themselves.
    // The goods piece then sheds whatever the drawn piece carried that goods cannot.
    if (!screen->ib_goods_spawner) {
        bool forced = false;
        if (goods12.must && radio->radio_fruit_12 >= 0) {
            cell->symbol = SYMBOL_GOODS_12;
            forced = true;
        }
        if (goods13.must && radio->radio_fruit_13 >= 0) {
            cell->symbol = SYMBOL_GOODS_13;
            forced = true;
        }
        if (forced) {
            cell->of_format();
            cell->bomb_state = BOMB_NONE;
        }
    }
    return cell;
}

// ---- Switches of the level map.

void CandyManager::of_set_test_data() {
    std::string config;
    plat::read_asset(config_asset, config);
    str_high_level = PF::key_format(config, "high_level");
    const bool unlock = PF::key_format(config, "unlock_all") == "true" || PFJava::of_game_unlock_all();
    if (unlock) {
        if (stage != nullptr) {
            for (CandyStagePoint& point : stage->stages) {
                point.ib_opened = true;
                stage->of_refresh_group_info();
            }
        }
        if (magic != nullptr) {
            magic->pub_life = 3;
            magic->pub_money1 = 10000;
        }
    }

    // The coin gift: "award_count" coins at each opening until it was paid "time_count" times.
    std::string gift;
    if (!plat::read_asset(coin_reward_asset, gift) || magic == nullptr) return;
    std::int64_t award = 0;
    std::int64_t times = 0;
    if (!read_gift_number(coin_reward_asset, "award_count", PF::key(gift, "award_count"), award) ||
        !read_gift_number(coin_reward_asset, "time_count", PF::key(gift, "time_count"), times) || award < 1) {
        return;
    }
    plat::ReadResult given_text = PF::read_record(coin_reward_record);
    std::string source = coin_reward_record;
    if (given_text.status != plat::ReadStatus::failed && given_text.text.empty()) {
        given_text = PF::read_record(coin_reward_old_record);
        source = coin_reward_old_record;
    }
    if (given_text.status == plat::ReadStatus::failed) {
        plat::log(kTag, "record " + source + " could not be read; no coin gift this time");
        return;
    }
    // A negative count counts as 0; a count beyond the range pays nothing more.
    const CheckedNumber given = read_checked(given_text.text, 0, max_coin_reward);
    if (given.value >= times || given.value >= max_coin_reward) return;
    // The count is stored first: a stop before the economy is saved loses a gift, never
    // doubles one.
    if (!PF::save_string(coin_reward_record, std::to_string(given.value + 1))) {
        plat::log(kTag, std::string("record ") + coin_reward_record + " not saved; no coin gift this time");
        return;
    }
    magic->pub_money1 = sat_add(magic->pub_money1, award);
    PFJava::of_toast("Congratulations!  You got " + std::to_string(award) + " gold coins!");
    magic->of_save();
}
