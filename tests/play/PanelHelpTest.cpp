// The tutorial overlay: its event, the mask and its holes, the page frame and hands, the taught
// booster's guidance and the end of the tutorial.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "core/PF.h"
#include "platform/ClippingNode.h"
#include "platform/DrawNode.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrameCache.h"
#include "state/CandyMagic.h"

namespace {
constexpr float near = 1e-3f;
const std::vector<std::string> board_6x6(6, "111111");

// A help section: the picture, the region (top row first) and a taught booster with its cells.
std::string help_section(const std::string& picture, const std::vector<std::string>& region,
                         const std::string& booster = "", const std::string& points = "") {
    std::string grid;
    for (const auto& row : region) grid += row + "\r\n";
    std::string text = "[help]\r\n[help_png_begin]" + picture + "[help_png_begin]\r\n[help_screen]\r\n" + grid +
                       "[help_screen]\r\n";
    if (!booster.empty()) {
        text += "[helping_magic_gaming]" + booster + "[helping_magic_gaming]\r\n[helping_magic_gaming_points]\r\n" +
                points + "[helping_magic_gaming_points]\r\n";
    }
    return text + "[help]\r\n";
}

// Tutorial cells (2, 1), (2, 4), (3, 2) and (3, 3) of a 6 x 6 board.
const std::vector<std::string> rows_2_and_3 = {"000000", "000000", "001100", "010010", "000000", "000000"};
const std::vector<std::string> no_cells(6, "000000");

class PanelHelpTest : public PanelTest {
protected:
    PanelHelpTest() {
        java.define("of_get_guid_current", "()Ljava/lang/String;", plat::JavaValue(std::string("u7")));
    }

    // Starts a 6 x 6 level with that help section; the picture and its name without the folder
    // are in the frame cache, as the home loader's sheets would hold them.
    PanelGame& build_with(const std::string& picture, const std::vector<std::string>& region,
                          const std::string& booster = "", const std::string& points = "") {
        plat::SpriteFrameCache::shared().add(picture);
        std::string plain = picture;
        PF::replaceall(plain, "vekt_ui_csb/pic/", "");
        plat::SpriteFrameCache::shared().add(plain);
        start(board_6x6, help_section(picture, region, booster, points));
        return build();
    }

    CandyMagicOne& hammer() { return manager.magic->of_get_magic("hammer"); }
    // A 80 x 60 slot with its lower-left corner at (100, 50) on the screen.
    plat::Node* add_slot() {
        plat::Node* slot = plat::make<plat::Node>();
        slot->set_content_size({80, 60});
        slot->set_position(100, 50);
        layer->add_child(slot, 100);
        hammer().node = slot;
        return slot;
    }

    static const plat::DrawNode& stencil(const PanelGame& panel) {
        return *panel.help_mask->as<plat::ClippingNode>()->stencil()->as<plat::DrawNode>();
    }
    // The mask's holes as screen boxes "x0,y0-x1,y1" (each polygon's first and third corner).
    static std::vector<std::string> holes(const PanelGame& panel) {
        std::vector<std::string> out;
        for (const auto& shape : stencil(panel).shapes()) {
            EXPECT_EQ(shape.kind, plat::DrawNode::Kind::polygon);
            EXPECT_EQ(shape.color, (plat::Rgba{255, 255, 255, 255}));
            if (shape.points.size() != 4) {
                ADD_FAILURE() << "a hole of " << shape.points.size() << " corners";
                continue;
            }
            const plat::Pt a = panel.help_mask->to_world(shape.points[0]);
            const plat::Pt b = panel.help_mask->to_world(shape.points[2]);
            auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
            out.push_back(n(a.x) + "," + n(a.y) + "-" + n(b.x) + "," + n(b.y));
        }
        return out;
    }
    // A cell's box on the screen, as holes() writes it.
    static std::string cell_box(const PanelGame& panel, int row, int col) {
        const plat::Node& grid = *panel.layer_symbol_clip;
        const plat::Pt a = grid.to_world({col * panel.cell_width, row * panel.cell_height});
        const plat::Pt b = grid.to_world({(col + 1) * panel.cell_width, (row + 1) * panel.cell_height});
        auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
        return n(a.x) + "," + n(a.y) + "-" + n(b.x) + "," + n(b.y);
    }
    // The children of the help layer showing that frame.
    static std::vector<const plat::Sprite*> sprites_of(const plat::Node* parent, const std::string& frame) {
        std::vector<const plat::Sprite*> out;
        if (parent == nullptr) return out;
        for (const plat::Node* child : parent->children()) {
            const auto* sprite = child->as<plat::Sprite>();
            if (sprite != nullptr && sprite->frame_name() == frame) out.push_back(sprite);
        }
        return out;
    }
    // Children of the board's root at that z-order.
    static int at_z(const PanelGame& panel, int z) {
        int n = 0;
        for (const plat::Node* child : panel.board_node->children()) n += child->local_z_order() == z;
        return n;
    }
    static void expect_near(plat::Pt got, plat::Pt want) {
        EXPECT_NEAR(got.x, want.x, near);
        EXPECT_NEAR(got.y, want.y, near);
    }
};

TEST_F(PanelHelpTest, ALevelWithoutAHelpPictureShowsNothing) {
    start(board_6x6);
    PanelGame& panel = build();
    panel.of_create_help();
    EXPECT_EQ(panel.help_mask, nullptr);
    EXPECT_EQ(panel.layer_help, nullptr);
    EXPECT_TRUE(java.events("T0A").empty());
}

TEST_F(PanelHelpTest, TheHelpEventNamesThePictureFromPositionTen) {
    struct Case {
        std::string picture;
        bool sent;
        std::string payload;
    };
    const Case cases[] = {
        {"help_picture_long", false, ""},             // no "."
        {"abcdefghij.png", false, ""},                // first and only "." at 10
        {"abcdefghijk.png", true, "U:u7;I:k"},        // "." at 11
        {"abcde.ghijklmno.png", true, "U:u7;I:"},     // first "." at 5, another at 15: an empty name
        {"abcdef.png", false, ""},                    // ten characters
        {"a.b.c.d.e.fghijk", false, ""},              // many, none past 10
        {"a.b.c.d.e.f.g.h", true, "U:u7;I:"},         // many, the first before 10
        {"vekt_ui_csb/pic/help_hammer_1.png", true, "U:u7;I:b/pic/help_hammer_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const std::size_t before = java.events("T0A").size();
        PanelGame& panel = build_with(c.picture, rows_2_and_3);
        panel.of_create_help();
        EXPECT_NE(panel.help_mask, nullptr);
        EXPECT_NE(panel.layer_help, nullptr);
        const auto events = java.events("T0A");
        ASSERT_EQ(events.size(), before + (c.sent ? 1 : 0));
        if (c.sent) {
            EXPECT_EQ(events.back(), c.payload);
        }
    }
}

TEST_F(PanelHelpTest, TheMaskHasAHoleOverEachTutorialCellAndThePageSitsAboveTheHighestRow) {
    PanelGame& panel = build_with("vekt_ui_csb/pic/help_hammer_1.png", rows_2_and_3);
    panel.of_create_help();

    // The mask: inverted, the screen's size, at the grid's corner over the board.
    ASSERT_NE(panel.help_mask, nullptr);
    const auto* mask = panel.help_mask->as<plat::ClippingNode>();
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->inverted());
    EXPECT_EQ(mask->content_size(), (plat::Extent{480, 800}));
    EXPECT_EQ(mask->anchor_point(), (plat::Pt{0, 0}));
    EXPECT_EQ(mask->position(), panel.board_origin);
    EXPECT_EQ(mask->parent(), panel.board_node.get());
    EXPECT_EQ(mask->local_z_order(), 10);
    EXPECT_EQ(holes(panel), (std::vector<std::string>{cell_box(panel, 2, 1), cell_box(panel, 2, 4),
                                                      cell_box(panel, 3, 2), cell_box(panel, 3, 3)}));
    // The dark cover spans the screen's width and twice its height.
    ASSERT_EQ(mask->children().size(), 1u);
    const auto* cover = mask->children().front()->as<plat::Sprite>();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->file(), "tex/black_tex.png");
    EXPECT_EQ(cover->local_z_order(), 1);
    const plat::Box span = cover->bounding_box();
    expect_near(mask->to_world(span.origin), {0, -400});
    expect_near(mask->to_world({span.max_x(), span.max_y()}), {480, 1200});

    // The page frame's bottom 0.7 cell above the centre of row 3, the picture at its centre.
    ASSERT_NE(panel.layer_help, nullptr);
    EXPECT_EQ(panel.layer_help->local_z_order(), 11);
    const auto frames = sprites_of(panel.layer_help, "help_page_frame.png");
    ASSERT_EQ(frames.size(), 1u);
    const plat::Sprite& frame = *frames.front();
    EXPECT_EQ(frame.anchor_point(), (plat::Pt{0.5f, 0}));
    expect_near(frame.position(), {230, 3.5f * panel.cell_width + 0.7f * panel.cell_height});
    EXPECT_EQ(frame.local_z_order(), 2);
    EXPECT_EQ(screen().str_help_png_begin, "help_hammer_1.png");
    const auto pictures = sprites_of(panel.layer_help, "help_hammer_1.png");
    ASSERT_EQ(pictures.size(), 1u);
    expect_near(pictures.front()->position(), frame.bounding_box().centre());
    EXPECT_EQ(pictures.front()->local_z_order(), 1);

    // The page hand points at the rightmost tutorial cell of row 2 and moves back and forth.
    const auto hands = sprites_of(&frame, "help_hand1.png");
    ASSERT_EQ(hands.size(), 1u);
    EXPECT_EQ(hands.front()->anchor_point(), (plat::Pt{0, 1}));
    EXPECT_EQ(hands.front()->local_z_order(), 1);
    const plat::Pt cell_centre = panel.layer_symbol_clip->to_world({4.5f * panel.cell_width, 2.5f * panel.cell_height});
    expect_near(frame.to_world(hands.front()->position()), cell_centre);
    EXPECT_EQ(hands.front()->running_action_count(), 1u);
    headless.run_for(0.3);
    expect_near(frame.to_world(hands.front()->position()),
                panel.layer_symbol_clip->to_world({4.4f * panel.cell_width, 2.7f * panel.cell_height}));
    headless.run_for(0.6);
    expect_near(frame.to_world(hands.front()->position()), cell_centre);
    // Without a booster the marks stay for the taps.
    EXPECT_EQ(screen().help_screen[3][2], 1);
}

TEST_F(PanelHelpTest, TheMaskReturnsTheHighestRowAndDrawsOnlyCellsOnTheBoard) {
    PanelGame& panel = build_with("help_picture.png", no_cells);
    struct Case {
        const char* what;
        std::vector<std::vector<int>> region;
        int top;
        std::size_t holes;
    };
    const Case cases[] = {
        {"no cells", std::vector<std::vector<int>>(6, std::vector<int>(6, 0)), -1, 0},
        {"a smaller matrix", {{1, 1}, {0, 1}}, 1, 3},
        {"a larger matrix", std::vector<std::vector<int>>(8, std::vector<int>(9, 1)), 5, 36},
        {"no matrix", {}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen().help_screen = c.region;
        EXPECT_EQ(panel.of_create_help_black_cell(), c.top);
        EXPECT_EQ(stencil(panel).shapes().size(), c.holes);
        // A second mask replaces the first.
        EXPECT_EQ(at_z(panel, 10), 2);
    }
}

TEST_F(PanelHelpTest, AnUnarmedBoosterShowsItsButtonAndAHandOnIt) {
    PanelGame& panel = build_with("help_hammer_1.png", rows_2_and_3, "hammer", "4,2\r\n2,3\r\n");
    add_slot();
    panel.of_create_help();

    // The button with a margin of 10, then the cells, which are shown this once.
    EXPECT_EQ(holes(panel), (std::vector<std::string>{"90,40-190,120", cell_box(panel, 2, 1), cell_box(panel, 2, 4),
                                                      cell_box(panel, 3, 2), cell_box(panel, 3, 3)}));
    EXPECT_EQ(screen().help_screen[3][2], 0);
    EXPECT_EQ(screen().help_screen[2][1], 0);

    const auto hands = sprites_of(panel.layer_help, "help_hand1.png");
    ASSERT_EQ(hands.size(), 1u);
    EXPECT_EQ(hands.front()->anchor_point(), (plat::Pt{0, 1}));
    EXPECT_EQ(hands.front()->local_z_order(), 1);
    expect_near(panel.layer_help->to_world(hands.front()->position()), {132, 80});
    // It bobs in place, a hop a second.
    EXPECT_EQ(hands.front()->running_action_count(), 1u);
    headless.run_for(0.5);
    EXPECT_NEAR(panel.layer_help->to_world(hands.front()->position()).x, 132, near);
    EXPECT_LT(panel.layer_help->to_world(hands.front()->position()).y, 80 - 1);
    headless.run_for(0.5);
    expect_near(panel.layer_help->to_world(hands.front()->position()), {132, 80});
    // The marks were cleared once drawn: no page hand.
    const auto frames = sprites_of(panel.layer_help, "help_page_frame.png");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames.front()->children().empty());
}

TEST_F(PanelHelpTest, AnArmedBoosterShowsItsCellsAndAHandOnTheNextOne) {
    struct Case {
        const char* what;
        std::vector<CellPoint> selected;
        std::string points;
        // The hand's cell; -1 for none.
        int row, col;
    };
    const Case cases[] = {
        {"nothing selected", {}, "4,2\r\n2,3\r\n", 4, 2},
        {"the first selected", {{4, 2, 0}}, "4,2\r\n2,3\r\n", 2, 3},
        {"another selected", {{0, 0, 0}}, "4,2\r\n2,3\r\n", 4, 2},
        {"every point selected", {{4, 2, 0}}, "4,2\r\n4,2\r\n", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelGame& panel = build_with("help_hammer_1.png", no_cells, "hammer", c.points);
        add_slot();
        hammer().ib_selected = true;
        // Points off the board (or off the tutorial matrix) are skipped.
        auto& points = screen().helping_magic_points;
        points.insert(points.begin(), {CellPoint{9, 9, 0}, CellPoint{-1, 0, 0}, CellPoint{6, 0, 0}});
        panel.selected_cells = c.selected;
        panel.of_help_end();

        std::vector<std::string> want = {"90,40-190,120", cell_box(panel, 2, 3), cell_box(panel, 4, 2)};
        if (c.row < 0) want = {"90,40-190,120", cell_box(panel, 4, 2)};
        EXPECT_EQ(holes(panel), want);
        EXPECT_EQ(screen().help_screen[4][2], 0) << "the marks are cleared once drawn";
        const auto hands = sprites_of(panel.layer_help, "help_hand.png");
        EXPECT_TRUE(sprites_of(panel.layer_help, "help_hand1.png").empty());
        if (c.row < 0) {
            EXPECT_TRUE(hands.empty());
            continue;
        }
        ASSERT_EQ(hands.size(), 1u);
        EXPECT_EQ(hands.front()->anchor_point(), (plat::Pt{0, 1}));
        expect_near(hands.front()->position(),
                    {(c.col + 0.5f) * panel.cell_width, (c.row + 0.5f) * panel.cell_height});
        EXPECT_EQ(hands.front()->running_action_count(), 1u);
    }
}

TEST_F(PanelHelpTest, ABoosterWithoutASlotOnScreenGetsNeitherHoleNorHand) {
    for (const bool detached : {false, true}) {
        SCOPED_TRACE(detached ? "a slot outside the running scene" : "no slot");
        PanelGame& panel = build_with("help_hammer_1.png", rows_2_and_3, "hammer", "4,2\r\n");
        if (detached) {
            plat::Node* slot = plat::make<plat::Node>();
            slot->set_content_size({80, 60});
            hammer().node = slot;
        } else {
            hammer().node = plat::Handle<plat::Node>();  // the bottom bar's slot taken away
        }
        hammer().ib_selected = true;
        panel.of_create_help();
        EXPECT_EQ(holes(panel).size(), 4u);
        EXPECT_TRUE(sprites_of(panel.layer_help, "help_hand.png").empty());
        EXPECT_TRUE(sprites_of(panel.layer_help, "help_hand1.png").empty());
        EXPECT_EQ(screen().help_screen[4][2], 0);
    }
}

TEST_F(PanelHelpTest, EndingRemovesTheMaskAtOnceAndFadesTheLayer) {
    PanelGame& panel = build_with("help_hammer_1.png", rows_2_and_3);
    panel.of_create_help();
    ASSERT_EQ(at_z(panel, 10), 2);  // the flight layer and the mask
    ASSERT_EQ(at_z(panel, 11), 1);

    panel.of_help_end();
    EXPECT_FALSE(screen().ib_help);
    EXPECT_EQ(panel.help_mask, nullptr);
    EXPECT_EQ(panel.layer_help, nullptr);
    EXPECT_EQ(at_z(panel, 10), 1);
    EXPECT_EQ(at_z(panel, 11), 1);
    // Twice is harmless.
    panel.of_help_end();
    EXPECT_EQ(panel.help_mask, nullptr);
    headless.run_for(0.05);
    EXPECT_EQ(at_z(panel, 11), 1);
    headless.run_for(0.1);
    EXPECT_EQ(at_z(panel, 11), 0);
    EXPECT_EQ(panel.layer_help, nullptr);
}

TEST_F(PanelHelpTest, EndingWhileABoosterIsTaughtShowsItsMaskAndHandAgain) {
    PanelGame& panel = build_with("help_hammer_1.png", rows_2_and_3, "hammer", "4,2\r\n2,3\r\n");
    add_slot();
    panel.of_create_help();
    panel.of_help_end();

    EXPECT_FALSE(screen().ib_help);
    ASSERT_NE(panel.help_mask, nullptr);
    EXPECT_EQ(holes(panel), std::vector<std::string>{"90,40-190,120"});
    ASSERT_NE(panel.layer_help, nullptr);
    EXPECT_EQ(sprites_of(panel.layer_help, "help_hand1.png").size(), 1u);
    EXPECT_TRUE(sprites_of(panel.layer_help, "help_page_frame.png").empty());
    // The old layer fades out beside the new one.
    EXPECT_EQ(at_z(panel, 11), 2);
    headless.run_for(0.15);
    EXPECT_EQ(at_z(panel, 11), 1);

    // Once the booster is no longer taught, the next end leaves nothing.
    screen().str_helping_magic.clear();
    panel.of_help_end();
    EXPECT_EQ(panel.help_mask, nullptr);
    EXPECT_EQ(panel.layer_help, nullptr);
    headless.run_for(0.15);
    EXPECT_EQ(at_z(panel, 10), 1);
    EXPECT_EQ(at_z(panel, 11), 0);
}

}  // namespace
