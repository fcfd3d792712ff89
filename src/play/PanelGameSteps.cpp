// Steps of a move that delayed steps call, as they stand before the tap, the clear pass, the
// fall and the level end draw anything: each notes its call in the trace and changes nothing.
#include "play/PanelGame.h"
#include "play/StepTrace.h"

void PanelGame::do_finish_succ() { step_trace::entry("do_finish_succ"); }

void PanelGame::do_finish_succ_step2(std::vector<CellPoint> cells, float delay) {
    step_trace::entry("do_finish_succ_step2", cells, delay);
}

void PanelGame::do_finish_fail_ask_goon(GameFailReason reason) { step_trace::entry("do_finish_fail_ask_goon", reason); }

void PanelGame::do_finish_dialog_show() { step_trace::entry("do_finish_dialog_show"); }

void PanelGame::do_finish_dialog_show_ui() { step_trace::entry("do_finish_dialog_show_ui"); }

void PanelGame::do_video_active_end() { step_trace::entry("do_video_active_end"); }


void PanelGame::of_bigstone_reset_clearing_reason() { step_trace::entry("of_bigstone_reset_clearing_reason"); }

void PanelGame::of_covering_collect(const CandyCell&, const CandyCell&, int row, int col) {
    step_trace::entry("of_covering_collect", row, col);
}

void PanelGame::do_clear_restore_symbol() { step_trace::entry("do_clear_restore_symbol"); }
