/*
 * Tests how dialogs cope with layouts that lack nodes. The first test calls the lookup helper
 * directly on a small tree and compares the whole log; the second opens a real coin shop on a
 * cut-down layout file and closes it again.
 */
#include "dialogs/DialogLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ShopFixture.h"
#include "dialogs/DialogBuyCoin1.h"
#include "platform/Files.h"
#include "platform/TextureCache.h"

TEST(DialogLayout, AMissingOrWrongNodeSkipsItsStepWithOneLine) {
    LogCapture log;
    plat::testing::Headless headless;
    plat::Handle<plat::Node> root = plat::make<plat::Node>();
    // A plain node despite its name: lookups find it, but it can take neither a click handler nor
    // a text.
    plat::Node* label = plat::make<plat::Node>();
    label->set_name("label_x");
    root->add_child(label);
    const DialogLayout layout(root.get(), "vekt_ui_csb/some.csb");
    EXPECT_EQ(layout.find("button_gone"), nullptr);
    // A failed show logs the same line as a failed find, hence the two equal lines at the top of
    // the expected log.
    EXPECT_FALSE(layout.show("button_gone", true));
    EXPECT_FALSE(layout.bind("label_x", [] {}));
    EXPECT_FALSE(layout.set_text("label_x", "1"));
    // The result tells that the step was done, not that the node is visible; hiding it also
    // returns true.
    EXPECT_TRUE(layout.show("label_x", false));
    EXPECT_FALSE(label->visible());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "dialog: \"vekt_ui_csb/some.csb\": no node \"button_gone\"; step skipped",
                               "dialog: \"vekt_ui_csb/some.csb\": no node \"button_gone\"; step skipped",
                               "dialog: \"vekt_ui_csb/some.csb\": \"label_x\" is no button; step skipped",
                               "dialog: \"vekt_ui_csb/some.csb\": \"label_x\" is no label; step skipped",
                           }));
}

// The shop must be built first, since the replacement assets go into its headless folder.
TEST(DialogLayout, ACoinShopLayoutWithoutItsListsStillOpensAndCloses) {
    Shop t;
    const std::filesystem::path dir =
        std::filesystem::path(t.headless.folder().path()) / "assets";
    std::filesystem::create_directories(dir / "vekt_ui_csb");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(dir / "images.json") << "{}";
    std::ofstream(dir / "vekt_ui_csb/dialog_shop_coin.csb.json")
        << R"({"name": "dialog_shop_coin", "size": [480, 800], "children": [
              {"kind": "sprite", "name": "sp_coin_frame", "children": [
                {"kind": "text", "name": "label_coin_count_pub", "text": "0"}]},
              {"kind": "button", "name": "button_close", "position": [430, 740], "size": [80, 80]}],
              "timeline": {"last_frame": 120}})";
    plat::Files::instance().set_asset_root(dir.string() + "/");
    // Done after the root changes and before the dialog opens, so the cache starts anew on the
    // replacement assets.
    plat::TextureCache::instance().reset();
    RecordingListener listener;
    plat::Handle<DialogBuyCoin1> shop = t.open<DialogBuyCoin1>("main_coin", 98, &listener);
    EXPECT_EQ(shop->node_show_more, nullptr);
    EXPECT_EQ(shop->node_show_more_later, nullptr);
    // The lists are optional: only the scroll view is missed.
    EXPECT_TRUE(t.log.contains("no node \"scrollview_panel\""));
    EXPECT_FALSE(t.log.contains("node_show_more"));
    t.tap(shop.get(), "button_close");
    EXPECT_TRUE(shop->is_closed());
    EXPECT_EQ(listener.actions(), std::vector<DialogAction>{DialogAction::COIN_SHOP_CLOSE});
}
