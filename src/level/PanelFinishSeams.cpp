// Stand-ins for the result's video offers and the set-up of its chest and rocket widgets, which
// the result sequence and the dialog builders call: each records its call in the step trace and
// does nothing else.
#include "level/PanelFinish.h"
#include "play/StepTrace.h"

void PanelFinish::of_ad_gift_show() { step_trace::entry("PanelFinish::of_ad_gift_show"); }

void PanelFinish::of_ad_hard_show() { step_trace::entry("PanelFinish::of_ad_hard_show"); }

void PanelFinish::of_init_rocket(plat::Node*) { step_trace::entry("PanelFinish::of_init_rocket"); }

void PanelFinish::of_init_chest_succ(plat::Node*) { step_trace::entry("PanelFinish::of_init_chest_succ"); }

void PanelFinish::of_init_chest_fail(plat::Node*) { step_trace::entry("PanelFinish::of_init_chest_fail"); }
