#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FakeJava.h"
#include "LogCapture.h"
#include "ManagerGuard.h"
#include "core/DialogPub.h"
#include "core/PUI.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Handle.h"
#include "platform/Headless.h"
#include "platform/Layer.h"
#include "platform/Scene.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"

// A running scene holding one opener layer, a fresh manager, the fake Java side answering a
// user id and a clock, and a temp records folder. The clock of the director is advanced by
// hand.
class DialogTest : public ::testing::Test {
protected:
    using Args = std::vector<plat::JavaArg>;

    DialogTest() {
        java.define("of_get_guid_current", "()Ljava/lang/String;", plat::JavaValue(std::string("u7")));
        java.define("of_get_current_time_seconds", "()J", [this](const Args&) {
            return std::optional<plat::JavaValue>(plat::JavaValue(now));
        });
        manager.visible_size = {480, 800};
        plat::Scene* scene = plat::make<plat::Scene>();
        opener = plat::make<plat::Layer>();
        scene->add_child(opener);
        headless.start(scene);
        // The manager skips a sound started within 0.05 s of the last one (at first, of 0).
        headless.run_for(0.1);
    }
    ~DialogTest() override { headless.director().reset(); }

    // Keeps a dialog alive to the test's end, so it can be asked about after it closed (a closed
    // dialog leaves the tree and would go at the end of its tick).
    template <class T>
    T* keep(T* dialog) {
        kept.emplace_back(dialog);
        return dialog;
    }

    // A video that can be played now (or not).
    void video_ready(bool ready) { java.define("of_vedio_can_play", "()J", plat::JavaValue(std::int64_t{ready ? 1 : 0})); }

    std::vector<plat::JavaCall> calls_of(const std::string& name) const { return java.calls_of(name); }
    // Payloads of the analytics events with this id.
    std::vector<std::string> events(const std::string& id) const { return java.events(id); }
    // Presses a button found by name under the node, as a touch would.
    void press(plat::Node* under, const std::string& name) {
        auto* button = PUI::of_find_by_name(under, name);
        ASSERT_NE(button, nullptr) << name;
        headless.tap_on(button);
        headless.tick();
    }
    plat::Node* find(plat::Node* under, const std::string& name) { return PUI::of_find_by_name(under, name); }
    bool shown(plat::Node* under, const std::string& name) {
        plat::Node* node = find(under, name);
        return node != nullptr && node->visible();
    }
    int sounds(const std::string& file) const {
        int n = 0;
        for (const auto& call : plat::Audio::instance().calls()) {
            if (call.kind == "effect" && call.file == file) ++n;
        }
        return n;
    }

    plat::testing::Headless headless;
    LogCapture log;
    FakeJava java;
    CandyManager manager;
    ManagerGuard guard{manager};
    plat::Layer* opener = nullptr;
    std::vector<plat::Handle<plat::Node>> kept;
    std::int64_t now = 1'700'000'000;
};

// Records the codes it receives and closes the sender, as the openers do. In a namespace of its
// own: the shop fixture's listener of the same name lives in the same test program.
namespace dialog_fixture {
class RecordingListener : public DialogListener {
public:
    void doDialogAction(DialogPub* from, DialogAction action) override {
        actions.push_back(action);
        if (from != nullptr) from->of_close_dialog();
    }
    std::vector<DialogAction> actions;
};
}  // namespace dialog_fixture
using dialog_fixture::RecordingListener;
