/*
 * Checks the factories that put number labels on a parent node, and the tables that give each font
 * or kind its picture, glyph size, first character and kerning. A name is looked up in a table,
 * with a fallback for unknown names, and the factory then builds a label from the entry and sets
 * its text, place, scale and z order. Other factories use a true type or bitmap font instead. A
 * null parent or a missing picture must give null and leave the parent unchanged, which the last
 * test checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "core/NMStar.h"
#include "core/PUI.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Label.h"
#include "platform/TextureCache.h"

using plat::Label;
using plat::Node;

namespace {
class NumberLabels : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene must be started before labels are made, and parent hangs in it as the node
        // that each factory receives. It has no children at first, which the last test relies on.
        scene = plat::make<plat::Scene>();
        h.start(scene);
        parent = plat::make<Node>();
        scene->add_child(parent);
    }
    // Points the assets at the test's own empty folder, where no picture exists.
    void without_pictures() {
        // The asset root moves first and the cache is reset after it, so that later lookups start
        // afresh in the empty folder.
        plat::Files::instance().set_asset_root(h.folder().path());
        plat::TextureCache::instance().reset();
        h.allow_missing("images.json");
    }

    plat::testing::Headless h;
    plat::Scene* scene = nullptr;
    Node* parent = nullptr;
};

// The first character fixes how a picture is read, since glyphs follow character order from there.
// In a strip that begins with '+', the '0' is the sixth glyph, because '+' is 43 and '0' is 48. A
// negative kerning draws the digits closer together.
void expect_char_map(const PUI::CharMap& got, const std::string& picture, int w, int h, char first, float kerning) {
    EXPECT_EQ(got.picture, picture);
    EXPECT_EQ(got.glyph_width, w);
    EXPECT_EQ(got.glyph_height, h);
    EXPECT_EQ(got.first, first);
    EXPECT_FLOAT_EQ(got.kerning, kerning);
}
}  // namespace

// Each table has its own fallback: unknown fonts use number_text, unknown kinds the target_gaming
// entry, and unknown star names number_score_adding. That is why "number_text", a valid font name,
// gives the '+' strip when asked of NMStar.
TEST(NumberTables, FontKindAndStarTablesWithTheirFallbacks) {
    struct Row {
        PUI::CharMap got;
        const char* picture;
        int w, h;
        char first;
        float kerning;
    } rows[] = {
        {PUI::of_number_font("up_number_time"), "number/up_number_time.png", 20, 27, '0', 0},
        {PUI::of_number_font("up_number_moves"), "number/up_number_moves.png", 43, 52, '0', 0},
        {PUI::of_number_font("target_dialog_number_target"), "number/target_dialog_number_target.png", 18, 21, '0', 0},
        {PUI::of_number_font("number_text"), "number/number_text.png", 33, 35, '0', 0},
        {PUI::of_number_font("no_such_font"), "number/number_text.png", 33, 35, '0', 0},
        {PUI::of_number_font(""), "number/number_text.png", 33, 35, '0', 0},
        {PUI::of_number_kind("target_gaming"), "number/number_target.png", 14, 17, '0', -1},
        {PUI::of_number_kind("stage_map"), "number/number_map_level.png", 14, 15, '0', -3},
        {PUI::of_number_kind("price"), "number/number_price.png", 26, 33, '0', -5},
        {PUI::of_number_kind("other"), "number/number_target.png", 14, 17, '0', -1},
        {NMStar::of_kind("number_time"), "pic_number/number_time.png", 61, 79, '0', 0},
        {NMStar::of_kind("number_score_adding"), "pic_number/number_score_adding.png", 22, 32, '+', 0},
        {NMStar::of_kind("number_stage_a_group"), "pic_number/number_stage_a_group.png", 31, 39, '0', 0},
        {NMStar::of_kind("number_text"), "pic_number/number_score_adding.png", 22, 32, '+', 0},
    };
    for (const Row& r : rows) {
        // Fallback rows share their picture with a regular row, so the trace names the expected
        // picture and not the name that was looked up.
        SCOPED_TRACE(r.picture);
        expect_char_map(r.got, r.picture, r.w, r.h, r.first, r.kerning);
    }
}

TEST_F(NumberLabels, CreateNumberIsACentredCharMapWithExtraKerning) {
    // Here z order comes before the text and kerning comes last, while of_create_number takes
    // scale, z order and then text. The kerning passed in, 2.5, is what the label ends up with.
    Label* label = PUI::create_number("up_number_score", parent, 12, 34, 7, "120", 2.5f);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parent(), parent);
    EXPECT_EQ(label->kind(), Label::Kind::char_map);
    EXPECT_EQ(label->font(), "number/up_number_score.png");
    EXPECT_EQ(label->glyph_width(), 15);
    EXPECT_EQ(label->glyph_height(), 18);
    EXPECT_EQ(label->first_char(), '0');
    EXPECT_FLOAT_EQ(label->kerning(), 2.5f);
    EXPECT_EQ(label->text(), "120");
    EXPECT_EQ(label->local_z_order(), 7);
    EXPECT_EQ(label->position(), (plat::Pt{12, 34}));
    // Anchored at its middle, the number stays centred on its position however many digits it
    // shows.
    EXPECT_EQ(label->anchor_point(), (plat::Pt{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(label->scale(), 1);
}

// A wrong font name still gives a visible label, so callers cannot detect it by testing for null.
TEST_F(NumberLabels, CreateNumberWithAnUnknownFontUsesNumberText) {
    Label* label = PUI::create_number("mystery", parent, 0, 0, 0, "7", 0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font(), "number/number_text.png");
    EXPECT_EQ(label->glyph_width(), 33);
    EXPECT_EQ(label->glyph_height(), 35);
}

TEST_F(NumberLabels, KindFormSetsKerningScaleAndText) {
    struct Case {
        const char* kind;
        const char* picture;
        float kerning;
    } cases[] = {
        {"price", "number/number_price.png", -5},
        {"stage_map", "number/number_map_level.png", -3},
        {"unknown", "number/number_target.png", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // In this form the kerning comes from the kind's table entry and not from the caller, and
        // the one scale applies to both axes.
        Label* label = PUI::of_create_number(c.kind, parent, 5, 6, 1.5f, 3, "99");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->font(), c.picture);
        EXPECT_FLOAT_EQ(label->kerning(), c.kerning);
        EXPECT_FLOAT_EQ(label->scale_x(), 1.5f);
        EXPECT_FLOAT_EQ(label->scale_y(), 1.5f);
        EXPECT_EQ(label->text(), "99");
        EXPECT_EQ(label->local_z_order(), 3);
        EXPECT_EQ(label->position(), (plat::Pt{5, 6}));
        EXPECT_EQ(label->anchor_point(), (plat::Pt{0.5f, 0.5f}));
    }
}

// The overload without scale and text leaves the label empty, so the caller has to set the text
// before anything shows.
TEST_F(NumberLabels, ShortKindFormHasEmptyTextAndScaleOne) {
    Label* label = PUI::of_create_number("target_gaming", parent, 1, 2, 4);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "");
    EXPECT_FLOAT_EQ(label->scale(), 1);
    EXPECT_FLOAT_EQ(label->kerning(), -1);
    EXPECT_EQ(label->local_z_order(), 4);
}

TEST_F(NumberLabels, TrueTypeFormShowsZeroInTheNormalFontOnly) {
    // The 123 passed in does not show up in the label, which starts at "0". Callers must set the
    // real number afterwards.
    Label* label = PUI::of_create_number("font_normal", parent, 8, 9, 123.0f, 24, 2);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->kind(), Label::Kind::true_type);
    EXPECT_EQ(label->font(), "fonts/font_normal.ttf");
    EXPECT_FLOAT_EQ(label->font_size(), 24);
    EXPECT_EQ(label->text(), "0");
    EXPECT_EQ(label->position(), (plat::Pt{8, 9}));
    EXPECT_EQ(label->anchor_point(), (plat::Pt{0.5f, 0.5f}));
    EXPECT_EQ(label->local_z_order(), 2);

    LogCapture log;
    // The first label is already a child of parent, so the count is compared with this value and
    // not with zero.
    const std::size_t before = parent->children().size();
    // True type numbers have no fallback font: a name other than the normal one gives null, adds
    // no child and is named in the log.
    EXPECT_EQ(PUI::of_create_number("font_bold", parent, 8, 9, 0.0f, 24, 2), nullptr);
    EXPECT_EQ(parent->children().size(), before);
    EXPECT_TRUE(log.contains("font_bold"));
}

TEST_F(NumberLabels, BitmapFontFactories) {
    using Factory = Label* (*)(Node*, float, float, float, int, const std::string&);
    // The four factories share one signature, so a single table of function pointers can run them
    // all through the same checks. A factory whose parameters change no longer fits the table and
    // stops compiling.
    struct Case {
        const char* what;
        Factory make;
        const char* font;
    } cases[] = {
        {"magic", &PUI::of_create_number_magic, "vekt_ui_csb/map/fnt/fnt_life2.fnt"},
        {"level", &PUI::of_create_number_level, "vekt_ui_csb/fnt/fnt_target.fnt"},
        {"target", &PUI::of_create_number_target, "vekt_ui_csb/fnt/fnt_target.fnt"},
        {"level little", &PUI::of_create_number_level_little, "number/fnt_level.fnt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text holds a letter on purpose: it must pass through unchanged, not be parsed as a
        // number.
        Label* label = c.make(parent, 30, 40, 0.8f, 6, "x12");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->kind(), Label::Kind::bitmap_font);
        EXPECT_EQ(label->font(), c.font);
        EXPECT_EQ(label->text(), "x12");
        EXPECT_FLOAT_EQ(label->scale(), 0.8f);
        EXPECT_EQ(label->position(), (plat::Pt{30, 40}));
        EXPECT_EQ(label->local_z_order(), 6);
        EXPECT_EQ(label->parent(), parent);
    }
}

TEST_F(NumberLabels, BombTimerCounter) {
    // This factory takes the same arguments as the bitmap ones above but builds a char map label.
    // Its picture, glyph size and kerning are fixed, so no name is looked up and no fallback
    // applies.
    Label* label = PUI::of_create_number_bomb_timer(parent, 3, 4, 0.5f, 9, "5");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->kind(), Label::Kind::char_map);
    EXPECT_EQ(label->font(), "number/number_pub.png");
    EXPECT_EQ(label->glyph_width(), 30);
    EXPECT_EQ(label->glyph_height(), 42);
    EXPECT_EQ(label->first_char(), '0');
    EXPECT_FLOAT_EQ(label->kerning(), -1);
    EXPECT_FLOAT_EQ(label->scale(), 0.5f);
    EXPECT_EQ(label->text(), "5");
    EXPECT_EQ(label->position(), (plat::Pt{3, 4}));
    EXPECT_EQ(label->local_z_order(), 9);
}

TEST_F(NumberLabels, StarLabelFillsTheGlyphBox) {
    // The two sizes after the position are the box to fill, and each scale is box size over glyph
    // size. Here the box equals the 61 by 79 glyph, so both scales are 1.
    Label* label = NMStar::of_create_number("number_time", parent, 10, 20, 61, 79, 5);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font(), "pic_number/number_time.png");
    EXPECT_FLOAT_EQ(label->scale_x(), 1);
    EXPECT_FLOAT_EQ(label->scale_y(), 1);
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(label->position(), (plat::Pt{10, 20}));
    EXPECT_EQ(label->anchor_point(), (plat::Pt{0.5f, 0.5f}));
    EXPECT_EQ(label->local_z_order(), 5);

    // An unknown name falls back to the 22 by 32 glyph. The axes scale separately, 11 / 22 = 0.5
    // across and 64 / 32 = 2 up, so the digits are stretched and do not keep their proportions.
    Label* adding = NMStar::of_create_number("whatever", parent, 0, 0, 11, 64, 1);
    ASSERT_NE(adding, nullptr);
    EXPECT_EQ(adding->font(), "pic_number/number_score_adding.png");
    EXPECT_EQ(adding->first_char(), '+');
    EXPECT_FLOAT_EQ(adding->scale_x(), 0.5f);
    EXPECT_FLOAT_EQ(adding->scale_y(), 2);
}

TEST_F(NumberLabels, EveryDigitPictureIsListed) {
    const char* fonts[] = {"up_number_time",     "number_up_move",          "up_number_level",
                           "up_number_moves",    "up_number_score",         "up_number_target",
                           "select_number_coin", "number_finish_best",      "select_number_level",
                           "number_target_level", "number_stage_a_group",   "down_number_magic_count",
                           "target_dialog_number_target", "number_text"};
    const char* stars[] = {"number_time",         "number_combo",         "number_score",
                           "number_score_adding", "number_finish_level",  "number_finish_score",
                           "number_stage_a_level", "number_stage_a_group"};
    const char* kinds[] = {"target_gaming", "stage_map", "price"};
    std::vector<PUI::CharMap> maps;
    for (const char* f : fonts) maps.push_back(PUI::of_number_font(f));
    for (const char* s : stars) maps.push_back(NMStar::of_kind(s));
    for (const char* k : kinds) maps.push_back(PUI::of_number_kind(k));
    // The bomb timer's picture is in none of the tables, so its entry is written by hand. It must
    // match the values in the BombTimerCounter test.
    maps.push_back({"number/number_pub.png", 30, 42, '0', -1});
    for (const auto& m : maps) {
        SCOPED_TRACE(m.picture);
        auto size = plat::TextureCache::instance().picture_size(m.picture);
        // ASSERT and not EXPECT, because the checks below read through the optional. It ends the
        // whole test at the first unknown picture.
        ASSERT_TRUE(size.has_value());
        // Whole glyphs side by side, one row high, at least the ten digits.
        EXPECT_EQ(static_cast<int>(size->height), m.glyph_height);
        // A remainder would mean that the glyph width is wrong and digits are cut at the wrong
        // place, drifting further with each glyph. A 26 wide glyph, for example, needs a picture
        // of at least 260 with a width divisible by 26.
        EXPECT_EQ(static_cast<int>(size->width) % m.glyph_width, 0);
        EXPECT_GE(static_cast<int>(size->width) / m.glyph_width, 10);
    }
}

TEST_F(NumberLabels, MissingPictureOrNullParentGivesNullAndAddsNothing) {
    // The null parent is tried while the pictures are still available, so null here can only come
    // from the parent. The pictures are taken away afterwards.
    EXPECT_EQ(PUI::create_number("number_text", nullptr, 0, 0, 0, "1", 0), nullptr);
    EXPECT_EQ(PUI::of_create_number_magic(nullptr, 0, 0, 1, 0, "1"), nullptr);
    EXPECT_EQ(NMStar::of_create_number("number_time", nullptr, 0, 0, 1, 1, 0), nullptr);
    EXPECT_EQ(PUI::of_create_number("font_normal", nullptr, 0, 0, 0.0f, 12, 0), nullptr);

    without_pictures();
    LogCapture log;
    EXPECT_EQ(PUI::create_number("number_text", parent, 0, 0, 0, "1", 0), nullptr);
    EXPECT_EQ(PUI::of_create_number("price", parent, 0, 0, 1, 0, "1"), nullptr);
    EXPECT_EQ(PUI::of_create_number("price", parent, 0, 0, 0), nullptr);
    EXPECT_EQ(PUI::of_create_number_bomb_timer(parent, 0, 0, 1, 0, "1"), nullptr);
    EXPECT_EQ(NMStar::of_create_number("number_combo", parent, 0, 0, 1, 1, 0), nullptr);
    // A label that cannot get its picture must not be attached half made, so parent still has no
    // children after all the failed calls.
    EXPECT_TRUE(parent->children().empty());
    // The log must name the full picture path, which tells a maintainer which file is missing even
    // when the name asked for went through a table.
    EXPECT_TRUE(log.contains("number/number_price.png"));
    EXPECT_TRUE(log.contains("pic_number/number_combo.png"));
}
