/*
 * Builds the leave-or-restart confirmation and routes its three buttons to the listener. The flag
 * ib_rush_warning, set while building, decides whether home and retry act or merely swap the
 * warning page for the normal one. A press that acts plays the click, tells the tracker and then
 * reports its code.
 */
#include "dialogs/DialogPauseAskExit.h"

#include "core/PUI.h"
#include "dialogs/DialogSound.h"
#include "state/CandyManager.h"
#include "state/CandyQuiroTrack.h"
#include "state/CandyRushLv.h"

void DialogPauseAskExit::of_init_ui() {
    root_node = PUI::of_create_dialog(this, layout_file, 0, g->scale, end_frame);
    layout_ = DialogLayout(root_node, layout_file);
    layout_.bind("button_close", [this] { on_close(); });
    layout_.bind("button_home", [this] { on_home(); });
    layout_.bind("button_retry", [this] { on_retry(); });
    layout_.show("node_rushlv", false);
    ib_rush_warning = false;
    const CandyRushLv& rush = *g->rush_lv;
    // A running event with a gift below 1 has nothing to lose, so it opens on the normal page.
    if (rush.of_is_doing() && rush.of_get_gift() >= 1) {
        ib_rush_warning = true;
        rush.of_set_png(root_node, "sp_rushlv");
        layout_.show("node_rushlv", true);
        layout_.show("node_normal", false);
    }
    DialogLayout::play_timeline(layout_.find("node_arrow_down"), arrow_file, true);
}

bool DialogPauseAskExit::of_leave_warning() {
    if (!ib_rush_warning) return false;
    // Clearing the flag lets the next press through: the first press gets true and stops, the
    // second gets false and reports.
    ib_rush_warning = false;
    layout_.show("node_rushlv", false);
    layout_.show("node_normal", true);
    return true;
}

void DialogPauseAskExit::on_close() {
    g->play_sound(click_sound);
    if (listener != nullptr) listener->doDialogAction(this, DialogAction::PAUSE_RESUME);
}

// The tracker's event goes first: the listener's handler spends a life and may restart the
// level, which resets the moves used that the event carries.
void DialogPauseAskExit::on_home() {
    if (of_leave_warning()) return;
    g->play_sound(click_sound);
    g->track->of_track_pause_exit();
    if (listener != nullptr) listener->doDialogAction(this, DialogAction::PAUSE_QUIT);
}

void DialogPauseAskExit::on_retry() {
    if (of_leave_warning()) return;
    g->play_sound(click_sound);
    g->track->of_track_pause_retry();
    if (listener != nullptr) listener->doDialogAction(this, DialogAction::PAUSE_RESTART);
}
