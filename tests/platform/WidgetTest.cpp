/*
 * Checks how touches and keys reach widgets on a running scene. The fixture's layer listens for
 * touches itself and logs "layer", while buttons and menu items above it log their own names. The
 * shared log therefore tells who received a touch, and an empty log after a press on a widget
 * means it was taken without a click. Headless supplies presses, moves and releases at screen
 * points, and a tick ends the frame so that removed nodes can go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Headless.h"
#include "platform/Button.h"
#include "platform/CheckBox.h"
#include "platform/Layer.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/TouchListener.h"
#include "platform/TouchPanel.h"

using namespace plat;

namespace {
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* s = make<Scene>();
        layer = make<Layer>();
        s->add_child(layer);
        h.start(s);
        TouchListener* l = TouchListener::attach(layer);
        l->on_began = [this](const Touch&) {
            log.push_back("layer");
            // Returning true claims the touch. The entry is written on the press, so the layer
            // shows up wherever the release lands.
            return true;
        };
    }
    Button* button(Node* parent, const std::string& name, Pt at, int z = 1) {
        // The position is the button's centre, so one at (240, 400) covers x 140 to 340 and y 360
        // to 440.
        Button* b = Button::create("pic/button_play.png");  // 200 x 80
        b->set_name(name);
        b->set_position(at);
        b->on_click = [this, name](Widget*) { log.push_back("click " + name); };
        parent->add_child(b, z);
        return b;
    }

    plat::testing::Headless h;
    Layer* layer = nullptr;
    std::vector<std::string> log;
};
}  // namespace

TEST_F(WidgetTest, InputTable) {
    // The points follow from that area. Rotated by 90 it covers x 200 to 280 and y 300 to 500, so
    // (240, 480) hits and (320, 400) misses. Scaled by 2 it reaches x 440 and y 480, so (430, 470)
    // hits; scaled by 0.5 it ends at x 290, so (300, 400) misses.
    struct Case {
        const char* what;
        std::function<void(Button*, Node*)> setup;
        Pt press, release;
        std::vector<std::string> expect;
    } cases[] = {
        {"a button above the layer swallows", [](Button*, Node*) {}, {240, 400}, {240, 400}, {"click b"}},
        {"outside the button the layer gets it", [](Button*, Node*) {}, {10, 10}, {10, 10}, {"layer"}},
        {"release outside: no click", [](Button*, Node*) {}, {240, 400}, {10, 10}, {}},
        {"disabled button passes the touch on", [](Button* b, Node*) { b->set_enabled(false); }, {240, 400}, {240, 400}, {"layer"}},
        {"hidden ancestor passes the touch on", [](Button*, Node* holder) { holder->set_visible(false); }, {240, 400}, {240, 400}, {"layer"}},
        {"hidden button passes the touch on", [](Button* b, Node*) { b->set_visible(false); }, {240, 400}, {240, 400}, {"layer"}},
        {"rotated 90: the long side is vertical", [](Button* b, Node*) { b->set_rotation(90); }, {240, 480}, {240, 480}, {"click b"}},
        {"rotated 90: the old long side misses", [](Button* b, Node*) { b->set_rotation(90); }, {320, 400}, {320, 400}, {"layer"}},
        {"scaled by 2 reaches further", [](Button* b, Node*) { b->set_scale(2); }, {430, 470}, {430, 470}, {"click b"}},
        {"scaled by 0.5 reaches less", [](Button* b, Node*) { b->set_scale(0.5f); }, {300, 400}, {300, 400}, {"layer"}},
    };
    for (const auto& c : cases) {
        // Each case gets a new holder and button, so a rotation, scale or hidden state cannot leak
        // into the next one.
        Node* holder = make<Node>();
        layer->add_child(holder, 1);
        Button* b = button(holder, "b", {240, 400});
        c.setup(b, holder);
        log.clear();
        h.press(c.press);
        h.release(c.release);
        EXPECT_EQ(log, c.expect) << c.what;
        holder->remove_from_parent();
        // Ends the frame, so the removed holder is gone before the next case.
        h.tick();
    }
}

TEST_F(WidgetTest, TouchPanelBlocksWhatIsUnderIt) {
    button(layer, "under", {240, 400}, 1);
    TouchPanel* panel = TouchPanel::create();
    panel->set_content_size({480, 800});
    panel->set_touch_enabled(true);
    // Order 5 puts the panel over the button's 1. With touch on it takes the tap silently; with
    // touch off the same tap reaches the button.
    layer->add_child(panel, 5);
    h.tap({240, 400});
    EXPECT_TRUE(log.empty());
    panel->set_touch_enabled(false);
    h.tap({240, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"click under"}));
}

TEST_F(WidgetTest, ButtonRemovedInItsOwnClickHandlerIsSafe) {
    Button* b = button(layer, "b", {240, 400});
    // This replaces the handler set by the helper, so the log holds "b" and not "click b".
    b->on_click = [this](Widget* w) {
        w->remove_from_parent();
        log.push_back(w->name());  // still alive until the frame ends
    };
    h.tap({240, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    h.tick();
    EXPECT_EQ(layer->child_named("b"), nullptr);
}

TEST_F(WidgetTest, CheckBoxTogglesOnReleaseInside) {
    CheckBox* box = CheckBox::create();
    box->set_content_size({50, 50});
    box->set_position(100, 100);
    layer->add_child(box, 1);
    std::vector<bool> seen;
    box->on_toggle = [&](CheckBox*, bool on) { seen.push_back(on); };
    h.tap({100, 100});
    h.press({100, 100});
    h.release({300, 300});
    // The box covers 75 to 125 on both axes, so (110, 90) is inside. The release at (300, 300)
    // before it changes nothing, which is why this tap reports false and not true.
    h.tap({110, 90});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    box->set_checked(true);  // by code: not reported
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(box->checked());
}

TEST_F(WidgetTest, MenuFiresTheItemTheTouchBeganOn) {
    Menu* menu = Menu::create();
    layer->add_child(menu, 2);
    // The callback copies name, since it runs after this helper has returned.
    auto item = [&](const std::string& name, Pt at) {
        MenuItem* i = MenuItem::create("pic/pic_128.png", [this, name](MenuItem*) { log.push_back(name); });
        i->set_position(at);
        menu->add_child(i);
        return i;
    };
    item("one", {100, 100});
    MenuItem* two = item("two", {300, 100});
    h.tap({100, 100});
    h.press({100, 100});
    h.release({300, 100});  // released on another item: nothing
    two->set_enabled(false);
    h.tap({300, 100});  // a disabled item lets the touch through
    // The drag from one item to the other adds nothing, not even "layer", because the menu had
    // claimed the press.
    EXPECT_EQ(log, (std::vector<std::string>{"one", "layer"}));
    log.clear();
    h.press({100, 100});
    menu->set_enabled(false);  // drops the touch
    h.release({100, 100});
    h.tap({100, 100});
    // The single entry comes from the last tap. The press before the menu was disabled belonged to
    // the menu, and its release fires nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"layer"}));
}

TEST_F(WidgetTest, ScrollViewDragsWithinBoundsAndTakesOverAChildsTouch) {
    ScrollView* view = ScrollView::create();
    view->set_content_size({300, 400});
    view->set_inner_size({300, 1000});
    view->set_position(0, 0);
    layer->add_child(view, 1);
    // The button sits in the scrolled content, so a touch on it concerns both the button and the
    // view. A move of 5 leaves it with the button, and one of 50 has given it to the view.
    Button* inside = button(view->inner(), "inside", {150, 200});
    (void)inside;
    std::vector<ScrollView::Event> events;
    view->on_event = [&](ScrollView*, ScrollView::Event e) { events.push_back(e); };

    // A short move stays a tap on the button.
    h.press({150, 200});
    h.move({150, 195});
    h.release({150, 195});
    EXPECT_EQ(log, (std::vector<std::string>{"click inside"}));
    EXPECT_TRUE(events.empty());

    // A long one is the scroll view's: the button's touch is cancelled.
    log.clear();
    h.press({150, 200});
    h.move({150, 185});
    h.move({150, 150});
    h.release({150, 150});
    EXPECT_TRUE(log.empty());
    // -50 is the whole way from the press at 200 down to 150, including the first step to 185.
    EXPECT_FLOAT_EQ(view->inner_position().y, -50);  // from where the takeover began
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], ScrollView::Event::scrolling);
    EXPECT_EQ(events[1], ScrollView::Event::container_moved);

    // Dragging past the ends stops at the bounds.
    h.press({100, 50});
    h.move({100, 390});
    h.release({100, 390});
    // From -50 the drag up by 340 would give 290, but the position stops at 0, the upper bound.
    EXPECT_FLOAT_EQ(view->inner_position().y, 0);
    h.press({100, 390});
    h.move({100, -2000});
    h.release({100, -2000});
    // The lower bound is the view's height less the content's: 400 - 1000 = -600.
    EXPECT_FLOAT_EQ(view->inner_position().y, -600);

    // A position set by code is kept and reported to no one.
    events.clear();
    view->set_inner_position({0, -5000});
    // The bounds apply to drags only; this value lies far below -600 and is kept.
    EXPECT_FLOAT_EQ(view->inner_position().y, -5000);
    EXPECT_TRUE(events.empty());
}

TEST_F(WidgetTest, KeysInAPausedSceneAreNotDelivered) {
    int keys = 0;
    KeyListener::attach(layer)->on_released = [&](int code) { keys += code; };
    h.key_up(key::back);
    // The handler adds the key's code instead of counting, so 6 confirms both the code and a
    // single delivery. A second delivery would make it 12.
    EXPECT_EQ(keys, 6);
    h.director().push(make<Scene>());
    h.tick();
    h.key_up(key::back);
    EXPECT_EQ(keys, 6);
}
