/*
 * Exercises single booster records: their saved text, per-level switches, counts, spending, and
 * the way a record paints the slot node it holds. The fixture supplies the shared economy object
 * through magic(), a temporary record directory and a list of recorded Java calls, so a test can
 * check memory, disk and reports after one action. Records are fetched by name and changed in
 * place, which is why tests keep references across calls. Drawing tests put a Slot's node into a
 * record, set mode, flags and counts, then call a draw method and compare visible parts, z order
 * and label text.
 */
#include <gtest/gtest.h>

#include <set>

#include "EconomyFixture.h"
#include "core/PF.h"
#include "platform/Handle.h"
#include "platform/Label.h"
#include "platform/Node.h"

namespace {

using plat::Handle;
using plat::Node;

// A booster slot as the layouts build it: the eight named parts, the selection mark inside
// the selected look, in a panel.
struct Slot {
    Slot() {
        panel = plat::make<Node>();
        slot = plat::make<Node>();
        // A starting z order of 5 is neither of the values gaming mode sets (9 and 0), so a 5
        // after drawing proves the call left the order alone. The label's "?" serves the same
        // purpose for the text.
        slot->set_local_z_order(5);
        panel->add_child(slot.get());
        for (const char* name : {"node_magic_normal", "node_magic_selected", "sp_magic_add", "sp_magic_count_frame",
                                 "sp_lock", "button_magic_for_touch", "sp_free"}) {
            Node* part = plat::make<Node>();
            part->set_name(name);
            slot->add_child(part);
        }
        // The mark hangs under the selected look and not under the slot, so a walk over the slot's
        // direct children does not meet it.
        Node* mark = plat::make<Node>();
        mark->set_name("sp_selected");
        slot->child_named("node_magic_selected")->add_child(mark);
        plat::Label* label = plat::Label::create_with_ttf("?", "font.ttf", 20);
        label->set_name("label_magic_count");
        slot->add_child(label);
    }
    // Both handles are let go before the pool is drained, so this struct no longer holds the tree
    // when the drain runs. A record that still has the slot in its node field keeps that node
    // alive past this point.
    ~Slot() {
        panel.reset();
        slot.reset();
        plat::RefCounted::drain_pool_fully();
    }

    // The names of the parts shown.
    std::set<std::string> shown() const {
        // Reads each part's own visible flag. The mark is added separately and is reported even
        // when its parent look is hidden, which is why rows in the drawing table can list
        // sp_selected without node_magic_selected.
        std::set<std::string> out;
        for (Node* part : slot->children()) {
            if (part->visible()) out.insert(part->name());
        }
        if (mark()->visible()) out.insert("sp_selected");
        return out;
    }
    Node* mark() const { return slot->child_named("node_magic_selected")->child_named("sp_selected"); }
    std::string label() const { return slot->child_named("label_magic_count")->as<plat::Label>()->text(); }

    Handle<Node> panel;
    Handle<Node> slot;
};

class BoosterTest : public EconomyTest {};

// The lookup is exact: a capital letter or a trailing space gives 0, the same result as for names
// that have no item id, such as "exchange" and "reset".
TEST_F(BoosterTest, ItemIds) {
    const std::pair<const char*, int> table[] = {
        {"beforelineline", 1001}, {"beforebombbomb", 1002}, {"beforesame", 1003}, {"hammer", 1004},
        {"bomb", 1005},           {"same", 1006},           {"exchange", 0},      {"reset", 0},
        {"", 0},                  {"Hammer", 0},            {"hammer ", 0},
    };
    for (const auto& [name, id] : table) EXPECT_EQ(CandyMagic::of_get_magic_itemid(name), id) << name;
}

// The owned count sits between two [name] marks and the checked total between two marks with a
// suffix. Writing keeps a negative total as it is, while loading turns the -3 into 0.
TEST_F(BoosterTest, SaveTextOfOneBooster) {
    CandyMagicOne one("hammer", "a.png", "a.png", "l.png", 1, 2, 999);
    one.il_count = 12;
    one.il_count_total_checked = -3;
    EXPECT_EQ(one.of_get_save_string(), "[hammer]12[hammer][hammer_count_total_checked]-3[hammer_count_total_checked]");
    CandyMagicOne back("hammer", "", "", "", 0, 0, 999);
    back.of_load(one.of_get_save_string());
    EXPECT_EQ(back.il_count, 12);
    EXPECT_EQ(back.il_count_total_checked, 0) << "a count read back is never negative";
    // A text without the marks sets the count to 0; the 12 loaded just before does not survive.
    back.of_load("nothing here");
    EXPECT_EQ(back.il_count, 0);
}

// The empty name matters beyond this test: a record built this way is left out of the saved text
// and matches any level list.
TEST_F(BoosterTest, DefaultRecordOfANewName) {
    const CandyMagicOne one;
    EXPECT_EQ(one.name, "");
    EXPECT_EQ(one.str_png, "");
    EXPECT_EQ(one.il_price, 10000);
    EXPECT_EQ(one.il_price_select, 100);
    EXPECT_EQ(one.il_count, 0);
    EXPECT_EQ(one.il_max_use, 999);
    EXPECT_FALSE(one.node);
    EXPECT_EQ(one.ii_ui_mode, MagicUiMode::NONE);
}

// Free uses win over owned ones when there are some, so 2 free and 5 owned give "2", while 0 and 5
// give "5". With neither above zero the text is empty, not "0".
TEST_F(BoosterTest, CountText) {
    CandyMagicOne one;
    const std::tuple<std::int64_t, std::int64_t, const char*> table[] = {
        {2, 5, "2"}, {0, 5, "5"}, {0, 0, ""}, {1, 0, "1"}, {-1, -1, ""}};
    for (const auto& [free, owned, text] : table) {
        one.il_count_gaming = free;
        one.il_count = owned;
        EXPECT_EQ(one.of_get_text_count_gaming(), text);
    }
}

// A level text without booster lists falls back to default lists. Names are searched for as plain
// substrings, so "same" is enabled before play through "beforesame", and "bomb" through
// "beforebombbomb".
TEST_F(BoosterTest, LevelConfigDefaultsFollowTheSubstringRule) {
    magic().of_set_level_config("[moves]20[moves]");
    const std::set<std::string> before{"beforelineline", "beforesame", "beforebombbomb", "same", "bomb"};
    const std::set<std::string> during{"hammer", "exchange", "reset", "bomb", "same"};
    for (const auto& [name, one] : magic().map_magic) {
        EXPECT_EQ(one.ib_select_enabled, before.count(name) == 1) << name;
        EXPECT_EQ(one.ib_gaming_enabled, during.count(name) == 1) << name;
    }
}

// Spaces and line breaks around a name inside the marks do no harm. Naming only "beforesame" also
// enables "same", so a list cannot allow the longer name without the shorter one.
TEST_F(BoosterTest, LevelConfigWithOnlyTheHammer) {
    magic().of_set_level_config("[magic_gaming]\r\n hammer \r\n[magic_gaming][magic_select]beforesame[magic_select]");
    for (const auto& [name, one] : magic().map_magic) {
        EXPECT_EQ(one.ib_gaming_enabled, name == "hammer") << name;
        EXPECT_EQ(one.ib_select_enabled, name == "beforesame" || name == "same") << name;
    }
    // An empty-name record (made for an unknown name) is found in any list.
    magic().of_get_magic("cross");
    magic().of_set_level_config("");
    EXPECT_TRUE(magic().map_magic.at("cross").ib_select_enabled);
    EXPECT_TRUE(magic().map_magic.at("cross").ib_gaming_enabled);
}

// Starting a level clears free uses, the use counter, both flags and the slot handle, but keeps
// the owned count and the UI mode. Nothing is written to disk by this.
TEST_F(BoosterTest, LevelConfigResetsPerLevelStateButKeepsTheMode) {
    Slot slot;
    CandyMagicOne& hammer = magic().of_get_magic("hammer");
    hammer.il_count_gaming = 2;
    hammer.il_used = 7;
    hammer.ib_checked = true;
    hammer.ib_selected = true;
    hammer.node = slot.slot;
    hammer.ii_ui_mode = MagicUiMode::GAMING;
    hammer.il_count = 4;
    magic().of_set_level_config("");
    EXPECT_EQ(hammer.il_count_gaming, 0);
    EXPECT_EQ(hammer.il_used, 0);
    EXPECT_FALSE(hammer.ib_checked);
    EXPECT_FALSE(hammer.ib_selected);
    EXPECT_FALSE(hammer.node);
    EXPECT_EQ(hammer.ii_ui_mode, MagicUiMode::GAMING);
    EXPECT_EQ(hammer.il_count, 4);
    const auto shown = slot.shown();
    hammer.of_set_gaming_state();  // no slot: nothing drawn
    EXPECT_EQ(slot.shown(), shown);
    EXPECT_FALSE(magic().is_have_doing_tool_wait_touch());
    EXPECT_TRUE(dir.entries().empty());
}

// Spends one free use and then one owned use to show the difference. Both save the record and
// report of_umeng_use, but only the owned use sends a T0H event.
TEST_F(BoosterTest, UseFreeFirstThenOwned) {
    manager.il_level = 31;
    start_rush();
    magic().of_set_level_config("");
    CandyMagicOne& hammer = magic().of_get_magic("hammer");
    hammer.il_count_gaming = 1;
    hammer.il_count = 3;

    EXPECT_EQ(magic().of_use_magic("hammer"), 1);
    EXPECT_EQ(hammer.il_count_gaming, 0);
    EXPECT_EQ(hammer.il_count, 3);
    EXPECT_EQ(hammer.il_used, 1);
    EXPECT_TRUE(events("T0H").empty());
    EXPECT_EQ(PF::key(dir.read(CandyMagic::record), "hammer"), "3");

    EXPECT_EQ(magic().of_use_magic("hammer"), 1);
    EXPECT_EQ(hammer.il_count, 2);
    EXPECT_EQ(hammer.il_used, 2);
    EXPECT_EQ(events("T0H"), std::vector<std::string>{"U:u7;M:1;G:31;E:11;I:1004;C:1;A:2;O:1"});
    EXPECT_EQ(PF::key(dir.read(CandyMagic::record), "hammer"), "2");
    const auto uses = calls_of("of_umeng_use");
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[1].args, (Args{std::string("hammer"), std::int64_t{1}, std::int64_t{1200}}));
}

// Using an unknown name must not create a record, unlike of_get_magic, which adds one. A refused
// use makes no Java call and writes no file.
TEST_F(BoosterTest, UseWithNothingLeftOrAnUnknownName) {
    CandyMagicOne& bomb = magic().of_get_magic("bomb");
    bomb.il_count = 0;
    EXPECT_EQ(magic().of_use_magic("bomb"), 0);
    EXPECT_EQ(bomb.il_used, 0);
    EXPECT_EQ(magic().of_use_magic("cross"), 0);
    EXPECT_EQ(magic().map_magic.count("cross"), 0u);
    EXPECT_TRUE(java.calls().empty());
    EXPECT_TRUE(dir.entries().empty());
}

// The limit of 999 is inclusive: with 998 taken, one more use succeeds and brings the counter to
// 999. The next is refused before anything is spent, so the free count stays at 4.
TEST_F(BoosterTest, TheThousandthUseIsRefusedWithAToast) {
    CandyMagicOne& same = magic().of_get_magic("same");
    same.il_count_gaming = 5;
    same.il_used = 998;  // 998 uses taken in this level
    ASSERT_EQ(magic().of_use_magic("same"), 1);
    EXPECT_EQ(same.il_used, 999);
    // Clearing the recorded calls here lets the last check prove that the toast is the sole Java
    // call of the refused use.
    java.registry().clear_calls();
    EXPECT_EQ(magic().of_use_magic("same"), 0);
    EXPECT_EQ(same.il_count_gaming, 4);
    EXPECT_EQ(same.il_used, 999);
    const auto toasts = calls_of("of_toast");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].args, Args{std::string("You can only use 999 times per game .")});
    EXPECT_EQ(java.calls().size(), 1u);
}

TEST_F(BoosterTest, ArmedBoosterWaitsForATouch) {
    EXPECT_FALSE(magic().is_have_doing_tool_wait_touch());
    magic().of_get_magic("bomb").ib_selected = true;
    EXPECT_TRUE(magic().is_have_doing_tool_wait_touch());
}

// The record is stored under the key "cross" but its own name is empty, so saving it would produce
// "[]" marks. It is skipped even with a count of 4.
TEST_F(BoosterTest, EmptyNameRecordIsNotSaved) {
    CandyMagicOne& cross = magic().of_get_magic("cross");
    cross.il_count = 4;
    EXPECT_EQ(&magic().of_get_magic("cross"), &cross);  // the same record, changed in place
    ASSERT_TRUE(magic().of_save());
    const std::string text = dir.read(CandyMagic::record);
    EXPECT_EQ(text.find("[]"), std::string::npos);
    EXPECT_EQ(text, magic().of_save_text());
}

TEST_F(BoosterTest, SlotDrawing) {
    enum Count { kFree, kOwned, kNone };
    // One row gives the inputs and the exact set of visible parts expected, so a part left showing
    // by mistake fails as surely as a missing one.
    struct Case {
        std::int32_t mode;
        bool enabled;
        bool selected;
        Count count;
        std::set<std::string> shown;
        int z;
    };
    const std::string N = "node_magic_normal", S = "node_magic_selected", A = "sp_magic_add",
                      F = "sp_magic_count_frame", L = "sp_lock", T = "button_magic_for_touch", R = "sp_free",
                      M = "sp_selected", C = "label_magic_count";
    // A locked booster shows the lock and label whatever its selection or count, and its z order
    // stays 5. When enabled, gaming mode swaps the normal and selected looks and moves z to 0 or
    // 9, while select mode keeps the normal look under the selected one and drops the count badge.
    // The badge is sp_free, the frame or the add sign, in that priority. Gaming mode hides the
    // mark; the other modes leave it visible.
    const Case cases[] = {
        {MagicUiMode::GAMING, false, false, kOwned, {L, C}, 5},
        {MagicUiMode::GAMING, false, true, kFree, {L, C}, 5},
        {MagicUiMode::GAMING, true, true, kFree, {S, R, T, C}, 9},
        {MagicUiMode::GAMING, true, true, kOwned, {S, F, T, C}, 9},
        {MagicUiMode::GAMING, true, true, kNone, {S, A, T, C}, 9},
        {MagicUiMode::GAMING, true, false, kFree, {N, R, T, C}, 0},
        {MagicUiMode::GAMING, true, false, kOwned, {N, F, T, C}, 0},
        {MagicUiMode::GAMING, true, false, kNone, {N, A, T, C}, 0},
        {MagicUiMode::SELECT, false, false, kOwned, {L, M, C}, 5},
        {MagicUiMode::SELECT, false, true, kNone, {L, M, C}, 5},
        {MagicUiMode::SELECT, true, true, kFree, {N, S, M, T, C}, 5},
        {MagicUiMode::SELECT, true, true, kNone, {N, S, M, T, C}, 5},
        {MagicUiMode::SELECT, true, false, kFree, {N, R, M, T, C}, 5},
        {MagicUiMode::SELECT, true, false, kOwned, {N, F, M, T, C}, 5},
        {MagicUiMode::SELECT, true, false, kNone, {N, A, M, T, C}, 5},
        {MagicUiMode::NONE, true, true, kOwned, {T, M, C}, 5},
    };
    for (const auto& c : cases) {
        // A new slot for each row keeps hidden parts and a changed z order from leaking into the
        // next row.
        Slot slot;
        CandyMagicOne one("hammer", "", "", "", 1, 1, 999);
        one.node = slot.slot;
        one.ii_ui_mode = c.mode;
        one.ib_gaming_enabled = c.enabled;
        one.ib_select_enabled = c.enabled;
        one.ib_selected = c.selected;
        // The free case also owns 3, which tests that sp_free takes priority over the count frame
        // when both counts are positive.
        one.il_count_gaming = c.count == kFree ? 1 : 0;
        one.il_count = c.count == kNone ? 0 : 3;
        one.of_set_gaming_state();
        const std::string what = "mode " + std::to_string(c.mode) + (c.enabled ? " enabled" : " locked") +
                                 (c.selected ? " selected" : "") + " count " + std::to_string(c.count);
        EXPECT_EQ(slot.shown(), c.shown) << what;
        EXPECT_EQ(slot.slot->local_z_order(), c.z) << what;
        // The gaming draw writes the owned count alone: with 1 free and 3 owned the label is "3",
        // not "4" or "1". Zero is written as "0", unlike the empty text of
        // of_get_text_count_gaming.
        EXPECT_EQ(slot.label(), c.count == kNone ? "0" : "3") << what;
    }
}

// The bare node has none of the named parts. Each lookup has to cope with that, and the z order
// still becomes 9, so drawing goes on past the missing children.
TEST_F(BoosterTest, SlotWithMissingPartsStillDraws) {
    Handle<Node> bare = plat::make<Node>();
    CandyMagicOne one("bomb", "", "", "", 1, 1, 999);
    one.node = bare;
    one.ii_ui_mode = MagicUiMode::GAMING;
    one.ib_gaming_enabled = true;
    one.ib_selected = true;
    one.of_set_gaming_state();
    EXPECT_EQ(bare->local_z_order(), 9);
    one.of_set_select_state();
    one.node.reset();
    bare.reset();
    plat::RefCounted::drain_pool_fully();
}

TEST_F(BoosterTest, SlotOfADestroyedPanelIsRedrawnSafely) {
    CandyMagicOne& hammer = magic().of_get_magic("hammer");
    {
        // The inner scope ends the Slot while the record keeps its own handle to the slot node.
        // The node therefore outlives its panel and only loses its parent.
        Slot slot;
        hammer.node = slot.slot;
        hammer.ii_ui_mode = MagicUiMode::GAMING;
        hammer.ib_gaming_enabled = true;
    }  // the panel and its tree are gone; the record still holds its slot
    plat::RefCounted::drain_pool_fully();
    ASSERT_TRUE(hammer.node);
    EXPECT_EQ(hammer.node->parent(), nullptr);
    magic().of_award_by_string("hammer,2");
    hammer.of_set_gaming_state();
    hammer.of_set_select_state();
    // The label reads "3" because the hammer starts with 1 owned and the award adds 2.
    EXPECT_EQ(hammer.node->child_named("label_magic_count")->as<plat::Label>()->text(), "3");
    magic().of_set_level_config("");
    EXPECT_FALSE(hammer.node);
}

// Before play the label is the sum of owned and free, here 2 + 1, whereas the gaming draw shows
// the owned count alone.
TEST_F(BoosterTest, SelectStateShowsOwnedPlusFree) {
    Slot slot;
    CandyMagicOne one("beforesame", "", "", "", 1, 1, 999);
    one.node = slot.slot;
    one.il_count = 2;
    one.il_count_gaming = 1;
    one.of_set_select_state();
    EXPECT_EQ(slot.label(), "?");  // not allowed before play: untouched
    one.ib_select_enabled = true;
    one.of_set_select_state();
    EXPECT_EQ(slot.label(), "3");
}

}  // namespace
