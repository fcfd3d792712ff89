// Stand-ins for the result's video offers and chest and rocket widgets that the dialog builders
// call: each records its call in the step trace and does nothing else.
#include "level/PanelFinish.h"
#include "play/StepTrace.h"

void PanelFinish::of_ad_gift_show() { step_trace::entry("PanelFinish::of_ad_gift_show"); }

void PanelFinish::of_ad_hard_show() { step_trace::entry("PanelFinish::of_ad_hard_show"); }

void PanelFinish::on_award_box() { step_trace::entry("PanelFinish::on_award_box"); }

void PanelFinish::of_show_box_animation(plat::Node*, plat::Node*, int new_stars) {
    step_trace::entry("PanelFinish::of_show_box_animation", new_stars);
}

void PanelFinish::of_show_plane_fly(plat::Node*, plat::ParticleSystem*, plat::Sprite*) {
    step_trace::entry("PanelFinish::of_show_plane_fly");
}
