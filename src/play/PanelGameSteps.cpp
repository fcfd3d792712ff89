// Steps of a move that delayed steps call, as they stand before the tap, the clear pass, the
// fall and the level end draw anything: each notes its call in the trace and changes nothing.
#include "play/PanelGame.h"
#include "play/StepTrace.h"

void PanelGame::do_finish_fail_ask_goon(GameFailReason reason) { step_trace::entry("do_finish_fail_ask_goon", reason); }
