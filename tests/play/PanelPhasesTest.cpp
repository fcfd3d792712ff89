// Board phases of the end of a fall, called directly on a panel: roads, gift pieces, wheel
// endings, coverings, restored contents and big stones.
#include <algorithm>
#include <cmath>

#include "PlayFixture.h"
#include "core/PUI.h"
#include "platform/Label.h"
#include "platform/ParticleSystem.h"
#include "platform/Skeleton.h"
#include "platform/Widget.h"
#include "play/SpriteCandy.h"

namespace {

// The first string is the top row and the last is row 0, so (0,0) holds a 3 and (3,0) a 1.
const std::vector<std::string> board4 = {"1 2 1 2", "2 3 2 3", "1 0 1 0", "3 0 3 1"};

// Cells are square, so the width serves for both axes. The result is in the coordinates of the
// layers that hold pieces and effects.
plat::Pt centre(PanelGame& p, int row, int col) { return {(col + 0.5f) * p.cell_width, (row + 0.5f) * p.cell_width}; }

bool near(plat::Pt a, plat::Pt b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }

// Counts each time the file was played as an effect, so a sound played twice shows up as 2.
int count_sounds(const std::string& file) {
    int n = 0;
    for (const std::string& s : plat::Audio::instance().files_of("effect")) n += s == file;
    return n;
}

}  // namespace

// Each point of a road takes the contents and sprite of the next point, and the last takes those
// of the first. On the loop, (0,0) receives what was at (0,1) and (1,0) receives what was at
// (0,0). A locked piece, a single point or a point off the board stops the whole road: nothing
// moves, no sound plays and the call returns false.
TEST_F(PlayTest, RoadsStepTheirPiecesOnceAndSlideTheSprites) {
    const std::vector<CellPoint> loop = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const std::vector<CellPoint> open = {{3, 0, 0}, {3, 1, 0}, {3, 2, 0}};
    const struct {
        const char* name;
        std::vector<CellPoint> path;
        bool lock;
        bool moves;
    } cases[] = {
        {"closed loop", loop, false, true},
        {"open path", open, false, true},
        {"a locked piece", loop, true, false},
        {"one point", {{0, 0, 0}}, false, false},
        {"a point off the board", {{0, 0, 0}, {0, -1, 0}}, false, false},
        {"a point twice", {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, false, true},
    };
    for (const auto& c : cases) {
        PanelGame& p = play(board4);
        // Forgets when each sound last played, so that the count of one case doesn't depend on the
        // case before it.
        manager.sound_last_time.clear();
        screen().roads = {c.path};
        if (c.lock) cell(1, 1).lock_level = 1;
        std::vector<int> kinds;
        std::vector<SpriteCandy*> sprites;
        for (const CellPoint& q : c.path) {
            const bool on = screen().is_on_board(q.row, q.col);
            // -9 stands for a point off the board, where there is no cell to read now or to
            // compare later.
            kinds.push_back(on ? cell(q.row, q.col).symbol : -9);
            sprites.push_back(on ? p.candy_sprites[q.row][q.col] : nullptr);
        }
        EXPECT_EQ(p.do_down_deal_road(), c.moves) << c.name;
        EXPECT_EQ(count_sounds("music/sound_road.mp3"), c.moves ? 1 : 0) << c.name;
        if (!c.moves) {
            for (std::size_t j = 0; j < c.path.size(); ++j) {
                if (kinds[j] != -9) {
                    EXPECT_EQ(cell(c.path[j].row, c.path[j].col).symbol, kinds[j]) << c.name;
                }
            }
            continue;
        }
        // With (0,0) listed twice, two points name one cell and the rotation checked below has no
        // single answer. What must hold is that the two cells don't end up sharing a sprite.
        if (c.path.size() == 3 && c.path[0] == c.path[2]) {
            // Swaps along (0,0) (0,1) (0,0): every sprite stays in exactly one cell.
            EXPECT_NE(p.candy_sprites[0][0], p.candy_sprites[0][1]) << c.name;
            continue;
        }
        const std::size_t n = c.path.size();
        for (std::size_t j = 0; j < n; ++j) {
            const CellPoint q = c.path[j];
            EXPECT_EQ(cell(q.row, q.col).symbol, kinds[(j + 1) % n]) << c.name << " cell " << j;
            EXPECT_EQ(p.candy_sprites[q.row][q.col], sprites[(j + 1) % n]) << c.name << " cell " << j;
        }
        // Comparing addresses picks out the open path, which works because c is a reference into
        // the table. Its first sprite belongs to (3,2) now but is still drawn at column 3, ready
        // to slide in.
        if (&c.path == &cases[1].path) {
            // The wrapped sprite enters from one cell beyond the last, continuing the line.
            EXPECT_TRUE(near(sprites[0]->position(), centre(p, 3, 3))) << c.name;
        }
        // The slide is over after 0.31 s, and each sprite must then stand at the centre of the
        // cell that owns it.
        advance(0.31);
        for (const CellPoint& q : c.path) {
            EXPECT_TRUE(near(p.candy_sprites[q.row][q.col]->position(), centre(p, q.row, q.col))) << c.name;
        }
    }
    // A cell without a sprite: the contents move, the other sprites slide.
    PanelGame& p = play(board4);
    // The entry is cleared along with the sprite so that no stale pointer is moved. (0,0) takes
    // over from (0,1), so the gap moves there while the road still reports a move.
    screen().roads = {loop};
    drop_sprite(0, 1);
    p.candy_sprites[0][1] = nullptr;
    EXPECT_TRUE(p.do_down_deal_road());
    EXPECT_EQ(p.candy_sprites[0][0], nullptr);
}

// The reward picks the special: 1 a row line, 2 a column line, 4 a bomb. With 0 the box still
// closes and the glow still flies, but the piece stays as it was and no flight is counted as
// pending.
TEST_F(PlayTest, GiftPiecesLandFromTheBottomBarsBox) {
    const struct {
        int reward;
        int tool;
    } cases[] = {{1, TOOL_LINE_ROW}, {2, TOOL_LINE_COL}, {4, TOOL_BOMB}, {0, TOOL_NONE}};
    for (const auto& c : cases) {
        PanelGame& p = play(board4);
        manager.sound_last_time.clear();
        // Without the bottom bar's box, then with a box of the test's own.
        drop_named("spine_lihe_panel_down");
        // Both named nodes go first, to show that the call returns false without the box; the test
        // then adds its own under the same names, which is how the panel finds them.
        drop_named("node_panel_down_gift_pos_effect");
        EXPECT_FALSE(p.do_down_deal_video_gift_create()) << "no box";
        plat::Skeleton* box = plat::Skeleton::create("spine/ad/lihe.json", "spine/ad/lihe.atlas", 1);
        layer->add_child(box, 0, "spine_lihe_panel_down");
        plat::Node* origin = plat::make<plat::Node>();
        origin->set_position(100, -300);
        layer->add_child(origin, 0, "node_panel_down_gift_pos_effect");
        p.ii_gift_reward = c.reward;
        // Seeding twice with the same value makes the panel draw the cell the test has just drawn.
        // Any other use of rand between the second seed and the call would break the match.
        std::srand(3);
        const CellPoint at = screen().of_get_finish_succ_tool_create(1).at(0);
        // A copy, since the call below changes the cell itself and the case with reward 0 compares
        // against the old symbol.
        const CandyCell before = cell(at.row, at.col);
        std::srand(3);
        ASSERT_TRUE(p.do_down_deal_video_gift_create()) << c.reward;
        // The box closes and the glow flies in every case.
        ASSERT_NE(box->current(), nullptr);
        EXPECT_EQ(box->current()->animation, "act_close");
        auto glows = [&p] {
            int n = 0;
            for (const plat::Node* node : p.layer_effect_top->children()) {
                const auto* particles = node->as<plat::ParticleSystem>();
                n += particles != nullptr && particles->file() == "particle/particle_juneng_full.plist" ? 1 : 0;
            }
            return n;
        };
        EXPECT_EQ(glows(), 1) << c.reward;
        const CandyCell& now = cell(at.row, at.col);
        EXPECT_EQ(now.tool, c.tool) << c.reward;
        // The counter rises when a real reward takes off and must be back at 0 once the 2 seconds
        // below have passed; the creation sound belongs to the landing, so it is counted only
        // then.
        EXPECT_EQ(p.il_pending_flights, c.reward > 0 ? 1 : 0) << c.reward;
        if (c.tool == TOOL_BOMB) {
            EXPECT_EQ(now.bomb_state, BOMB_ARMED);
        }
        if (c.reward > 0) {
            EXPECT_EQ(now.color2, -1);
        }
        if (c.reward == 0) {
            EXPECT_EQ(now.symbol, before.symbol);
        }
        EXPECT_EQ(count_sounds("music/sound_gift_boxshow.mp3"), 1);
        advance(2.0);
        EXPECT_EQ(p.il_pending_flights, 0) << c.reward;
        EXPECT_EQ(count_sounds("music/sound_create.mp3"), c.reward > 0 ? 1 : 0) << c.reward;
        EXPECT_EQ(glows(), 0) << c.reward;
    }
    // No cell that can take a gift: false, and nothing flies.
    PanelGame& p = play({"s s", "s s"});
    layer->add_child(plat::Skeleton::create("spine/ad/lihe.json", "spine/ad/lihe.atlas", 1), 0, "spine_lihe_panel_down");
    p.ii_gift_reward = 1;
    EXPECT_FALSE(p.do_down_deal_video_gift_create());
    EXPECT_EQ(p.il_pending_flights, 0);
}

// The button starts disabled with its spine parent hidden, the state the end of the flight has to
// undo. The call enables the button, shows the parent, adds one child to it at (0, 110) and plays
// the charge sound. Without a button it does nothing at all.
TEST_F(PlayTest, TheGiftBoxsFlightEndBringsItsButtonBack) {
    PanelGame& p = play(board4);
    drop_named("button_video_box_gaming");
    p.do_video_active_end();  // no button: nothing
    EXPECT_EQ(count_sounds("music/sound_add_charge.mp3"), 0);
    plat::Widget* button = plat::make<plat::Widget>();
    button->set_enabled(false);
    plat::Node* spine = plat::make<plat::Node>();
    spine->set_visible(false);
    button->add_child(spine, 0, "node_spine_parent");
    layer->add_child(button, 0, "button_video_box_gaming");
    p.do_video_active_end();
    EXPECT_TRUE(button->enabled());
    EXPECT_TRUE(spine->visible());
    ASSERT_EQ(spine->children().size(), 1u);
    EXPECT_TRUE(near(spine->children().back()->position(), plat::Pt{0, 110}));
    EXPECT_EQ(count_sounds("music/sound_add_charge.mp3"), 1);
    // The usage record of the button.
    std::vector<std::string> tracked;
    // Other events may go through the same Java call, so only those with 201 as their first
    // argument are kept; the last argument holds the name that is compared.
    for (const auto& call : java.calls_of("of_static_track_new_all_event")) {
        if (std::get<std::int32_t>(call.args[0]) == 201) tracked.push_back(std::get<std::string>(call.args.back()));
    }
    EXPECT_EQ(tracked, std::vector<std::string>{"n_video_gaming_box_button"});
}

namespace {

// Builds a queued wheel action with no wheel sprite attached. A test that needs one sets
// wheel_node itself.
ToolNeeding wheel_at(ToolDoingType type, int row, int col, int direction) {
    ToolNeeding t(type);
    t.point = CellPoint{row, col, 0};
    t.wheel_direction = direction;
    return t;
}

}  // namespace

// In each case the wheel takes the line with more plain pieces through its cell, and the column on
// a tie. A plain wheel shoots from its own cell and lands there. A combined one first goes to the
// end of the line: from (1,1) along a row of four it shoots at columns 2, 1 and 0 and lands on
// column 3.
TEST_F(PlayTest, AWheelEndingPicksItsAxisAndTargets) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        ToolNeeding action;
        int axis;
        std::vector<CellPoint> targets;
    } cases[] = {
        // Row 1 and column 1 hold three plain pieces each: a tie shoots along the column,
        // upwards with wrap-around, three cells at most, its own cell last.
        {"tie", {"1 2 1 2", "2 3 2 3", "1 . 1 0", "3 0 3 1"}, wheel_at(DOING_WHEEL, 1, 1, 3), 2,
         {{2, 1, 0}, {3, 1, 0}, {0, 1, 0}, {1, 1, 0}}},
        // Four and four: along the column, stopping at three cells before the wrap reaches row 0.
        {"four and four", {"2 1 3 2 3", "3 2 1 3 2", "1 3 2 1 2", "1 . 1 2 3", "2 0 3 1 0"},
         wheel_at(DOING_WHEEL, 1, 1, 1), 2, {{2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {1, 1, 0}}},
        // More in the row: along it, leftwards with wrap-around.
        {"row", {"1 s 1 2", "2 s 2 3", "1 . 1 0", "3 s 3 1"}, wheel_at(DOING_WHEEL, 1, 1, 4), 1,
         {{1, 0, 0}, {1, 3, 0}, {1, 2, 0}, {1, 1, 0}}},
        {"no plain piece", {"s s s s", "s s s s", "s . s s", "s s s s"}, wheel_at(DOING_WHEEL, 1, 1, 1), 2,
         {{1, 1, 0}}},
        {"combined along a column", {"1 2 1 2", "2 3 2 3", "s . s s", "3 0 3 1"},
         wheel_at(DOING_WHEEL_LINE, 1, 1, 1), 2, {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {0, 1, 0}}},
        {"combined along a row", {"1 s 1 2", "2 s 2 3", "1 . 1 0", "3 s 3 1"}, wheel_at(DOING_WHEEL_SAME, 1, 1, 2),
         1, {{1, 2, 0}, {1, 1, 0}, {1, 0, 0}, {1, 3, 0}}},
    };
    for (const auto& c : cases) {
        PanelGame& p = play(c.rows);
        EXPECT_EQ(p.do_tool_need_ending(), 0) << "empty queue";
        screen().tool_needings2 = {c.action};
        ASSERT_EQ(p.do_tool_need_ending(), 1) << c.name;
        EXPECT_TRUE(screen().tool_needings2.empty()) << c.name;
        // The counter covers the shots and the shooter's own landing, so a wheel with nothing to
        // shoot at still starts at 1 and the clearing pass is still triggered.
        EXPECT_EQ(p.ii_wheel_shots_left, static_cast<int>(c.targets.size())) << c.name;
        // Shots go out in target order, the last target is the shooter's own landing; bullets
        // land by distance, and the pass waits for every one.
        std::vector<std::string> shots;
        for (std::size_t i = 0; i + 1 < c.targets.size(); ++i) {
            shots.push_back("wheel_shot(" + std::to_string(c.targets[i].row) + "," + std::to_string(c.targets[i].col) + ")");
        }
        ASSERT_TRUE(run_until("+0.500 do_clear", 5)) << c.name;
        EXPECT_EQ(texts({"wheel_shot"}), shots) << c.name;
        std::vector<std::string> landed = texts({"wheel_landing"});
        std::vector<std::string> expected;
        for (const CellPoint& t : c.targets) {
            expected.push_back("wheel_landing(" + std::to_string(t.row) + ", " + std::to_string(t.col) + ")");
        }
        // A near target can be hit before a far one that was shot at earlier, so the landings are
        // compared as a set, while the shots above must keep their order.
        std::sort(landed.begin(), landed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(landed, expected) << c.name;
        EXPECT_EQ(p.ii_wheel_shots_left, 0) << c.name;
        EXPECT_EQ(texts({"+0.500 do_clear"}).size(), 1u) << c.name;
        for (const CellPoint& t : c.targets) {
            const CandyCell& hit = cell(t.row, t.col);
            // Cells that hold no colour, such as the wheel's own emptied cell, take no special and
            // are skipped.
            if (hit.symbol < 0 || hit.symbol > 7) continue;
            // The new line crosses the wheel's path: axis 1 runs along the row and makes column
            // lines, axis 2 runs along the column and makes row lines.
            EXPECT_EQ(hit.tool, c.axis == 1 ? TOOL_LINE_COL : TOOL_LINE_ROW) << c.name;
            EXPECT_TRUE(hit.ib_activated) << c.name;
        }
    }
}

// With no shots to fire, the landing comes after a pause of 300 ms and the clearing pass 500 ms
// later, at 800 ms.
TEST_F(PlayTest, AWheelWithoutPlainPiecesLandsOnItsCellAfterThePause) {
    play({"s s s", "s . s", "s s s"});
    screen().tool_needings2 = {wheel_at(DOING_WHEEL, 1, 1, 1)};
    panel().do_tool_need_ending();
    ASSERT_TRUE(run_until("do_clear(1)", 2));
    EXPECT_NEAR(ms_of("wheel_landing(1, 1)"), 300, 2);
    EXPECT_NEAR(ms_of("do_clear(1)"), 800, 3);
}

TEST_F(PlayTest, ABombWheelAlongARowOfNineMakesBombs) {
    PanelGame& p = play({"s s s s s s s s s", "1 2 3 1 . 2 3 1 2", "s s s s s s s s s"});
    screen().tool_needings2 = {wheel_at(DOING_WHEEL_BOMB, 1, 4, 1)};
    p.do_tool_need_ending();
    // The shooter moves 0.2 s to the row's right end, shoots leftwards every 0.2 s and lands on
    // column 8 after a pause of 1 s.
    ASSERT_TRUE(run_until("wheel_landing(1, 8)", 4));
    // That is 200 ms for the move, 8 shots of 200 ms and the pause of 1000 ms: 2800 ms in all.
    EXPECT_NEAR(ms_of("wheel_landing(1, 8)"), 200 + 8 * 200 + 1000, 3);
    // The first bullet flies one cell in cell / 400 seconds.
    EXPECT_NEAR(ms_of("wheel_landing(1, 7)"), 200 + p.cell_width / 400 * 1000, 3);
    // Column 8 is included although no bullet hits it: the shooter's own landing makes the bomb
    // there. Column 4 is the wheel's empty cell and has no piece to change.
    for (int c = 0; c < 9; ++c) {
        if (c == 4) continue;
        EXPECT_EQ(cell(1, c).tool, TOOL_BOMB) << c;
        EXPECT_EQ(cell(1, c).bomb_state, BOMB_ARMED) << c;
    }
}

// Fish and bomb wheels make their own special; the other kinds make a line, a column one for
// directions 1 and 3 and a row one for 2 and 4. A locked piece gets no special, no activation and
// no clear record, but the shot still counts, or the pass would wait for it forever.
TEST_F(PlayTest, AWheelLandingMakesTheSpecialOfItsKind) {
    const struct {
        int type;
        int direction;
        bool locked;
        int tool;
    } cases[] = {
        {DOING_WHEEL_FISH, 1, false, TOOL_FISH}, {DOING_WHEEL_BOMB, 2, false, TOOL_BOMB},
        {DOING_WHEEL, 1, false, TOOL_LINE_COL},  {DOING_WHEEL_LINE, 2, false, TOOL_LINE_ROW},
        {DOING_WHEEL_SAME, 3, false, TOOL_LINE_COL}, {DOING_WHEEL_WHEEL, 4, false, TOOL_LINE_ROW},
        {DOING_WHEEL, 1, true, TOOL_NONE},
    };
    for (const auto& c : cases) {
        PanelGame& p = play(board4);
        if (c.locked) cell(2, 2).lock_level = 1;
        p.ii_wheel_shots_left = 2;
        p.do_tool_need_ending_wheel_do(2, 2, c.type, c.direction);
        EXPECT_EQ(cell(2, 2).tool, c.tool) << c.type;
        EXPECT_EQ(cell(2, 2).ib_activated, !c.locked) << c.type;
        EXPECT_EQ(screen().clear_records[2][2].reasons.size(), c.locked ? 0u : 1u) << c.type;
        EXPECT_EQ(p.ii_wheel_shots_left, 1);
        EXPECT_FALSE(has("+0.500 do_clear"));
        // Takes the counter from 1 to 0, which schedules the clearing pass. The late landing after
        // it must neither push the counter below 0 nor schedule a second pass.
        p.do_tool_need_ending_wheel_do(-1, 7, c.type, c.direction);  // off the board: counts only
        p.do_tool_need_ending_wheel_do(0, 0, c.type, c.direction);   // late: nothing more
        EXPECT_EQ(p.ii_wheel_shots_left, 0);
        EXPECT_EQ(texts({"+0.500 do_clear"}).size(), 1u);
    }
}

// Each call takes one action off the queue, so the second wheel stays queued until the call is
// made again. The first has a sprite that must leave its layer when the shooter appears; the
// second has none, and its shooter must start at the centre of (2,2).
TEST_F(PlayTest, TwoQueuedWheelsRunOneAtATimeAndASpritelessWheelShootsFromItsCell) {
    PanelGame& p = play(board4);
    ToolNeeding first = wheel_at(DOING_WHEEL, 1, 1, 1);
    first.wheel_node = PUI::of_create_sprite_by_position_frame(p.layer_effect_top, 10, 10, "wheel.png", 0);
    const plat::Handle<plat::Node> wheel = first.wheel_node;
    screen().tool_needings2 = {first, wheel_at(DOING_WHEEL, 2, 2, 1)};
    EXPECT_EQ(p.do_tool_need_ending(), 1);
    EXPECT_EQ(wheel->parent(), nullptr) << "the wheel sprite makes way for the shooter";
    EXPECT_EQ(screen().tool_needings2.size(), 1u);
    ASSERT_TRUE(run_until("+0.500 do_clear", 5));
    p.board_node->stop_all_actions();  // the pass it starts is not part of this test
    EXPECT_EQ(p.do_tool_need_ending(), 1);
    EXPECT_TRUE(screen().tool_needings2.empty());
    plat::Node* shooter = nullptr;
    // The shooter is recognised by being a skeleton, since the layer may hold other effects as
    // well.
    for (plat::Node* n : p.layer_effect_top->children()) {
        if (n->as<plat::Skeleton>() != nullptr) shooter = n;
    }
    ASSERT_NE(shooter, nullptr);
    EXPECT_TRUE(near(shooter->position(), centre(p, 2, 2)));
    for (int i = 0; i < 300; ++i) advance(0.01);
    EXPECT_EQ(p.ii_wheel_shots_left, 0);
}

namespace {

// A covering of one colour over the area from (row, col), `count` pieces still to collect.
void cover(CandyScreen& s, int row, int col, int rows, int cols, int colour, int count) {
    // The corner (row, col) must lie on the board, as it is written without a check after the
    // loops; the rest of the area may reach past the edge and is clipped. Each covered cell points
    // back to the corner, which alone holds the colour, the count and the size.
    for (int r = row; r < row + rows; ++r) {
        for (int c = col; c < col + cols; ++c) {
            if (!s.is_on_board(r, c)) continue;
            s.cells[r][c]->ib_covered = 1;
            s.cells[r][c]->covering_row = row;
            s.cells[r][c]->covering_col = col;
        }
    }
    CandyCell& a = *s.cells[row][col];
    a.ib_covering_anchor = 1;
    a.covering_color = colour;
    a.covering_count = count;
    a.covering_rows = rows;
    a.covering_cols = cols;
}

// Stands for a cell's contents before a clear; passed together with an empty cell, it tells the
// covering that a piece of this colour was cleared.
CandyCell cleared_piece(int colour) {
    CandyCell c;
    c.symbol = colour;
    return c;
}

std::string shown_count(plat::Node* covering) {
    auto* label = PUI::of_find_by_name(covering, "label_real")->as<plat::Label>();
    return label != nullptr ? label->text() : "?";
}

}  // namespace

// A piece counts only if its cell had the covering's colour before and is empty after. The first
// goes to (3,0) and takes its count from 1 to 0, so the next two go to (3,3). The last finds no
// covering that still needs it, which leaves three flights in the log out of four matching pieces.
TEST_F(PlayTest, ClearedPiecesFlyIntoTheFirstCoveringOfTheirColour) {
    PanelGame& p = play(board4);
    cover(screen(), 3, 0, 1, 1, 2, 1);
    cover(screen(), 3, 3, 1, 1, 2, 2);
    p.of_covering_ui_refresh(3, 0, false);
    const CandyCell empty;
    p.of_covering_collect(cleared_piece(3), empty, 1, 1);  // another colour: nobody takes it
    p.of_covering_collect(cleared_piece(2), cleared_piece(2), 1, 1);  // not cleared
    p.of_covering_collect(cleared_piece(2), empty, 1, 1);
    EXPECT_EQ(cell(3, 0).covering_count, 0) << "the count drops at once";
    EXPECT_EQ(cell(3, 3).covering_count, 2);
    EXPECT_EQ(shown_count(p.covering_nodes[3][0]), "1") << "the label waits for the piece";
    p.of_covering_collect(cleared_piece(2), empty, 1, 2);
    p.of_covering_collect(cleared_piece(2), empty, 1, 2);
    p.of_covering_collect(cleared_piece(2), empty, 1, 2);
    EXPECT_EQ(cell(3, 3).covering_count, 0);
    EXPECT_EQ(texts({"of_covering_collect"}).size(), 3u);
    // One second is enough for the piece to arrive; only then does the label catch up with the
    // count.
    for (int i = 0; i < 100; ++i) advance(0.01);
    EXPECT_EQ(shown_count(p.covering_nodes[3][0]), "0");

    // A covering without its node: the piece flies to the point computed from its area.
    PanelGame& q = play(board4);
    cover(screen(), 2, 2, 2, 2, 1, 1);
    q.of_covering_collect(cleared_piece(1), CandyCell{}, 0, 0);
    plat::Handle<plat::Node> flight;
    for (plat::Node* n : q.layer_effect_top->children()) {
        const auto* s = n->as<plat::Sprite>();
        if (s != nullptr && s->frame_name() == "f1.png") flight = n;
    }
    ASSERT_TRUE(flight);
    // The goal is the centre of cell (3,3), 3.5 cells along each axis for this 2 x 2 area with its
    // corner at (2,2).
    const plat::Pt goal{3.5f * q.cell_width, 3.5f * q.cell_width};
    const plat::Pt from = centre(q, 0, 0);
    // A flight takes 1.2 s for 480 units. From (0,0) with cells of 115 the distance is about 488,
    // so the piece arrives after some 1.22 s; the extra 0.01 s puts the check just past the end.
    advance(std::hypot(goal.x - from.x, goal.y - from.y) * 1.2 / 480 + 0.01);
    EXPECT_TRUE(near(flight->position(), goal));
}

// Opening works in two steps. The check uncovers the area, leaves its cells empty and lets go of
// the node; do_clear_restore_symbol then moves back what was kept in cells_under. Only the corner
// of a spent covering returns true, so sixteen calls give two openings, at (2,1) and (0,3).
TEST_F(PlayTest, ASpentCoveringOpensAndItsPiecesComeBack) {
    PanelGame& p = play(board4);
    cover(screen(), 2, 1, 2, 2, 2, 1);
    cover(screen(), 0, 3, 1, 1, 0, 0);  // a count of 0 at load opens at once
    screen().cells_under[3][2]->symbol = 3;
    p.of_covering_ui_refresh(2, 1, false);
    p.of_covering_ui_refresh(0, 3, false);
    const plat::Handle<plat::Node> node = p.covering_nodes[2][1];  // held: it removes itself
    ASSERT_NE(node.get(), nullptr);
    p.of_covering_collect(cleared_piece(2), CandyCell{}, 0, 0);
    // A late flight: it lands after the opening and changes nothing.
    std::vector<bool> opened;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) opened.push_back(p.of_covering_check_and_clear_single(r, c));
    }
    EXPECT_EQ(std::count(opened.begin(), opened.end(), true), 2);
    EXPECT_TRUE(opened[2 * 4 + 1]);
    EXPECT_TRUE(opened[0 * 4 + 3]);
    EXPECT_EQ(p.covering_nodes[2][1], nullptr) << "the entry clears at once";
    for (const CellPoint q : {CellPoint{2, 1, 0}, CellPoint{2, 2, 0}, CellPoint{3, 1, 0}, CellPoint{3, 2, 0}}) {
        EXPECT_EQ(cell(q.row, q.col).ib_covered, 0);
        EXPECT_EQ(cell(q.row, q.col).symbol, SYMBOL_EMPTY);
    }
    // The 3 moves from cells_under to the board, and the kept cell is emptied so that the same
    // piece can't come back a second time.
    p.do_clear_restore_symbol();
    EXPECT_EQ(cell(3, 2).symbol, 3) << "the piece kept under it";
    EXPECT_EQ(screen().cells_under[3][2]->symbol, SYMBOL_EMPTY);
    const float y = node->y();
    // 0.3 s, then 500 units down in 1.2 s, easing out, then gone.
    for (int i = 0; i < 30; ++i) advance(0.01);
    EXPECT_NEAR(node->y(), y, 0.5);
    // Together with the first 30 steps this makes 1.48 s of the 1.5 s, when the eased fall is
    // almost complete but the node is still there. The next 0.05 s goes past the end, and the node
    // must have left its parent.
    for (int i = 0; i < 118; ++i) advance(0.01);
    EXPECT_LT(node->y(), y - 495);
    advance(0.05);
    EXPECT_EQ(node->parent(), nullptr);
    EXPECT_FALSE(p.of_covering_check_and_clear_single(2, 1)) << "opens once";
}

TEST_F(PlayTest, EmptiedCellsGetTheirContentsBack) {
    const struct {
        std::string code;
        int chocolate;
        int tool;
        int symbol;
        int level;
    } cases[] = {
        {"A", 0, 0, SYMBOL_STONE, 1},     {"E", 0, 0, SYMBOL_STONE, 5},
        {"H", 0, 0, SYMBOL_CHOCOLATE, 1}, {"I", 0, 0, SYMBOL_CHOCOLATE, 2},
        {"J", 0, 0, SYMBOL_MOVE_STONE, 1}, {"Q", 0, 0, SYMBOL_MOVE_STONE, 5},
        {"R", 0, 0, SYMBOL_MOVE_STONE, 1}, {"V", 0, 0, SYMBOL_MOVE_STONE, 5},
        {"X", 0, 0, 12, 0},               {"Y", 0, 0, 13, 0},
        {"0", 2, 0, SYMBOL_CHOCOLATE, 2}, {"0", 0, TOOL_BOMB, -2, 0},
        {"0", 0, TOOL_SAME, SYMBOL_COLORLESS, 0}, {"0", 0, TOOL_WHEEL, SYMBOL_COLORLESS, 0},
        {"0", 0, TOOL_LINE_ROW, -2, 0},   {"0", 0, TOOL_3, SYMBOL_EMPTY, 0},
        {"0", 0, 9, SYMBOL_EMPTY, 0},
    };
    for (const auto& c : cases) {
        PanelGame& p = play({"1 2 1", "2 . 2", "1 0 1"});
        CandyCell& e = cell(1, 1);
        e.str_restore_symbol = c.code;
        e.restore_chocolate = c.chocolate;
        e.restore_tool = c.tool;
        p.do_clear_restore_symbol();
        const std::string name = c.code + "/" + std::to_string(c.chocolate) + "/" + std::to_string(c.tool);
        // -2 in the table means a random colour, so only its range can be checked: from 0 up to,
        // but not including, the number of colours in the level.
        if (c.symbol == -2) {
            EXPECT_GE(e.symbol, 0) << name;
            EXPECT_LT(e.symbol, screen().ii_colors) << name;
        } else {
            EXPECT_EQ(e.symbol, c.symbol) << name;
        }
        if (c.symbol == SYMBOL_STONE) {
            EXPECT_EQ(e.stone_level, c.level) << name;
        }
        if (c.symbol == SYMBOL_CHOCOLATE) {
            EXPECT_EQ(e.chocolate_level, c.level) << name;
        }
        if (c.symbol == SYMBOL_MOVE_STONE) {
            EXPECT_EQ(e.move_stone_level, c.level) << name;
            EXPECT_EQ(e.move_stone_type, c.code >= "R" ? MOVE_HARD : MOVE_STONE) << name;
        }
        if (c.tool == TOOL_BOMB) {
            EXPECT_EQ(e.bomb_state, BOMB_ARMED) << name;
        }
        if (c.symbol != SYMBOL_EMPTY && c.tool != 0) {
            EXPECT_EQ(e.tool, c.tool) << name;
        }
        // All three fields go back to their defaults even when nothing was restored; otherwise the
        // next pass would fill the cell again.
        EXPECT_EQ(e.str_restore_symbol, "0") << name;
        EXPECT_EQ(e.restore_chocolate, 0) << name;
        EXPECT_EQ(e.restore_tool, 0) << name;
        EXPECT_EQ(has("restore(1, 1)"), c.symbol != SYMBOL_EMPTY) << name;
    }
}

namespace {

// A big stone of side n anchored at (row, col), with hit points.
void big_stone(CandyScreen& s, int row, int col, int n, int hp) {
    // Works like cover above: cells past the edge are skipped, each cell points to the corner, and
    // the corner holds the anchor flag and the hit points. The corner itself must be on the board.
    for (int r = row; r < row + n; ++r) {
        for (int c = col; c < col + n; ++c) {
            if (!s.is_on_board(r, c)) continue;
            CandyCell& cell = *s.cells[r][c];
            cell.symbol = SYMBOL_STONE;
            cell.stone_type = STONE_BIG;
            cell.stone_level = 1;
            cell.bigstone_type = n == 2 ? 1 : 5;
            cell.bigstone_rows = cell.bigstone_cols = n;
            cell.bigstone_row = row;
            cell.bigstone_col = col;
        }
    }
    s.cells[row][col]->ib_bigstone_anchor = 1;
    s.cells[row][col]->bigstone_hp = hp;
}

}  // namespace

// Hits on any part of the stone are moved to its anchor, and the other cells lose their records so
// that one hit isn't counted twice. In the last case six hits spread over the four cells leave
// four on the anchor.
TEST_F(PlayTest, HitsOnABigStoneCountOnItsAnchorFourAtMost) {
    const struct {
        std::vector<CellPoint> hits;
        std::size_t on_anchor;
    } cases[] = {
        {{{1, 1, 0}}, 1},
        {{{1, 2, 0}, {2, 1, 0}}, 2},
        {{{1, 1, 0}, {1, 1, 0}, {1, 2, 0}, {2, 1, 0}, {2, 2, 0}, {2, 2, 0}}, 4},
    };
    for (const auto& c : cases) {
        PanelGame& p = play(board4);
        big_stone(screen(), 1, 1, 2, 9);
        for (const CellPoint& h : c.hits) screen().clear_records[h.row][h.col].of_add_reason(REASON_LINE);
        p.of_bigstone_reset_clearing_reason();
        EXPECT_EQ(screen().clear_records[1][1].reasons.size(), c.on_anchor);
        for (const CellPoint q : {CellPoint{1, 2, 0}, CellPoint{2, 1, 0}, CellPoint{2, 2, 0}}) {
            EXPECT_TRUE(screen().clear_records[q.row][q.col].reasons.empty());
        }
    }
    // An anchor off the board: the hit is dropped, not forwarded.
    PanelGame& p = play(board4);
    big_stone(screen(), 2, 2, 2, 9);
    // Row 7 doesn't exist on a board of four rows. The record is cleared all the same, and the
    // real corner at (2,2) must not receive it.
    cell(3, 3).bigstone_row = 7;
    screen().clear_records[3][3].of_add_reason(REASON_LINE);
    p.of_bigstone_reset_clearing_reason();
    EXPECT_TRUE(screen().clear_records[3][3].reasons.empty());
    EXPECT_TRUE(screen().clear_records[2][2].reasons.empty());
}

// Removing the stone resets its cells and restores the anchor from its code in the same call: "B"
// brings back a stone of level 2, while the other cells stay empty. A second call finds no anchor
// and returns false.
TEST_F(PlayTest, ABigStoneOutOfHitPointsIsRemoved) {
    for (const int n : {2, 3}) {
        PanelGame& p = play({"1 2 1 2", "2 3 2 3", "1 0 1 0", "3 0 3 1"});
        big_stone(screen(), 2, 2, n, 0);  // a 3 x 3 reaches past the board's edge: clipped
        cell(2, 2).str_restore_symbol = "B";
        p.of_bigstone_ui_refresh(2, 2, false);
        const plat::Handle<plat::Node> node = p.bigstone_nodes[2][2];  // held: it removes itself
        EXPECT_TRUE(p.of_bigstone_check_and_clear()) << n;
        EXPECT_EQ(p.bigstone_nodes[2][2], nullptr) << n;
        for (int r = 2; r < 4; ++r) {
            for (int c = 2; c < 4; ++c) {
                EXPECT_EQ(cell(r, c).bigstone_type, 0) << n;
                if (r != 2 || c != 2) {
                    EXPECT_EQ(cell(r, c).symbol, SYMBOL_EMPTY) << n;
                }
            }
        }
        EXPECT_EQ(cell(2, 2).symbol, SYMBOL_STONE) << "restored from its code";
        EXPECT_EQ(cell(2, 2).stone_level, 2);
        EXPECT_FALSE(p.of_bigstone_check_and_clear()) << "once";
        // A side may come without a node of its own, and then there is no animation to follow.
        // Where there is one, it stays on the board for 0.99 s and is gone at 1.01 s.
        if (!node) continue;
        EXPECT_EQ(node->local_z_order(), 1000);
        for (int i = 0; i < 99; ++i) advance(0.01);
        EXPECT_NE(node->parent(), nullptr);
        advance(0.02);
        EXPECT_EQ(node->parent(), nullptr) << n;
    }
}

// Sizes are clipped to the board before cells are touched, so a height of two billion reaches
// (3,3) but nothing below or left of the corner. A width of -5 covers no column, yet the anchor
// must still be reset, or the stone would be found spent again on each later pass.
TEST_F(PlayTest, AreasReachingFarPastTheBoardTouchOnlyItsCells) {
    PanelGame& p = play(board4);
    cover(screen(), 2, 2, 1, 1, 1, 0);
    cell(2, 2).covering_rows = 2000000000;
    cell(2, 2).covering_cols = 2000000000;
    EXPECT_TRUE(p.of_covering_check_and_clear_single(2, 2));
    EXPECT_EQ(cell(3, 3).symbol, SYMBOL_EMPTY);
    EXPECT_NE(cell(1, 3).symbol, SYMBOL_EMPTY);
    big_stone(screen(), 0, 0, 2, 0);
    cell(0, 0).bigstone_rows = 2000000000;
    cell(0, 0).bigstone_cols = -5;
    EXPECT_TRUE(p.of_bigstone_check_and_clear());
    EXPECT_EQ(cell(1, 1).bigstone_type, 1) << "a negative width touches only the anchor";
    EXPECT_EQ(cell(0, 0).bigstone_type, 0);
    EXPECT_FALSE(p.of_bigstone_check_and_clear());
}

// The last shot leaves at 400 ms; the flip of 10 ms, the remaining 190 ms and the pause of 300 ms
// put the landing at 900 ms. Only the turn from the top of the column down to (0,1) flips the
// shooter, so its horizontal scale ends with the opposite sign.
TEST_F(PlayTest, AWheelPausesBetweenShotsAndFlipsWhenTheNextTargetIsBelowOrRight) {
    PanelGame& p = play({"1 2 1 2", "2 3 2 3", "1 . 1 0", "3 0 3 1"});
    screen().tool_needings2 = {wheel_at(DOING_WHEEL, 1, 1, 1)};
    p.do_tool_need_ending();
    // Taken straight after the start, while the shooter is the last child of the layer; later
    // effects would be added behind it.
    const plat::Handle<plat::Node> shooter = p.layer_effect_top->children().back();  // held: it removes itself
    const float scale = shooter->scale_x();
    ASSERT_TRUE(run_until("wheel_landing(1, 1)", 3));
    // Up to (2,1) and (3,1): 0.2 s each; down to (0,1): a flip in 0.01 s and 0.19 s; then 0.3 s.
    EXPECT_NEAR(ms_of("wheel_shot(2,1)"), 0, 2);
    EXPECT_NEAR(ms_of("wheel_shot(3,1)"), 200, 2);
    EXPECT_NEAR(ms_of("wheel_shot(0,1)"), 400, 2);
    EXPECT_NEAR(ms_of("wheel_landing(1, 1)"), 900, 3);
    EXPECT_NEAR(shooter->scale_x(), -scale, 1e-4);
}
