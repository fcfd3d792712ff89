#pragma once

#include <cstdint>
#include <string>

#include "platform/Handle.h"
#include "platform/Node.h"

// Where a booster's slot widget lives.
struct MagicUiMode {
    enum : std::int32_t {
        NONE = 0,
        // A slot of the level's bottom bar.
        GAMING = 1,
        // A slot of the pre-level dialog.
        SELECT = 2,
    };
};

// A booster's item id in analytics events; above 1003 the in-level boosters.
struct MagicItemId {
    enum : std::int32_t {
        BEFORELINELINE = 1001,
        BEFOREBOMBBOMB = 1002,
        BEFORESAME = 1003,
        HAMMER = 1004,
        BOMB = 1005,
        SAME = 1006,
    };
};

// One booster: its pictures and prices, the owned count (saved with the economy), and the
// per-level state: free uses, uses taken, whether the level allows it before and during play,
// whether it is selected or armed, and the slot widget that shows it.
class CandyMagicOne {
public:
    // The record made for a name the booster table does not hold: empty name and pictures,
    // price 10000, select price 100, owned count 0.
    CandyMagicOne();
    CandyMagicOne(const std::string& name, const std::string& png, const std::string& png2,
                  const std::string& png_lock, std::int64_t price, std::int64_t price_select, std::int64_t max_use);

    std::string name;
    std::string str_png;
    std::string str_png2;
    std::string str_png_lock;
    std::int64_t il_price = 10000;
    std::int64_t il_price_select = 100;
    // Owned count.
    std::int64_t il_count = 0;
    // Free uses granted for the running level, spent before the owned count.
    std::int64_t il_count_gaming = 0;
    std::int64_t il_max_use = 999;
    std::int64_t il_used = 0;
    bool ib_select_enabled = false;
    bool ib_gaming_enabled = false;
    // Kept in the record as read.
    std::int64_t il_count_total_checked = 0;
    bool ib_checked = false;
    // The slot widget showing the booster. Held, so a redraw after its panel went away still
    // reaches a live (detached) node; released at the next level start.
    plat::Handle<plat::Node> node;
    // Selected before play, or armed on the bottom bar and waiting for a board tap.
    bool ib_selected = false;
    std::int32_t ii_ui_mode = MagicUiMode::NONE;

    // "[name]count[name][name_count_total_checked]value[name_count_total_checked]".
    std::string of_get_save_string() const;
    // Reads the two saved values from the economy record; a missing key reads 0.
    void of_load(const std::string& text);
    // Draws the slot in `node` by its mode: lock, selection, badge and count. Nothing without
    // a slot; a child the slot lacks is skipped.
    void of_set_gaming_state();
    // Shows owned plus free uses in the slot's count label while the level allows the booster
    // before play.
    void of_set_select_state();
    // Free uses in decimal when there are any, else the owned count when there is one, else "".
    std::string of_get_text_count_gaming() const;
};
