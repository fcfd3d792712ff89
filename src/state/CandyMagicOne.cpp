/*
 * Converts one booster's counts to and from the economy's save text and draws its state into a
 * slot widget. The drawing looks up the slot's children by name on each call, hides the optional
 * parts, then shows those that the mode, lock and selection flags call for. It reads the counts
 * and flags without changing them, so a caller that alters one has to draw again for the slot to
 * follow. Without a slot the drawing methods do nothing.
 */
#include "state/CandyMagicOne.h"

#include "core/PF.h"
#include "core/PUI.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "state/SafeNumbers.h"

namespace {
void show(plat::Node* node, bool visible) {
    if (node != nullptr) node->set_visible(visible);
}

// A missing node, or one that is not a label, is ignored, so a slot layout may leave the child
// out.
void set_label(plat::Node* node, const std::string& text) {
    if (node == nullptr) return;
    if (auto* label = node->as<plat::Label>()) label->set_text(text);
}
}  // namespace

CandyMagicOne::CandyMagicOne() = default;

CandyMagicOne::CandyMagicOne(const std::string& name_, const std::string& png, const std::string& png2,
                             const std::string& png_lock, std::int64_t price, std::int64_t price_select,
                             std::int64_t max_use)
    : name(name_),
      str_png(png),
      str_png2(png2),
      str_png_lock(png_lock),
      il_price(price),
      il_price_select(price_select),
      il_count(1),
      il_max_use(max_use) {}

// For a booster named "bomb" with 3 owned and 0 checked this gives
// "[bomb]3[bomb][bomb_count_total_checked]0[bomb_count_total_checked]". The tags must match the
// keys of_load asks for.
std::string CandyMagicOne::of_get_save_string() const {
    const std::string tag = "[" + name + "]";
    const std::string checked = "[" + name + "_count_total_checked]";
    return tag + PF::tostring(il_count) + tag + checked + PF::tostring(il_count_total_checked) + checked;
}

void CandyMagicOne::of_load(const std::string& text) {
    const std::string checked = name + "_count_total_checked";
    // Counts are never negative.
    il_count = read_logged("economy", "booster", name, PF::key(text, name), 0);
    il_count_total_checked = read_logged("economy", "booster", checked, PF::key(text, checked), 0);
}

std::string CandyMagicOne::of_get_text_count_gaming() const {
    if (il_count_gaming >= 1) return PF::tostring(il_count_gaming);
    if (il_count >= 1) return PF::tostring(il_count);
    return "";
}

void CandyMagicOne::of_set_gaming_state() {
    if (!node) return;
    // Held for the whole drawing, whoever else lets the slot go meanwhile.
    const plat::Handle<plat::Node> slot = node;
    plat::Node* normal = PUI::of_find_by_name(slot.get(), "node_magic_normal");
    plat::Node* selected = PUI::of_find_by_name(slot.get(), "node_magic_selected");
    plat::Node* add = PUI::of_find_by_name(slot.get(), "sp_magic_add");
    plat::Node* count_frame = PUI::of_find_by_name(slot.get(), "sp_magic_count_frame");
    plat::Node* count = PUI::of_find_by_name(slot.get(), "label_magic_count");
    plat::Node* lock = PUI::of_find_by_name(slot.get(), "sp_lock");
    plat::Node* touch = PUI::of_find_by_name(slot.get(), "button_magic_for_touch");
    plat::Node* free = PUI::of_find_by_name(slot.get(), "sp_free");
    plat::Node* selected_mark = selected != nullptr ? PUI::of_find_by_name(selected, "sp_selected") : nullptr;

    // Clears what an earlier drawing left, so the branches below only need to show parts.
    // selected_mark is not in the list because each mode sets it itself.
    for (plat::Node* n : {normal, selected, add, count_frame, lock, free}) show(n, false);
    show(touch, true);
    set_label(count, PF::tostring(il_count));

    // Shows one badge only: free uses come before the owned count, and the add sign appears when
    // both are 0.
    const auto badge = [&] {
        if (il_count_gaming >= 1) {
            show(free, true);
        } else if (il_count >= 1) {
            show(count_frame, true);
        } else {
            show(add, true);
        }
    };

    if (ii_ui_mode == MagicUiMode::GAMING) {
        show(selected_mark, false);
        if (!ib_gaming_enabled) {
            show(lock, true);
            show(touch, false);
            return;
        }
        if (ib_selected) {
            show(selected, true);
            // Raises the armed slot above siblings of lower order; the unarmed branch puts it back
            // to 0.
            slot->set_local_z_order(9);
        } else {
            show(normal, true);
            slot->set_local_z_order(0);
        }
        badge();
    } else if (ii_ui_mode == MagicUiMode::SELECT) {
        show(selected_mark, true);
        if (!ib_select_enabled) {
            show(lock, true);
            show(touch, false);
            return;
        }
        show(normal, true);
        // Here the selected part is shown together with the normal one, and it takes the place of
        // the badge.
        if (ib_selected) {
            show(selected, true);
        } else {
            badge();
        }
    }
}

// With 3 owned and 1 free use the label reads 4. of_set_gaming_state writes the owned count alone
// to the same label, so this has to run after it for the sum to stay.
void CandyMagicOne::of_set_select_state() {
    if (!node || !ib_select_enabled) return;
    set_label(PUI::of_find_by_name(node.get(), "label_magic_count"), PF::tostring(sat_add(il_count, il_count_gaming)));
}
