/*
 * Builds every kind of action behind a plain function that returns a raw pointer. A length in
 * seconds goes through action_length, child actions are wrapped in handles, and the new object
 * passes through pooled() before the caller sees it. The returned pointer carries no ownership, so
 * a caller that wants the action to outlast the release pool has to run it or hold it, for
 * instance by putting it in a sequence.
 */
#include "platform/Actions.h"

#include "platform/Animate.h"
#include "platform/BezierTo.h"
#include "platform/Call.h"
#include "platform/Delay.h"
#include "platform/EaseIn.h"
#include "platform/EaseOut.h"
#include "platform/EaseSineIn.h"
#include "platform/FadeTo.h"
#include "platform/Hide.h"
#include "platform/JumpTo.h"
#include "platform/MoveBy.h"
#include "platform/MoveTo.h"
#include "platform/Place.h"
#include "platform/RemoveSelf.h"
#include "platform/Repeat.h"
#include "platform/RepeatForever.h"
#include "platform/RotateBy.h"
#include "platform/RotateTo.h"
#include "platform/ScaleBy.h"
#include "platform/ScaleTo.h"
#include "platform/Sequence.h"
#include "platform/Show.h"
#include "platform/Spawn.h"

namespace plat::action {

namespace {
// Takes the concrete type and returns it as the base pointer. The creator's reference is given up
// later instead of at once, so the action is still alive while the caller hands it to a composite
// or a target.
template <class T>
Action* pooled(T* a) {
    a->drop_later();
    return a;
}

// Takes a handle on each child in list order, so a composite keeps its children after the pool
// lets go of them. Null entries are not filtered out here.
std::vector<Handle<Action>> held(const std::vector<Action*>& actions) {
    return {actions.begin(), actions.end()};
}
}  // namespace

Action* delay(double s) { return pooled(new Delay(action_length(s, "delay"))); }
Action* call(std::function<void()> fn) { return pooled(new Call(std::move(fn))); }
Action* sequence(std::vector<Action*> actions) { return pooled(new Sequence(held(actions))); }
// The explicit vector selects the other overload; passing the list on as it is would pick this one
// again and recurse without end. spawn does the same.
Action* sequence(std::initializer_list<Action*> actions) { return sequence(std::vector<Action*>(actions)); }
Action* spawn(std::vector<Action*> actions) { return pooled(new Spawn(held(actions))); }
Action* spawn(std::initializer_list<Action*> actions) { return spawn(std::vector<Action*>(actions)); }
Action* move_to(double s, Pt end) { return pooled(new MoveTo(action_length(s, "move_to"), end)); }
Action* move_by(double s, Pt delta) { return pooled(new MoveBy(action_length(s, "move_by"), delta)); }
Action* jump_to(double s, Pt end, float height, int jumps) {
    return pooled(new JumpTo(action_length(s, "jump_to"), end, height, jumps));
}
Action* jump_by(double s, Pt delta, float height, int jumps) {
    return pooled(new JumpBy(action_length(s, "jump_by"), delta, height, jumps));
}
// The length is passed on raw, so that action_length handles it once, in the two-axis overload.
Action* scale_to(double s, float scale) { return scale_to(s, scale, scale); }
Action* scale_to(double s, float sx, float sy) { return pooled(new ScaleTo(action_length(s, "scale_to"), sx, sy)); }
Action* scale_by(double s, float factor) { return scale_by(s, factor, factor); }
Action* scale_by(double s, float fx, float fy) { return pooled(new ScaleBy(action_length(s, "scale_by"), fx, fy)); }
Action* rotate_to(double s, float degrees) { return pooled(new RotateTo(action_length(s, "rotate_to"), degrees)); }
Action* rotate_by(double s, float degrees) { return pooled(new RotateBy(action_length(s, "rotate_by"), degrees)); }
Action* fade_to(double s, int opacity) { return pooled(new FadeTo(action_length(s, "fade_to"), opacity)); }
// Constructs FadeTo directly instead of calling fade_to(), so action_length gets this factory's
// own name. The end opacity is absolute: 255 here and 0 for fade_out.
Action* fade_in(double s) { return pooled(new FadeTo(action_length(s, "fade_in"), 255)); }
Action* fade_out(double s) { return pooled(new FadeTo(action_length(s, "fade_out"), 0)); }
Action* show() { return pooled(new Show()); }
Action* hide() { return pooled(new Hide()); }
Action* place(Pt at) { return pooled(new Place(at)); }
Action* remove_self() { return pooled(new RemoveSelf()); }
// The handle makes the wrapper a holder of the inner action, which would otherwise go with the
// pool. repeat and the ease factories rely on the same thing.
Action* repeat_forever(Action* inner) { return pooled(new RepeatForever(Handle<Action>(inner))); }
Action* repeat(Action* inner, int times) { return pooled(new Repeat(Handle<Action>(inner), times)); }
// Takes no seconds because Animate works out its length from the animation.
Action* animate(Animation* animation) { return pooled(new Animate(animation)); }
Action* bezier_to(double s, Pt c1, Pt c2, Pt end) {
    return pooled(new BezierTo(action_length(s, "bezier_to"), c1, c2, end));
}
Action* ease_in(Action* inner, float rate) { return pooled(new EaseIn(Handle<Action>(inner), rate)); }
Action* ease_out(Action* inner, float rate) { return pooled(new EaseOut(Handle<Action>(inner), rate)); }
Action* ease_sine_in(Action* inner) { return pooled(new EaseSineIn(Handle<Action>(inner))); }

}  // namespace plat::action
