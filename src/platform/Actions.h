#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/Action.h"
#include "platform/Pt.h"

namespace plat {

class Animation;

// Factories of the action kinds. Lengths are seconds (rounded to whole microseconds; negative
// or non-finite lengths are 0, logged). A made action sits in the frame's release pool until
// something runs or holds it, like a made node.
namespace action {

Action* delay(double seconds);
// Calls fn; whatever fn captured was copied when the action was made.
Action* call(std::function<void()> fn);
Action* sequence(std::vector<Action*> actions);
Action* sequence(std::initializer_list<Action*> actions);
Action* spawn(std::vector<Action*> actions);
Action* spawn(std::initializer_list<Action*> actions);
Action* move_to(double seconds, Pt end);
Action* move_by(double seconds, Pt delta);
Action* jump_to(double seconds, Pt end, float height, int jumps);
Action* jump_by(double seconds, Pt delta, float height, int jumps);
Action* scale_to(double seconds, float scale);
Action* scale_to(double seconds, float sx, float sy);
Action* scale_by(double seconds, float factor);
Action* scale_by(double seconds, float fx, float fy);
Action* rotate_to(double seconds, float degrees);
Action* rotate_by(double seconds, float degrees);
Action* fade_to(double seconds, int opacity);
Action* fade_in(double seconds);
Action* fade_out(double seconds);
Action* show();
Action* hide();
Action* place(Pt at);
Action* remove_self();
Action* repeat_forever(Action* inner);
Action* repeat(Action* inner, int times);
// Shows the animation's frames on the target sprite.
Action* animate(Animation* animation);
Action* bezier_to(double seconds, Pt c1, Pt c2, Pt end);
Action* ease_in(Action* inner, float rate = 2);
Action* ease_out(Action* inner, float rate = 2);
Action* ease_sine_in(Action* inner);

}  // namespace action
}  // namespace plat
