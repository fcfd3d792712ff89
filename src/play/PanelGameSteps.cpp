// Steps of a move that delayed steps call, as they stand before the tap, the clear pass, the
// fall and the level end draw anything: each notes its call in the trace and changes nothing.
#include "play/PanelGame.h"
#include "play/StepTrace.h"

void PanelGame::do_down() { step_trace::entry("do_down"); }

void PanelGame::do_down_step2() { step_trace::entry("do_down_step2"); }

void PanelGame::do_finish_time() { step_trace::entry("do_finish_time"); }

void PanelGame::do_finish_fail(GameFailReason reason) { step_trace::entry("do_finish_fail", reason); }

void PanelGame::do_finish_fail_ask_goon(GameFailReason reason) { step_trace::entry("do_finish_fail_ask_goon", reason); }

void PanelGame::do_finish_down_reset_screen_array(bool succ) {
    step_trace::entry("do_finish_down_reset_screen_array", succ);
}

void PanelGame::do_finish_down_reset_screen_array_succ_end() {
    step_trace::entry("do_finish_down_reset_screen_array_succ_end");
}
