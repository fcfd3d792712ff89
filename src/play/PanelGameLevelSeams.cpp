// The board calls of the level scene, as they stand before the group marks and the idle hint
// are built: each notes its call in the trace and changes nothing.
#include "play/PanelGame.h"
#include "play/StepTrace.h"

void PanelGame::do_finish_down_reset_combine_flag() { step_trace::entry("do_finish_down_reset_combine_flag"); }

void PanelGame::do_help_next_points() { step_trace::entry("do_help_next_points"); }
