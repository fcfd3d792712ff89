// What a cell is and what happens to it: hits by clear reasons, movement and tap tests,
// colour queries, specials, the spawner decision and the normalisation of loaded cells.
// Cells may come straight from level text, so no rule assumes a field is in its range.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "board/CandyCell.h"

namespace {
bool in(int value, int low, int high) { return value >= low && value <= high; }

void hold(int& value, int low, int high) { value = std::clamp(value, low, high); }

// One layer less, never wrapping below INT_MIN.
void lose_layer(int& value) {
    if (value > INT_MIN) --value;
}

// The letters an obstacle that reappears may be written as; "0" is none.
constexpr const char* restore_codes = "0ABCDEHIJKOPQRSTUVXY";

// Linear search of the list above. Only a one-character string can match, so an empty or longer
// code is refused, while "0" is accepted as the code for nothing to restore.
bool is_restore_code(const std::string& code) {
    if (code.size() != 1) return false;
    for (const char* c = restore_codes; *c != '\0'; ++c) {
        if (*c == code[0]) return true;
    }
    return false;
}
}  // namespace

// ---- Predicates.

bool CandyCell::can_clear_by_same_same() const {
    // Pie blocks are refused by subtype alone, whatever their layers, while the other fixed
    // obstacles pass. Locks and oil do not matter here, unlike in the can_create tests below.
    return map_state == 1 && wind_state <= 0 && symbol != SYMBOL_EMPTY && symbol != SYMBOL_GOODS_12 &&
           symbol != SYMBOL_GOODS_13 && !(symbol == SYMBOL_STONE && in(stone_type, 10, 13)) && ib_clearable;
}

// Tools 1 to 7 block a new special. Codes 8 to 12, such as a timer bomb, do not, and neither does
// the -1 that do_clear_symbol_for_down leaves, so a piece carrying one of those may be turned into
// a special.
bool CandyCell::can_create_tool() const {
    return map_state == 1 && wind_state <= 0 && in(symbol, 0, 7) && !in(tool, 1, 7) && lock_level <= 0 &&
           oil_level <= 0;
}

// The same test as can_create_tool with the range widened to -1, so an empty cell qualifies too.
bool CandyCell::can_create_symbol_or_tool() const {
    return map_state == 1 && wind_state <= 0 && in(symbol, -1, 7) && !in(tool, 1, 7) && lock_level <= 0 &&
           oil_level <= 0;
}

bool CandyCell::is_space() const { return map_state == 1 && wind_state <= 0 && symbol == SYMBOL_EMPTY; }

bool CandyCell::is_goods() const {
    return map_state == 1 && (symbol == SYMBOL_GOODS_12 || symbol == SYMBOL_GOODS_13);
}

// The level test matters: an obstacle symbol with no layers left is not reported, here and in the
// similar predicates below.
bool CandyCell::is_stone_10_13() const {
    return map_state == 1 && symbol == SYMBOL_STONE && in(stone_type, 10, 13) && stone_level > 0;
}

bool CandyCell::is_stone_20_23() const {
    return map_state == 1 && symbol == SYMBOL_STONE && in(stone_type, 20, 23) && stone_level > 0;
}

bool CandyCell::is_firefly() const {
    return map_state == 1 && symbol == SYMBOL_STONE && stone_type == STONE_FIREFLY && stone_level > 0;
}

bool CandyCell::is_mushroom() const {
    return map_state == 1 && symbol == SYMBOL_STONE && stone_type == STONE_MUSHROOM && stone_level > 0;
}

bool CandyCell::is_lotus() const {
    return map_state == 1 && symbol == SYMBOL_STONE && stone_type == STONE_LOTUS && stone_level > 0;
}

bool CandyCell::is_bigstone() const {
    return map_state == 1 && symbol == SYMBOL_STONE && stone_type == STONE_BIG && stone_level > 0;
}

bool CandyCell::is_ghost() const {
    return map_state == 1 && symbol == SYMBOL_MOVE_STONE && move_stone_type == MOVE_BUG && move_stone_level > 0;
}

bool CandyCell::is_bottle() const {
    return map_state == 1 && symbol == SYMBOL_MOVE_STONE && move_stone_type == MOVE_BOTTLE && move_stone_level > 0;
}

// ---- Queries.

int CandyCell::of_get_color() const { return map_state == 1 && in(symbol, 0, 7) ? symbol : -1; }

// Gives -1 for the listed specials even when they sit on a coloured piece. Tool 3, codes 8 to 12
// and -1 reach the default, so a timer bomb on colour 2 still answers 2.
int CandyCell::of_get_color_without_tool() const {
    switch (tool) {
        case TOOL_LINE_ROW:
        case TOOL_LINE_COL:
        case TOOL_BOMB:
        case TOOL_SAME:
        case TOOL_FISH:
        case TOOL_WHEEL:
            return -1;
        default:
            return of_get_color();
    }
}

ClearReason CandyCell::of_get_clear_symbol_reason(const CandyCellClear& record) const {
    if (map_state != 1 || wind_state > 0 || !in(symbol, 0, 8) || record.reasons.empty()) return REASON_NONE;
    // Each lock or oil layer is taken to use up one hit, so the piece is met by the hit whose
    // index equals the layer count. With one lock and one oil layer the index is 2: three reasons
    // give the third, two give REASON_NONE. The sum is 64-bit because two raw int levels could
    // overflow, and negative levels are raised to 0.
    const std::int64_t index = std::max<std::int64_t>(0, std::int64_t{lock_level} + oil_level);
    if (index >= static_cast<std::int64_t>(record.reasons.size())) return REASON_NONE;
    return record.reasons[static_cast<std::size_t>(index)];
}

ClearReason CandyCell::of_get_clear_lock_reason(const CandyCellClear& record) const {
    if (map_state != 1 || wind_state > 0 || !in(symbol, 0, 8) || lock_level <= 0 || record.reasons.empty()) {
        return REASON_NONE;
    }
    // The lock is the outermost layer, so the first hit of the pass is the one that meets it.
    return record.reasons.front();
}

// ---- Changes.

int CandyCell::do_clear_symbol_for_down() {
    // Strips the piece and what it carries. Jelly, color2, chocolate_level and move_stone_level
    // are left as they are, so this is not a full reset of the cell.
    symbol = SYMBOL_EMPTY;
    // -1 lies outside ToolKind. It fails every "tool is 1 or more" range test, and of_format later
    // raises it to TOOL_NONE.
    tool = -1;
    lock_level = 0;
    oil_level = 0;
    wind_state = 0;
    restore_chocolate = 0;
    restore_tool = TOOL_NONE;
    str_restore_symbol = "0";
    bomb_state = BOMB_NONE;
    bomb_timer = 0;
    ib_timer_fresh = false;
    stone_type = STONE_PLAIN;
    stone_level = 0;
    collect_type = 0;
    return 1;
}

// Exchanges the two colours, so symbol 2 with color2 5 becomes 5 with 2, and a second call
// restores the first state. Both must be 0 to 7: a colourless piece or an unset second colour
// returns 0 with nothing changed.
int CandyCell::do_color2() {
    if (map_state != 1 || !in(symbol, 0, 7) || !in(color2, 0, 7)) return 0;
    std::swap(symbol, color2);
    return 1;
}

// Writes the special without looking at locks, oil or a special already there; can_create_tool is
// the test for those. A refused call returns 0 and leaves the cell as it was.
int CandyCell::of_create_tool(int colour, int new_tool) {
    if (!in(colour, 0, 8) || new_tool < 1 || map_state != 1) return 0;
    // Same-colour and wheel pieces give up their own colour, but the requested one survives in
    // tool_color. Asking for TOOL_SAME with colour 3 yields symbol 8 and tool_color 3.
    symbol = new_tool == TOOL_SAME || new_tool == TOOL_WHEEL ? SYMBOL_COLORLESS : colour;
    tool = new_tool;
    tool_color = colour;
    if (new_tool == TOOL_BOMB) bomb_state = BOMB_ARMED;
    return 1;
}

// Run on the spawner cell, with the result written to out. A return of 0 means out was not
// touched; 1 means its symbol and the fields belonging to that kind were set, the rest of out
// staying as it was.
int CandyCell::of_create_by_new_type(int colours, int timer_moves, bool goods12_allowed, bool goods13_allowed,
                                     bool goods12_missing, bool goods13_missing, CandyCell* out) {
    if (out == nullptr || !ib_new || new_type == NEW_NONE) return 0;

    int kind = NEW_NONE;
    if (ib_new_periodic) {
        // Periodic spawners produce on count instead of chance. The counter is compared and reset
        // here but not advanced. It is reset as soon as the kind is chosen, so a goods turn with
        // neither kind allowed is used up even though the call returns 0.
        if (new_counter >= new_ratio) {
            kind = new_type;
            new_counter = 0;
        }
    } else {
        // A one in new_ratio chance; the test for 1 or more also keeps the modulo from dividing by
        // zero.
        if (new_ratio >= 1 && std::rand() % new_ratio == 0) kind = new_type;
        // Rolled second, so it wins when both rolls succeed. With new_ratio 4 and new_ratio2 2,
        // the second type comes up about half the time and the first about one time in eight.
        if (new_ratio2 >= 1 && std::rand() % new_ratio2 == 0) kind = new_type2;
        // Missing goods override both rolls, provided this spawner lists goods as either of its
        // types.
        if ((goods12_missing || goods13_missing) && (new_type == NEW_GOODS || new_type2 == NEW_GOODS)) {
            kind = NEW_GOODS;
        }
    }

    switch (kind) {
        case NEW_GOODS:
            if (goods12_allowed && goods13_allowed) {
                out->symbol = (std::rand() & 1) != 0 ? SYMBOL_GOODS_13 : SYMBOL_GOODS_12;
            } else if (goods12_allowed) {
                out->symbol = SYMBOL_GOODS_12;
            } else if (goods13_allowed) {
                out->symbol = SYMBOL_GOODS_13;
            } else {
                return 0;
            }
            return 1;
        case NEW_TIMER_BOMB:
            // With no colours given, colour 0 is used instead of taking a modulo by zero.
            out->symbol = colours > 0 ? std::rand() % colours : 0;
            out->tool = TOOL_TIMER_BOMB;
            out->bomb_timer = timer_moves;
            return 1;
        case NEW_MOVE_STONE:
            out->symbol = SYMBOL_MOVE_STONE;
            // The subtype is not written, so move_stone_type is whatever out already holds.
            out->move_stone_level = 1;
            return 1;
        case NEW_CHOCOLATE:
            out->symbol = SYMBOL_CHOCOLATE;
            out->chocolate_level = 1;
            return 1;
        default:
            return 0;
    }
}

// ---- Clearing.

int CandyCell::do_clear_by_reason(ClearReason reason) {
    // The result says whether the hit counts, not whether the cell was emptied or changed: some
    // obstacles lose a layer and still return 0. do_clear relies on this to decide whether to try
    // the next hit.
    if (reason == REASON_NONE || wind_state == 1 || ib_covered != 0) return 0;

    // State 2 drops to 1 under these three reasons only, and nothing under it is hit. From state 1
    // on, the test above refuses further hits.
    if (wind_state == 2 && (reason == REASON_LINE || reason == REASON_BOMB || reason == REASON_PIE_BOMB)) {
        wind_state = 1;
        return 1;
    }

    // The wind and the full-line marker take whole pieces, layers ignored.
    if (reason == REASON_WIND || reason == REASON_FULL_LINE) {
        // Returns before the ordinary piece step, so jelly under the piece stays.
        if (in(symbol, 0, 8)) {
            lock_level = 0;
            oil_level = 0;
            symbol = SYMBOL_EMPTY;
            return 1;
        }
        if (symbol == SYMBOL_CHOCOLATE) {
            chocolate_level = 0;
            symbol = SYMBOL_EMPTY;
            return 1;
        }
        if (symbol == SYMBOL_MOVE_STONE && (move_stone_type == MOVE_STONE || move_stone_type == MOVE_HARD)) {
            symbol = SYMBOL_EMPTY;
            move_stone_level = 0;
        }
    }

    // An activated special goes off whatever covers it; a bomb still takes its jelly below.
    bool skip_lock = false;
    // Locks and oil go at once. Any special but a bomb empties the cell here and leaves the jelly;
    // a bomb carries on to the piece step below, which takes one jelly as well.
    if (ib_activated) {
        lock_level = 0;
        oil_level = 0;
        if (tool != TOOL_BOMB) {
            symbol = SYMBOL_EMPTY;
            return 1;
        }
        skip_lock = true;
    }
    // One hit takes one layer, locks before oil. A piece under one lock and two oil layers is
    // reached by the fourth hit.
    if (!skip_lock && lock_level > 0) {
        --lock_level;
        return 1;
    }
    if (oil_level > 0) {
        --oil_level;
        return 1;
    }

    if (symbol == SYMBOL_STONE) {
        switch (stone_type) {
            case STONE_PLAIN:
            case STONE_OIL:
            case STONE_FIREFLY:
            case STONE_HARD:
                // A hit that leaves layers returns 0, so do_clear goes on to the next reason and
                // several layers can go in one pass. At level 3, three hits give 2, 1 and then an
                // emptied cell, and only the last one counts.
                lose_layer(stone_level);
                if (stone_level > 0) return 0;
                symbol = SYMBOL_EMPTY;
                // 0 would mean a plain stone, so -1 marks that no subtype is left.
                stone_type = -1;
                return 1;
            case STONE_PIE_10:
            case STONE_PIE_11:
            case STONE_PIE_12:
            case STONE_PIE_13:
                // Ordinary hits wear a pie down to level 1 but cannot remove it, and a pie burst
                // does nothing while two or more layers remain. Since each lost layer counts,
                // do_clear normally stops after one.
                if (stone_level >= 2 && reason != REASON_PIE_BOMB) {
                    --stone_level;
                    return 1;
                }
                // The last layer needs both the burst reason and ib_burst_ready.
                if (stone_level == 1 && reason == REASON_PIE_BOMB && ib_burst_ready) {
                    stone_level = 0;
                    symbol = SYMBOL_EMPTY;
                    stone_type = -1;
                    return 1;
                }
                return 0;
            case STONE_BLOCK_20:
            case STONE_BLOCK_21:
            case STONE_BLOCK_22:
            case STONE_BLOCK_23:
            case STONE_MUSHROOM: {
                // Any reason wears the block down, but not below 1. The burst test follows in the
                // same call, so a matching burst on a ready block at level 2 lowers it to 1 and
                // removes it at once. Hits short of the burst return 0 even when a layer went.
                if (stone_level >= 2) --stone_level;
                const ClearReason burst = stone_type == STONE_MUSHROOM ? REASON_MUSHROOM : REASON_BLOCK_BURST;
                if (stone_level == 1 && ib_burst_ready && reason == burst) {
                    stone_color = -1;
                    stone_level = 0;
                    symbol = SYMBOL_EMPTY;
                    stone_type = -1;
                    return 1;
                }
                return 0;
            }
            case STONE_LOTUS:
                if (stone_level <= 0) {
                    symbol = SYMBOL_EMPTY;
                    return 1;
                }
                // lotus_touched is a one-time permit: a hit without it does nothing, and a hit
                // with it uses it up for one layer. From level 2 that layer goes but 0 is
                // returned; from level 1 the lotus is removed and the hit counts.
                if (lotus_touched == 0) return 0;
                lotus_touched = 0;
                --stone_level;
                if (stone_level > 0) return 0;
                symbol = SYMBOL_EMPTY;
                stone_type = -1;
                return 1;
            case STONE_BIG:
                // Only the anchor cell keeps the shared hit points. They stop at 0, and the stone
                // symbol stays even then, with the hit still counted.
                if (ib_bigstone_anchor == 0 || bigstone_type < 1) return 0;
                bigstone_hp = bigstone_hp > 0 ? bigstone_hp - 1 : 0;
                return 1;
            default:
                return 0;
        }
    }

    if (symbol == SYMBOL_CHOCOLATE) {
        // Unlike the fixed obstacles, a chocolate hit counts even when a layer remains, so
        // do_clear normally takes one layer a pass.
        lose_layer(chocolate_level);
        if (chocolate_level <= 0) symbol = SYMBOL_EMPTY;
        return 1;
    }

    if (symbol == SYMBOL_MOVE_STONE) {
        switch (move_stone_type) {
            case MOVE_STONE:
            case MOVE_HARD:
                lose_layer(move_stone_level);
                if (move_stone_level <= 0) symbol = SYMBOL_EMPTY;
                return 1;
            case MOVE_BOTTLE:
                if (move_stone_level == 2) {
                    // An empty bottle reacts to a normal hit alone. It becomes a filled one, with
                    // colour 0 if none was set; at level 1 any reason that gets this far removes
                    // it.
                    if (reason != REASON_NORMAL) return 0;
                    if (bottle_color < 0) bottle_color = 0;
                    move_stone_level = 1;
                    return 1;
                }
                if (move_stone_level == 1) {
                    symbol = SYMBOL_EMPTY;
                    move_stone_level = 0;
                    return 1;
                }
                return 0;
            default:
                return 0;
        }
    }

    if (in(symbol, 0, 8)) {
        // The piece and one jelly go with the same hit. The tool code is left in place, so an
        // empty symbol alone does not mean TOOL_NONE.
        symbol = SYMBOL_EMPTY;
        if (jelly > 0) --jelly;
        return 1;
    }

    if (symbol == SYMBOL_GOODS_12 || symbol == SYMBOL_GOODS_13) {
        if (reason != REASON_NORMAL) return 0;
        symbol = SYMBOL_EMPTY;
        return 1;
    }

    // A bare cell loses its jelly to these five reasons only, and the hit still returns 0.
    if (symbol == SYMBOL_EMPTY && jelly > 0) {
        switch (reason) {
            case REASON_NORMAL:
            case REASON_LINE:
            case REASON_BOMB:
            case REASON_FISH:
            case REASON_PIE_BOMB:
                --jelly;
                break;
            default:
                break;
        }
    }
    return 0;
}

int CandyCell::do_clear(const CandyCellClear& record) {
    // Cells out of play, in wind state 1, not clearable or without any marked hit are left alone,
    // including the tidying at the end.
    if (map_state != 1 || wind_state == 1 || record.reasons.empty() || !ib_clearable) return 0;
    if (symbol == SYMBOL_MOVE_STONE && move_stone_type == MOVE_BUG) return 0;

    // Taken before the loop because the hits change symbol and levels. A lotus losing its last
    // layer, for instance, would no longer answer is_lotus.
    const bool lotus = is_lotus();
    const bool big = is_bigstone();
    const bool bottle = symbol == SYMBOL_MOVE_STONE && move_stone_type == MOVE_BOTTLE && move_stone_level > 0;
    const bool clearable = ib_clearable;

    int counted = 0;
    for (ClearReason reason : record.reasons) {
        if (do_clear_by_reason(reason) == 1) ++counted;
        if (wind_state == 1 || ib_clearable != clearable) break;
        // A big stone takes up to four counted hits a pass. An anchor with 16 points and five
        // normal hits ends at 12; on its other cells no hit counts, so the loop just runs out.
        if (big) {
            if (counted >= 4) break;
            continue;
        }
        // Hits are tried until one counts, then the loop stops. An activated special goes on
        // through the rest of the list. A lotus stops after its first hit either way, which limits
        // it to one layer a pass.
        if (counted == 0) {
            if (lotus) break;
        } else if (!ib_activated || bottle || lotus) {
            break;
        }
    }

    // Also reached when the cell was empty from the start. Clearing the activation flags keeps
    // them from applying to the next piece that lands here.
    if (symbol == SYMBOL_EMPTY) {
        color2 = -1;
        ib_fire_now = false;
        ib_activated = false;
        collect_type = 0;
    }
    if (bomb_state == BOMB_FIRED || bomb_state == BOMB_BIG_FIRED) color2 = -1;
    return counted > 0 ? 1 : 0;
}

// ---- Normalisation.

void CandyCell::of_format() {
    // Position-bound and big-stone fields.
    hold(map_state, 0, 5);
    // Every field is first brought into its own range; the rules that tie fields together come
    // after and depend on that.
    hold(jelly, 0, 1);
    hold(ib_covered, 0, 1);
    hold(covering_color, 0, 7);
    hold(covering_count, 0, 300);
    hold(covering_rows, 0, 20);
    hold(covering_cols, 0, 20);
    hold(covering_row, -1, 20);
    hold(covering_col, -1, 20);
    hold(ib_covering_anchor, 0, 1);
    hold(bigstone_type, 0, 8);
    hold(bigstone_hp, 0, 16);
    hold(bigstone_cols, 0, 20);
    hold(bigstone_rows, 0, 20);
    hold(bigstone_row, -1, 20);
    hold(bigstone_col, -1, 20);
    hold(ib_bigstone_anchor, 0, 1);
    hold(collect_type, 0, 9);
    hold(new_type, 0, 4);
    hold(new_type2, -1, 4);
    // The lower bound of 1 keeps the spawner's modulo valid.
    hold(new_ratio, 1, 10000);
    // Only the upper end is limited, since 0 or less switches the second spawn roll off.
    new_ratio2 = std::min(new_ratio2, 10000);
    hold(symbol, -1, 13);

    // Fixed-obstacle fields by subtype.
    switch (stone_type) {
        // The layer limit depends on the subtype, and only a plain stone may keep a colour. This
        // runs whatever the symbol is; cells that are not stones lose these values further down.
        case STONE_PLAIN:
            hold(stone_level, 0, 5);
            hold(stone_color, -1, 7);
            break;
        case STONE_OIL:
            hold(stone_level, 0, 1);
            stone_color = -1;
            break;
        case STONE_PIE_10:
        case STONE_PIE_11:
        case STONE_PIE_12:
        case STONE_PIE_13:
            hold(stone_level, 0, 3);
            stone_color = -1;
            break;
        case STONE_BLOCK_20:
        case STONE_BLOCK_21:
        case STONE_BLOCK_22:
        case STONE_BLOCK_23:
            hold(stone_level, 0, 6);
            stone_color = -1;
            break;
        case STONE_FIREFLY:
            hold(stone_level, 0, 200);
            stone_color = -1;
            break;
        case STONE_HARD:
            hold(stone_level, 0, 5);
            stone_color = -1;
            break;
        case STONE_MUSHROOM:
            hold(stone_level, 0, 2);
            stone_color = -1;
            break;
        case STONE_LOTUS:
            hold(stone_level, 0, 2);
            lotus_touched = 0;
            stone_color = -1;
            break;
        case STONE_BIG:
            hold(stone_level, 0, 20);
            stone_color = -1;
            break;
        default:
            break;
    }

    hold(bottle_color, -1, 5);
    hold(move_stone_level, 0, 5);
    hold(chocolate_level, 0, 2);
    hold(restore_chocolate, 0, 2);
    hold(restore_tool, 0, 7);
    if (restore_tool == TOOL_3) restore_tool = TOOL_NONE;
    // Anything but a single listed letter, an empty string included, becomes "0".
    if (!is_restore_code(str_restore_symbol)) str_restore_symbol = "0";

    hold(tool, 0, 12);
    hold(bomb_state, 0, 4);
    hold(bomb_timer, 0, 30);
    hold(color2, -1, 7);
    hold(lock_level, 0, 2);
    hold(oil_level, 0, 2);
    hold(coin_level, 0, 2);
    hold(wind_state, 0, 2);
    hold(tool_color, -1, 7);

    if (new_type == NEW_NONE) new_type2 = -1;

    // Emptying the symbol before the branches below matters: they then take the empty-cell path
    // and also wipe the tool, coins and obstacle levels.
    if (map_state != 1) {
        jelly = 0;
        collect_type = 0;
        symbol = SYMBOL_EMPTY;
        lock_level = 0;
        oil_level = 0;
        wind_state = 0;
        restore_chocolate = 0;
        restore_tool = TOOL_NONE;
        str_restore_symbol = "0";
    }

    // Each kind keeps only the fields it uses. Fixed stones keep all three restore fields,
    // chocolate loses restore_chocolate, and ordinary pieces lose all three.
    if (symbol == SYMBOL_STONE) {
        move_stone_level = 0;
        chocolate_level = 0;
        tool = TOOL_NONE;
        lock_level = 0;
        oil_level = 0;
        coin_level = 0;
        tool_color = std::rand() % 6;
    } else {
        stone_type = STONE_PLAIN;
        stone_color = -1;
        stone_level = 0;
        if (symbol == SYMBOL_CHOCOLATE) {
            move_stone_level = 0;
            tool = TOOL_NONE;
            lock_level = 0;
            oil_level = 0;
            coin_level = 0;
            restore_chocolate = 0;
        } else if (symbol == SYMBOL_MOVE_STONE) {
            chocolate_level = 0;
            tool = TOOL_NONE;
            lock_level = 0;
            oil_level = 0;
            coin_level = 0;
            // The bug and the bottle cannot bring chocolate back; the other moving obstacles keep
            // that setting.
            if (move_stone_type == MOVE_BUG || move_stone_type == MOVE_BOTTLE) restore_chocolate = 0;
        } else {
            chocolate_level = 0;
            move_stone_level = 0;
            if (symbol == SYMBOL_EMPTY || symbol == SYMBOL_GOODS_12 || symbol == SYMBOL_GOODS_13) {
                tool = TOOL_NONE;
                lock_level = 0;
                oil_level = 0;
                coin_level = 0;
            }
            restore_chocolate = 0;
            restore_tool = TOOL_NONE;
            str_restore_symbol = "0";
            // The tool decides first: colour 3 with TOOL_WHEEL becomes symbol 8. The next step
            // then gives TOOL_SAME to any colourless piece without one of its two tools, so 8 with
            // TOOL_LINE_ROW ends as a same-colour piece.
            if (in(symbol, 0, 8) && (tool == TOOL_SAME || tool == TOOL_WHEEL)) symbol = SYMBOL_COLORLESS;
        }

        if (symbol == SYMBOL_COLORLESS && tool != TOOL_SAME && tool != TOOL_WHEEL) tool = TOOL_SAME;
        // A cell under wind holds no piece, so it is emptied before the colour steps and gets no
        // re-rolled colour.
        if (wind_state > 0 && in(symbol, 0, 8)) {
            symbol = SYMBOL_EMPTY;
            tool = TOOL_NONE;
        }
        if (symbol == SYMBOL_COLOR_6 || symbol == SYMBOL_COLOR_7) symbol = std::rand() % 6;
        // After the re-roll, so that a re-rolled piece cannot land on its own second colour.
        if (in(symbol, 0, 7) && color2 == symbol) color2 = symbol == 0 ? 1 : symbol - 1;
        // Must come last, as it copies the final colour. Colourless, empty and other symbols get a
        // random 0 to 5.
        tool_color = in(symbol, 0, 7) ? symbol : std::rand() % 6;
    }

    // Road cells carry no jelly, whatever was loaded.
    if (ib_road) jelly = 0;
}
