/*
 * Covers the loader that turns a JSON description under the asset root into a tree of widgets and,
 * from the same file, a timeline. load and load_timeline take an asset name and add ".json" to it,
 * while parse works on text in memory and fills either a description or an error with file, line
 * and key. Loading never hands back null for a bad file in these tests but an empty root, with the
 * fault logged. Tests that write their own assets point the asset root at the fixture's temporary
 * folder, and the Headless member restores it when the fixture is destroyed.
 */
#include "platform/Layout.h"

#include <gtest/gtest.h>

#include <string>

#include "Headless.h"
#include "LogCapture.h"
#include "platform/Button.h"
#include "platform/CheckBox.h"
#include "platform/Label.h"
#include "platform/LoadingBar.h"
#include "platform/ParticleSystem.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Timeline.h"
#include "platform/TouchPanel.h"

using namespace plat;

namespace {
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = make<Scene>();
        // h is a member and so is built before SetUp runs; the director is already reset and
        // configured when the scene starts.
        h.start(scene);
    }
    plat::testing::Headless h;
    Scene* scene = nullptr;
};

const char* sample = "vekt_ui_csb/sample_dialog.csb";
}  // namespace

TEST_F(LayoutTest, FixtureBuildsATreeOfRealKinds) {
    Node* root = layout::load(sample);
    EXPECT_EQ(root->name(), "sample_dialog");
    EXPECT_EQ(root->content_size(), (Extent{400, 600}));
    EXPECT_EQ(root->anchor_point(), (Pt{0, 0}));
    ASSERT_EQ(root->children().size(), 5u);
    auto* panel = root->children()[0]->as<TouchPanel>();  // z -1 first
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->touch_enabled());
    auto* back = root->child_named("sprite_dialog_back")->as<Sprite>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->content_size(), (Extent{128, 128}));
    // Scale does not enter the content size: the sprite still reports 128 by 128, though a
    // vertical scale of 4 makes it 512 high in its parent.
    EXPECT_FLOAT_EQ(back->scale_y(), 4);
    auto* play = root->child_named("button_play")->as<Button>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->title(), "Play");
    EXPECT_EQ(play->anchor_point(), (Pt{0.5f, 0.5f}));
    Node* box = root->child_named("node_box");
    EXPECT_EQ(box->child_named("label_title")->as<Label>()->text(), "Level 1");
    EXPECT_FLOAT_EQ(box->child_named("bar_progress")->as<LoadingBar>()->percent(), 40);
    EXPECT_TRUE(box->child_named("check_music")->as<CheckBox>()->checked());
    // A hidden child is still built and can be found by name.
    EXPECT_FALSE(box->child_named("image_icon")->visible());
    auto* scroll = root->child_named("scroll_list")->as<ScrollView>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->inner_size(), (Extent{300, 900}));
    // The item is looked up below inner(), the 300 by 900 area that scrolls, and not directly
    // below the scroll view.
    auto* item = scroll->inner()->child_named("button_item")->as<Button>();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->enabled());
    // Each load is a fresh tree.
    EXPECT_NE(layout::load(sample), root);
}

TEST_F(LayoutTest, MissingLayoutGivesAnEmptyRoot) {
    LogCapture log;
    Node* root = layout::load("vekt_ui_csb/absent.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->children().empty());
    // The list holds the name that was tried on disk, with ".json" added, so allow_missing has to
    // be given that form.
    EXPECT_EQ(h.director().missing_assets(), (std::vector<std::string>{"vekt_ui_csb/absent.csb.json"}));
    h.allow_missing("vekt_ui_csb/absent.csb.json");
    // A name that climbs out of the asset root also gives an empty root rather than null.
    Node* outside = layout::load("../outside");
    EXPECT_TRUE(outside->children().empty());
    h.allow_missing("../outside.json");
    EXPECT_TRUE(log.contains("refused"));
}

TEST_F(LayoutTest, BrokenInputsAreRefusedNamingFileLineAndKey) {
    struct Case {
        const char* what;
        std::string text;
        int line;
        // Empty where the fault belongs to no single key, such as text that ends too early.
        const char* key;
    } cases[] = {
        {"malformed", "{\n\"size\": [1, 2],\n\"children\": [\n", 4, ""},
        {"empty", "", 1, ""},
        {"not an object", "[]", 1, ""},
        {"unknown kind", "{\"children\": [\n{\"kind\": \"window\"}]}", 2, "kind"},
        {"missing kind", "{\"children\": [\n{\"name\": \"a\"}]}", 2, "kind"},
        {"unknown key", "{\"children\": [{\"kind\": \"node\",\n\"colour\": 3}]}", 2, "colour"},
        {"unknown root key", "{\n\"sizes\": [1, 2]}", 2, "sizes"},
        {"duplicate", "{\"children\": [{\"kind\": \"node\",\n\"name\": \"a\",\n\"name\": \"b\"}]}", 3, "name"},
        {"wrong type", "{\"children\": [{\"kind\": \"node\", \"visible\": 1}]}", 1, "visible"},
        {"position range", "{\"children\": [{\"kind\": \"node\", \"position\": [2e6, 0]}]}", 1, "position"},
        {"size negative", "{\"size\": [-1, 5]}", 1, "size"},
        {"scale range", "{\"children\": [{\"kind\": \"node\", \"scale\": 1001}]}", 1, "scale"},
        {"z beyond int32", "{\"children\": [{\"kind\": \"node\", \"z\": 3000000000}]}", 1, "z"},
        {"z fraction", "{\"children\": [{\"kind\": \"node\", \"z\": 1.5}]}", 1, "z"},
        {"opacity", "{\"children\": [{\"kind\": \"node\", \"opacity\": 256}]}", 1, "opacity"},
        {"percent", "{\"children\": [{\"kind\": \"loading_bar\", \"percent\": 101}]}", 1, "percent"},
        {"last frame", "{\"timeline\": {\"last_frame\": 100001}}", 1, "last_frame"},
        {"fps", "{\"timeline\": {\"fps\": 0}}", 1, "fps"},
        {"long name", "{\"name\": \"" + std::string(129, 'n') + "\"}", 1, "name"},
        {"number overflow", "{\"size\": [1e999, 1]}", 1, ""},
    };
    // The description and error are fresh for each row, so nothing left by an earlier failure can
    // satisfy the checks. parse opens no file here: "f.json" is only the label it copies into the
    // error.
    for (const auto& c : cases) {
        layout::Description d;
        layout::Error e;
        EXPECT_FALSE(layout::parse(c.text, "f.json", d, e)) << c.what;
        EXPECT_EQ(e.file, "f.json") << c.what;
        EXPECT_EQ(e.line, c.line) << c.what << ": " << e.text();
        EXPECT_EQ(e.key, c.key) << c.what << ": " << e.text();
        EXPECT_FALSE(e.message.empty()) << c.what;
    }
}

TEST_F(LayoutTest, NestingAndCountLimits) {
    // Builds a chain of nodes, one inside the other. nested(2) is a root holding a node that holds
    // a node: two opening pieces, two closing ones, then the closing of the root itself.
    auto nested = [](int levels) {
        std::string s = "{\"children\": [";
        for (int i = 0; i < levels; ++i) s += "{\"kind\": \"node\", \"children\": [";
        for (int i = 0; i < levels; ++i) s += "]}";
        return s + "]}";
    };
    layout::Description d;
    layout::Error e;
    // The root does not count as a level: 64 nodes below it pass and 65 fail. The chain of 5000
    // must also come back as an ordinary error.
    EXPECT_TRUE(layout::parse(nested(64), "f", d, e)) << e.text();
    EXPECT_FALSE(layout::parse(nested(65), "f", d, e));
    EXPECT_FALSE(layout::parse(nested(5000), "f", d, e));
    std::string many = "{\"children\": [";
    // The index runs from 0 to 10000, which makes 10001 nodes, one more than the limit named in
    // the message. The comma goes before all but the first.
    for (int i = 0; i < 10001; ++i) many += std::string(i ? "," : "") + "{\"kind\": \"node\"}";
    many += "]}";
    EXPECT_FALSE(layout::parse(many, "f", d, e));
    EXPECT_NE(e.message.find("10000"), std::string::npos);
    EXPECT_FALSE(layout::parse(std::string(1024 * 1024 + 1, ' '), "f", d, e));
}

TEST_F(LayoutTest, BrokenAssetLogsOneLineAndListsIt) {
    h.folder().write("bad.csb.json", "{\"children\": [{\"kind\": \"nodes\"}]}");
    Files::instance().set_asset_root(h.folder().path());
    LogCapture log;
    Node* root = layout::load("bad.csb");
    EXPECT_TRUE(root->children().empty());
    // The log line is built as file, line, quoted key and message, the same parts that parse puts
    // into its error.
    EXPECT_TRUE(log.contains("bad.csb.json:1: \"kind\": unknown kind"));
    // A file that exists but is broken is declared in the same way as an absent one.
    h.allow_missing("bad.csb.json");
}

TEST_F(LayoutTest, TimelinePlaysClampsAndCallsBackOnTheLastFrame) {
    Node* root = layout::load(sample);
    scene->add_child(root);
    Handle<Timeline> t = layout::load_timeline(sample);  // held: a finished action is dropped
    EXPECT_EQ(t->last_frame(), 30);
    int calls = 0;
    t->on_last_frame = [&] { ++calls; };
    root->run_action(t.get());
    t->play(0, 10, false);
    // Five sixtieths of a second move the timeline from frame 0 to frame 5, so it runs at 60
    // frames a second here.
    h.run_for(5.0 / 60);
    EXPECT_EQ(t->current_frame(), 5);
    h.run_for(5.0 / 60);
    EXPECT_EQ(t->current_frame(), 10);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(t->done());
    // Once done, a timeline that does not loop stays on its last frame and does not call back
    // again, however long the director runs on in this test.
    h.run_for(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t->current_frame(), 10);

    LogCapture log;
    Handle<Timeline> loop = layout::load_timeline(sample);
    int laps = 0;
    loop->on_last_frame = [&] { ++laps; };
    root->run_action(loop.get());
    loop->play(20, 99, true);  // past the end: 20..30
    EXPECT_EQ(loop->play_to(), 30);
    EXPECT_TRUE(log.contains("clamped"));
    h.run_for(33.0 / 60);  // 11 frames a lap: frame 30 at 10 and 21 and 32
    EXPECT_EQ(laps, 3);
    // Stopping the action ends the callbacks even though the handle still keeps the timeline
    // alive.
    root->stop_all_actions();
    h.run_for(1);
    EXPECT_EQ(laps, 3);

    Timeline* back = layout::load_timeline(sample);
    back->play(25, 5, false);
    // A range given backwards is turned round, so play(25, 5) starts from 5.
    EXPECT_EQ(back->play_from(), 5);
    // pause_at moves to the frame at once; this timeline was never run as an action and needs no
    // tick.
    back->pause_at(12);
    EXPECT_EQ(back->current_frame(), 12);
    EXPECT_FALSE(back->playing());
}

// A description is read and parsed once per file: later loads build fresh trees from the
// parsed copy, a director reset forgets it, and a file that cannot be read is tried again.
TEST_F(LayoutTest, DescriptionsAreParsedOncePerFile) {
    Files::instance().set_asset_root(h.folder().path());
    h.folder().write("m.csb.json", "{\"name\": \"one\", \"timeline\": {\"last_frame\": 3}}");
    h.folder().write("p.plist.json", "{\"total_particles\": 12}");
    Node* first = layout::load("m.csb");
    EXPECT_EQ(layout::load_timeline("m.csb")->last_frame(), 3);
    EXPECT_EQ(ParticleSystem::create("p.plist")->total_particles(), 12);
    // The files change on disk while their parsed copies are still held, so the loads below must
    // go on showing "one" and 12.
    h.folder().write("m.csb.json", "{\"name\": \"two\"}");
    h.folder().write("p.plist.json", "{\"total_particles\": 5}");
    Node* second = layout::load("m.csb");
    EXPECT_NE(first, second);
    EXPECT_EQ(second->name(), "one");
    EXPECT_EQ(ParticleSystem::create("p.plist")->total_particles(), 12);
    // The reset drops the parsed copies but leaves the asset root alone, which is why the next
    // loads read the rewritten files from the same folder.
    Director::instance().reset();
    EXPECT_EQ(layout::load("m.csb")->name(), "two");
    EXPECT_EQ(ParticleSystem::create("p.plist")->total_particles(), 5);

    LogCapture log;
    // No such file exists yet. Had the failure been kept like a parsed copy, the load after the
    // write would still give an unnamed root.
    layout::load("late.csb");
    h.folder().write("late.csb.json", "{\"name\": \"late\"}");
    EXPECT_EQ(layout::load("late.csb")->name(), "late");
    h.allow_missing("late.csb.json");
}
