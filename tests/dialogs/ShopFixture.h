#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "FakeJava.h"
#include "LogCapture.h"
#include "ManagerGuard.h"
#include "core/DialogPub.h"
#include "core/Natives.h"
#include "core/PF.h"
#include "core/PUI.h"
#include "core/PendingBuyResults.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Handle.h"
#include "platform/Headless.h"
#include "platform/Label.h"
#include "platform/Layer.h"
#include "platform/Scene.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyStage.h"

// Remembers each report, and closes the sender when asked to, as the level scene does.
class RecordingListener : public DialogListener {
public:
    struct Report {
        DialogPub* from;
        DialogAction action;
        bool sender_attached;  // the sender was still in the tree when it reported
    };
    void doDialogAction(DialogPub* from, DialogAction action) override {
        reports.push_back({from, action, from != nullptr && from->parent() != nullptr});
        if (close_sender && from != nullptr) from->of_close_dialog();
    }
    std::vector<DialogAction> actions() const {
        std::vector<DialogAction> out;
        for (const Report& r : reports) out.push_back(r.action);
        return out;
    }
    bool close_sender = false;
    std::vector<Report> reports;
};

// How the fake store answers a purchase request.
enum class Store {
    success,       // the product id
    failure,       // buyItemFail
    none,          // nothing
    other_first,   // another product's id, the right one later by hand
    twice,         // the product id two times
    missing,       // of_money_buy1 is not defined
    throws,        // of_money_buy1 gives no answer (a Java exception)
};

// One shop scenario on the headless engine: a running scene with an opener layer, a loaded economy over a
// temp records folder, a level list, and a fake Java side answering the clock, the user id,
// video readiness and purchases through the natives' entry functions.
template <int W, int H>
class ShopRig {
public:
    using Args = std::vector<plat::JavaArg>;
    static constexpr const char* last_finished = "17";

    ShopRig() {
        java.define("of_get_current_time_seconds", "()J",
                    [this](const Args&) { return std::optional<plat::JavaValue>(plat::JavaValue(now)); });
        java.define("of_get_guid_current", "()Ljava/lang/String;", plat::JavaValue(std::string("u7")));
        java.define("of_vedio_can_play", "()J", [this](const Args&) {
            return std::optional<plat::JavaValue>(plat::JavaValue(std::int64_t{video_ready ? 1 : 0}));
        });
        set_store(Store::success);
        manager.visible_size = {W, H};
        manager.scale_x = W / 480.0f;
        manager.scale_y = H / 800.0f;
        manager.scale = manager.scale_x;
        magic().of_load();
        magic().last_life_second = now;
        manager.of_init_model("001");
        // The leading run of opened levels played 2 + 3 + 4 times; level 5 is open but after a
        // closed one.
        auto& stages = manager.stage->stages;
        for (auto& stage : stages) stage.ib_opened = false;
        const int plays[] = {2, 3, 4, 0, 9};
        for (std::size_t i = 0; i < 5; ++i) {
            stages[i].ib_opened = i != 3;
            stages[i].il_play_count = plays[i];
            stages[i].il_stars = i < 3 ? static_cast<std::int64_t>(i) + 1 : 0;
        }
        PF::save_string(CandyMagic::last_finish_record, last_finished);
        scene = plat::make<plat::Scene>();
        opener = plat::make<plat::Layer>();
        scene->add_child(opener.get());
        headless.start(scene.get());
        // A sound never played counts as started at engine time 0: the first 0.05 s play none.
        headless.run_for(0.1);
        plat::Audio::instance().clear_calls();
    }

    CandyMagic& magic() { return *manager.magic; }

    void set_store(Store answer) {
        store = answer;
        if (answer == Store::missing) {
            java.undefine("of_money_buy1", "(Ljava/lang/String;)V");
            return;
        }
        java.define("of_money_buy1", "(Ljava/lang/String;)V", [this](const Args& args) -> std::optional<plat::JavaValue> {
            const std::string id = std::get<std::string>(args[0]);
            requests.push_back(id);
            switch (store) {
                case Store::success: deliver(id); break;
                case Store::failure: fail(); break;
                case Store::other_first: deliver(other_id); break;
                case Store::twice:
                    deliver(id);
                    deliver(id);
                    break;
                case Store::throws: return std::nullopt;
                default: break;
            }
            return plat::JavaValue{};
        });
    }
    // A result through the natives, inside the call or from another thread as the Java side may.
    void deliver(const std::string& text) {
        if (from_thread) {
            std::thread([text] { native_buy_item_ok(text); }).join();
        } else {
            native_buy_item_ok(text);
        }
    }
    void fail() {
        if (from_thread) {
            std::thread([] { native_buy_item_fail(); }).join();
        } else {
            native_buy_item_fail();
        }
    }

    template <class T>
    T* open(const std::string& tag, int z = 98, DialogListener* listener = nullptr, plat::Layer* parent = nullptr) {
        manager.str_tag = tag;
        T* dialog = DialogPub::make<T>(parent != nullptr ? parent : opener.get(), z, listener);
        headless.tick();
        return dialog;
    }

    static plat::Node* node(plat::Node* root, const std::string& name) { return PUI::of_find_by_name(root, name); }
    // Taps the named button under root; fails the test when it is missing or hidden.
    void tap(plat::Node* root, const std::string& name) {
        plat::Node* button = node(root, name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->visible_in_tree()) << name;
        headless.tap_on(button);
    }
    // The product id of a row.
    std::string id(int index) const { return manager.magic->buy_points[static_cast<std::size_t>(index)].product_id; }
    std::int64_t coins(int index) const { return manager.magic->buy_points[static_cast<std::size_t>(index)].coins; }

    std::vector<plat::JavaCall> calls_of(const std::string& name) const {
        std::vector<plat::JavaCall> out;
        for (const auto& call : java.calls()) {
            if (call.name == name) out.push_back(call);
        }
        return out;
    }
    // Payloads of the analytics events with this id, in order.
    std::vector<std::string> events(const std::string& event) const {
        std::vector<std::string> out;
        for (const auto& call : calls_of("of_PemuAnalysis_more_log")) {
            if (std::get<std::string>(call.args[0]) == event) out.push_back(std::get<std::string>(call.args[1]));
        }
        return out;
    }
    // The codes of the full analytics records, in order.
    std::vector<std::int32_t> tracker_codes() const {
        std::vector<std::int32_t> out;
        for (const auto& call : calls_of("of_static_track_new_all_event")) out.push_back(std::get<std::int32_t>(call.args[0]));
        return out;
    }
    static std::vector<std::string> sounds() { return plat::Audio::instance().files_of("effect"); }
    // Whether every button under root is enabled (or every one disabled).
    static bool all_buttons(plat::Node* root, bool enabled) {
        if (auto* button = root->as<plat::Button>()) {
            if (button->enabled() != enabled) return false;
        }
        for (plat::Node* child : root->children()) {
            if (!all_buttons(child, enabled)) return false;
        }
        return true;
    }
    std::int64_t stored_coins() const {
        return PF::read_long(PF::key(PF::read_string(CandyMagic::record), "pub_money1"));
    }
    // C, D and E of the purchase event for that level list.
    std::string group_stats() const {
        return ";C:" + std::to_string(manager.stage->of_get_current_group_max_level_opened()) +
               ";D:9;E:" + std::to_string(manager.stage->of_get_star_count_all());
    }
    static std::vector<PendingBuyResults::Line> pending() { return PendingBuyResults::instance().of_lines(); }

    LogCapture log;
    plat::testing::Headless headless{plat::Extent{W, H}};
    FakeJava java;
    CandyManager manager;
    ManagerGuard guard{manager};
    plat::Handle<plat::Scene> scene;
    plat::Handle<plat::Layer> opener;
    std::int64_t now = 1'700'000'000;
    bool video_ready = false;
    bool from_thread = false;
    Store store = Store::success;
    std::string other_id;
    std::vector<std::string> requests;
};

using Shop = ShopRig<480, 800>;
using TinyShop = ShopRig<240, 320>;
