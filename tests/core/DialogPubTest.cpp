/*
 * Checks how a dialog opens and closes, and how the manager's count of open dialogs follows it,
 * with a small test dialog hung under a plain layer. The tests open dialogs through
 * DialogPub::make, then read the opener's children, ii_dialog_count and a static tally of living
 * dialogs. Dialogs are reference counted, so a closed one lives on until the pool lets go of it,
 * at a frame tick or an explicit drain. The fixture's destructor requires the tally to be back at
 * zero, so a leaked dialog fails the test that made it.
 */
#include "core/DialogPub.h"

#include <gtest/gtest.h>

#include "platform/Headless.h"
#include "core/PUI.h"
#include "LogCapture.h"
#include "ManagerGuard.h"
#include "platform/Handle.h"
#include "platform/Layer.h"
#include "state/CandyManager.h"

namespace {
// A dialog whose layout is a small tree: a panel holding the dimmed backdrop and a button.
class TestDialog : public DialogPub {
public:
    static int alive;
    explicit TestDialog(bool fail_init = false) : fail_init_(fail_init) { ++alive; }

    // With fail_init_ set the base init never runs, which drives the failure path of make.
    bool init() override { return fail_init_ ? false : DialogPub::init(); }
    void of_init_ui() override {
        listener_seen_in_ui = listener;
        ++ui_builds;
        plat::Node* panel = plat::make<plat::Node>();
        panel->set_name("panel");
        add_child(panel);
        if (with_back) {
            plat::Node* back = plat::make<plat::Node>();
            back->set_name("sprite_dialog_back");
            panel->add_child(back);
        }
        plat::Node* button = plat::make<plat::Node>();
        button->set_name("button_close");
        panel->add_child(button);
    }
    // A button handler: reports, then goes on using its own members.
    void on_close() {
        // The listener may close this dialog inside the call. The lines below then write to
        // members of a closed dialog, so the object has to outlive its own close.
        if (listener != nullptr) listener->doDialogAction(this, DialogAction::COIN_SHOP_CLOSE);
        ++reports;
        last_report = "closed " + std::to_string(reports);
    }

    // Static because the layout is built inside make, before the caller has a pointer on which to
    // set it.
    static bool with_back;
    // Starts as a non-null marker that is never dereferenced; reading null later proves that
    // of_init_ui ran and overwrote it.
    DialogListener* listener_seen_in_ui = reinterpret_cast<DialogListener*>(1);
    int ui_builds = 0;
    int reports = 0;
    std::string last_report;

protected:
    ~TestDialog() override { --alive; }

private:
    bool fail_init_;
};
int TestDialog::alive = 0;
bool TestDialog::with_back = true;

// Closes the reporting dialog from inside its own report, the re-entrant case that on_close has to
// survive.
class ClosingListener : public DialogListener {
public:
    void doDialogAction(DialogPub* from, DialogAction action) override {
        last = action;
        if (from != nullptr) from->of_close_dialog();
    }
    DialogAction last = DialogAction::SELECT_PLAY;
};

class DialogPubTest : public ::testing::Test {
protected:
    DialogPubTest() { TestDialog::with_back = true; }
    ~DialogPubTest() override {
        // The opener goes first, releasing dialogs still attached to it; the drain then drops what
        // the pool holds, and only after that can the tally be zero.
        opener.reset();
        plat::RefCounted::drain_pool_fully();
        EXPECT_EQ(TestDialog::alive, 0);
    }

    // The returned pointer owns nothing: it goes stale once the dialog has left the opener and the
    // pool is drained.
    TestDialog* open() { return DialogPub::make<TestDialog>(opener.get(), 5, &listener); }
    // Tiny or normal screen, as the manager's start-up would set it.
    void screen(plat::Extent size) { manager.visible_size = size; }

    LogCapture log;
    plat::testing::Headless headless;
    CandyManager manager;
    ManagerGuard guard{manager};
    ClosingListener listener;
    plat::Handle<plat::Layer> opener{plat::make<plat::Layer>()};
};

TEST_F(DialogPubTest, CreationStoresOpenerAndListenerAfterTheLayoutIsBuilt) {
    TestDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->listener_seen_in_ui, nullptr);
    EXPECT_EQ(dialog->ui_builds, 1);
    EXPECT_EQ(dialog->listener, &listener);
    EXPECT_EQ(dialog->parent_layer, opener.get());
    EXPECT_EQ(dialog->parent(), opener.get());
    EXPECT_EQ(dialog->local_z_order(), 5);
}

TEST_F(DialogPubTest, OpenOpenCloseCloseReturnsTheCount) {
    manager.ii_dialog_count = 3;
    TestDialog* a = open();
    TestDialog* b = open();
    EXPECT_EQ(manager.ii_dialog_count, 5);
    a->of_close_dialog();
    b->of_close_dialog();
    EXPECT_EQ(manager.ii_dialog_count, 3);
    EXPECT_TRUE(opener->children().empty());
}

TEST_F(DialogPubTest, ANegativeCountReadsOneAfterTheNextOpen) {
    // Adding one to -4 would give -3; the expected 1 shows that a negative count is taken as zero
    // first.
    manager.ii_dialog_count = -4;
    open();
    EXPECT_EQ(manager.ii_dialog_count, 1);
}

TEST_F(DialogPubTest, ASecondCloseDoesNothing) {
    TestDialog* dialog = open();
    TestDialog* other = open();
    dialog->of_close_dialog();
    // No tick has run, so the pool's reference keeps the pointer valid. The count goes 2, 1, 1;
    // another decrement would give 0 with a dialog still open.
    dialog->of_close_dialog();
    EXPECT_EQ(manager.ii_dialog_count, 1);
    ASSERT_EQ(opener->children().size(), 1u);
    EXPECT_EQ(opener->children()[0], other);
}

TEST_F(DialogPubTest, CloseStopsActionsAndKeepsTheObjectToTheEndOfTheFrame) {
    TestDialog* dialog = open();
    headless.tick();  // the creation's pool reference is gone: the opener holds the only one
    dialog->on_close();
    EXPECT_EQ(listener.last, DialogAction::COIN_SHOP_CLOSE);
    EXPECT_TRUE(dialog->is_closed());
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(dialog->last_report, "closed 1");  // its handler ran on after the close
    // The opener held the only reference and has dropped it, so the close itself must have kept
    // one for the rest of the frame.
    EXPECT_EQ(TestDialog::alive, 1);
    headless.tick();
    EXPECT_EQ(TestDialog::alive, 0);
    EXPECT_EQ(manager.ii_dialog_count, 0);
}

TEST_F(DialogPubTest, ADialogThatLeavesWithItsOpenerUnclosedGivesItsCountBack) {
    open();
    open()->of_close_dialog();
    EXPECT_EQ(manager.ii_dialog_count, 1);
    opener.reset();
    plat::RefCounted::drain_pool_fully();
    EXPECT_EQ(TestDialog::alive, 0);
    EXPECT_EQ(manager.ii_dialog_count, 0);
}

TEST_F(DialogPubTest, ADialogNeverInitialisedNeverChangesTheCount) {
    manager.ii_dialog_count = 2;
    {
        // Built with new instead of make, so init never runs and adding it to a layer by hand must
        // not make it count.
        plat::Handle<TestDialog> bar(new TestDialog());
        bar->release();  // the handle holds the only reference
        opener->add_child(bar.get());
        bar->of_close_dialog();
        bar->of_close_dialog();
        EXPECT_FALSE(bar->is_counted());
    }
    plat::RefCounted::drain_pool_fully();
    EXPECT_EQ(TestDialog::alive, 0);
    EXPECT_EQ(manager.ii_dialog_count, 2);
}

TEST_F(DialogPubTest, AFailingInitAddsNothing) {
    manager.ii_dialog_count = 1;
    EXPECT_EQ(DialogPub::make<TestDialog>(opener.get(), 1, &listener, true), nullptr);
    EXPECT_TRUE(opener->children().empty());
    EXPECT_EQ(manager.ii_dialog_count, 1);
    // Zero without a tick or drain: the failed dialog is already destroyed when make returns.
    EXPECT_EQ(TestDialog::alive, 0);
}

TEST_F(DialogPubTest, ANullOpenerCreatesNothing) {
    EXPECT_EQ(DialogPub::make<TestDialog>(nullptr, 1, &listener), nullptr);
    EXPECT_EQ(manager.ii_dialog_count, 0);
    EXPECT_TRUE(log.contains("dialog"));
}

TEST_F(DialogPubTest, TheTinyScreenDropsTheBackdrop) {
    struct Row {
        plat::Extent size;
        bool with_back;
        bool back_after;
    };
    // One pixel of width decides: 240x320 drops the backdrop, 241x320 keeps it. The second row has
    // no backdrop to drop and must still open with its button.
    const Row rows[] = {
        {{240, 320}, true, false},
        {{240, 320}, false, false},
        {{241, 320}, true, true},
        {{480, 800}, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.size.width) + "x" + std::to_string(row.size.height));
        screen(row.size);
        // Size and layout flag must both be set before open, which builds the layout.
        TestDialog::with_back = row.with_back;
        TestDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ((PUI::of_find_by_name(dialog, "sprite_dialog_back") != nullptr), row.back_after);
        EXPECT_TRUE((PUI::of_find_by_name(dialog, "button_close") != nullptr));
        dialog->of_close_dialog();
    }
}
}  // namespace
