// The effect player's limiter, action builders and special-piece effects, read from the recorded
// tree, the sound log and the hand-moved clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "EffectFixture.h"
#include "board/ToolNeeding.h"
#include "platform/ClippingNode.h"
#include "platform/Handle.h"
#include "platform/Sequence.h"
#include "platform/Trace.h"

namespace {
using plat::Handle;
using plat::Node;
using plat::Pt;

std::vector<std::string> rows_of(int rows, int cols) {
    return std::vector<std::string>(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), '1'));
}

// Particle count of a trail with no thinning. The limiter halves it for each further burst in a
// run, so the later checks are written as fractions of this number.
constexpr int trail_total = 96;
const char* const line_sound = "music/sound_tool_line.mp3";

// The children of a node that are of type T, in draw order.
template <class T>
std::vector<Handle<T>> all_of(const Node* node) {
    // Handles keep the nodes readable after they leave the tree, which the tests rely on when they
    // check parent() or a final position after removal.
    std::vector<Handle<T>> out;
    for (Node* n : node->children()) {
        // The cast gives null for a child of another type, so the result may be empty. Child order
        // is kept, so the newest nodes of one layer are found at the back.
        if (auto* t = n->as<T>()) out.emplace_back(t);
    }
    return out;
}

std::vector<Handle<Node>> sprites_named(const Node* layer, const std::string& frame) {
    std::vector<Handle<Node>> out;
    for (Node* n : layer->children()) {
        // Matches on the frame shown at the moment of the call, so an animated sprite has to be
        // collected before its frame changes.
        if (auto* s = n->as<plat::Sprite>(); s != nullptr && s->frame_name() == frame) out.emplace_back(s);
    }
    return out;
}

using EffectGameTest = EffectTest;

// The count of bursts in the current run halves a trail's particles: 96 at count 0, 48 at 1, 24 at
// 2, down to 3 at 5. At count 6 the trail keeps its 96 particles but is hidden. A gap of 0.31 s is
// long enough to start a new run, while 0.25 s is not.
TEST_F(EffectGameTest, BurstLimiterThinsTrailsInARunOfBursts) {
    board(rows_of(9, 9));
    EffectGame& fx = effects();
    plat::ParticleBatch* top = panel().particle_batch_top;
    struct Step {
        double at;
        int total;
        bool visible;
    };
    // Seven lines 0.1 s apart, then an eighth 0.31 s after the seventh.
    const Step steps[] = {{100.0, 96, true}, {100.1, 48, true}, {100.2, 24, true}, {100.3, 12, true},
                          {100.4, 6, true},  {100.5, 3, true},  {100.6, 96, false}, {100.91, 96, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        plat::Clock::instance().set_now(s.at);
        fx.of_play_movie_line(4, 4, 1, 0);
        const auto trails = all_of<plat::ParticleSystem>(top);
        // Two trails are needed before the subtraction below, because size() is unsigned and would
        // wrap round on a shorter list.
        ASSERT_GE(trails.size(), 2u);
        // No tick runs between the steps, so the trails of earlier lines are still in the batch.
        // The last two are the pair this line has just added.
        for (std::size_t i = trails.size() - 2; i < trails.size(); ++i) {
            EXPECT_EQ(trails[i]->total_particles(), s.total);
            EXPECT_EQ(trails[i]->visible(), s.visible);
            // A trail is not left to remove itself when its particles end. It leaves the tree with
            // its line's own actions, as expect_side checks.
            EXPECT_FALSE(trails[i]->auto_remove());
        }
    }
    // A bomb, then a line 0.25 s later: half.
    plat::Clock::instance().set_now(102.0);
    // The bomb comes 1.09 s after the last line, so it opens a new run at count 0. It still counts
    // as a burst, which is why the line after it starts at half.
    fx.of_play_movie_bomb(4, 4);
    EXPECT_EQ(fx.ii_burst_count, 0);
    plat::Clock::instance().set_now(102.25);
    fx.of_play_movie_line(4, 4, 2, 0);
    EXPECT_EQ(all_of<plat::ParticleSystem>(top).back()->total_particles(), trail_total / 2);

    // A clear pass 0.9 s after the last burst keeps the run, 1.0 s ends it.
    plat::Clock::instance().set_now(103.15);
    fx.of_recover_effect_count();
    EXPECT_EQ(fx.ii_burst_count, 1);
    plat::Clock::instance().set_now(103.25);
    fx.of_recover_effect_count();
    EXPECT_EQ(fx.ii_burst_count, 0);
    // Clearing the count leaves the time of the last burst alone. Both passes are therefore
    // measured from 102.25: 0.9 s for the first and 1.0 s for the second.
    EXPECT_EQ(fx.last_burst_time, 102.25);

    // Break particles: whole at count 1; a sixth (debris, jelly) and a third (pieces) at 2.
    put_sprites();
    plat::ParticleBatch* batch = panel().particle_batch;
    // The count is set by hand here to test the break effects apart from the clock. At 2, 36
    // particles become 36 / 6 = 6 for debris and jelly and 36 / 3 = 12 for pieces.
    for (int count : {1, 2}) {
        SCOPED_TRACE(count);
        // bursts() lists the whole batch, so the systems of the previous pass must go before the
        // exact comparison.
        batch->remove_all_children();
        fx.ii_burst_count = count;
        fx.of_play_particle_other(1, 1, "particle_lock1.png", 1);
        fx.of_play_particle_jelly_paopao(1, 1);
        fx.of_play_movie_box_exp(1, 1, 2);
        const std::vector<std::string> expected = {
            "particle_clear/particle_zhangaiwu_01.plist particle_lock1.png " + std::to_string(count == 1 ? 36 : 6),
            "particle_clear/particle_jelly_paopao_exp.plist particle_jelly_paopao_exp.png " +
                std::to_string(count == 1 ? 36 : 6),
            "particle_clear/particle_symbol.plist particle_f2.png " + std::to_string(count == 1 ? 36 : 12)};
        EXPECT_EQ(bursts(batch), expected);
    }
}

// Checks two action builders by running their actions on bare nodes, so the results depend on the
// actions and not on any piece or effect sprite.
TEST_F(EffectGameTest, ShakeEndsWhereItBeganAndThrowLandsFourColumnsAside) {
    board(rows_of(9, 9));
    for (int count : {3, 0}) {
        SCOPED_TRACE(count);
        Handle<plat::Action> shake = EffectGame::create_shake(0.5f, 6, count);
        const auto* seq = dynamic_cast<const plat::Sequence*>(shake.get());
        ASSERT_NE(seq, nullptr);
        // A repeat count of 0 is treated as 1, so the sequence is never empty and the division of
        // the duration stays defined.
        const int repeats = std::max(count, 1);
        ASSERT_EQ(seq->children().size(), static_cast<std::size_t>(4 * repeats));
        // The whole duration is shared equally: 0.5 s over 3 repeats of 4 moves gives about 0.0417
        // s a move, and over a single repeat 0.125 s.
        for (const auto& move : seq->children()) EXPECT_EQ(move->duration(), plat::Clock::to_micros(0.5 / repeats / 4));
        Handle<Node> node = plat::make<Node>();
        node->set_position(30, 40);
        panel().layer_effect_top->add_child(node.get());
        node->run_action(shake.get());
        // 0.1 s falls inside a move in both cases, the third of twelve or the first of four, so
        // the node must be away from its start.
        advance(0.1);
        EXPECT_FALSE(node->x() == 30 && node->y() == 40);
        // The total is now 0.55 s, past the 0.5 s duration. The small tolerance allows for
        // rounding in the summed offsets.
        advance(0.45);
        EXPECT_NEAR(node->x(), 30, 1e-3);
        EXPECT_NEAR(node->y(), 40, 1e-3);
        node->remove_from_parent();
    }
    // A negative duration counts as 0.
    EXPECT_EQ(EffectGame::create_shake(-1, 6, 1)->duration(), 0);

    // create_throw is static and is given no board, so the expected distances use a fixed cell of
    // 480 / 9 = 53.33 units. Four columns are then 213.33 units, and the fall lies between 266.67
    // and 320.
    const float c = 480.0f / 9;
    bool left = false;
    bool right = false;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // Seeding before each throw makes its random side and fall repeatable. Forty seeds are
        // tried so that both sides turn up.
        std::srand(seed);
        Handle<Node> slice = plat::make<Node>();
        slice->set_position(200, 300);
        panel().layer_effect_top->add_child(slice.get());
        slice->run_action(EffectGame::create_throw({200, 300}));
        advance(0.8);
        // The throw ends by removing its node. The handle still allows the landing position and
        // the two full turns to be read afterwards.
        EXPECT_EQ(slice->parent(), nullptr);
        EXPECT_NEAR(std::fabs(slice->x() - 200), 4 * c, 1e-2);
        EXPECT_GE(300 - slice->y(), 5 * c - 1e-2);
        EXPECT_LE(300 - slice->y(), 6 * c + 1e-2);
        EXPECT_NEAR(slice->rotation(), 720, 1e-2);
        (slice->x() < 200 ? left : right) = true;
    }
    EXPECT_TRUE(left && right);
}

// Follows one side of a flying line: each cell centre reached after distance / 800 s, then
// either the 400-unit move, the 1 s wait and removal, or removal at once where it stopped.
void expect_side(EffectTest& t, const Handle<Node>& sprite, const Handle<Node>& trail, Pt from,
                 const std::vector<Pt>& centres, Pt overshoot, bool stopped) {
    // With no centres this loop is skipped and the overshoot is measured from the starting point.
    // That is the case for a line starting at the board's edge and flying outwards, or one outside
    // the board.
    for (const Pt& to : centres) {
        // Ticks are whole microseconds, so a position can be off by a tiny part of a unit, well
        // inside the 0.01 tolerance.
        t.advance(std::hypot(to.x - from.x, to.y - from.y) / 800);
        for (const Handle<Node>& n : {sprite, trail}) {
            EXPECT_NEAR(n->x(), to.x, 1e-2);
            EXPECT_NEAR(n->y(), to.y, 1e-2);
        }
        // The next distance is measured from the centre just reached. After the loop, from holds
        // the last centre, which is where the overshoot begins.
        from = to;
    }
    // A stopped side is removed in the same tick that reaches its last centre, with no overshoot
    // and no wait.
    if (stopped) {
        EXPECT_EQ(sprite->parent(), nullptr);
        EXPECT_EQ(trail->parent(), nullptr);
        return;
    }
    // The overshoot keeps the same speed: 400 units at 800 a second take 0.5 s.
    t.advance(0.5);
    for (const Handle<Node>& n : {sprite, trail}) {
        EXPECT_NEAR(n->x(), from.x + overshoot.x, 1e-2);
        EXPECT_NEAR(n->y(), from.y + overshoot.y, 1e-2);
        EXPECT_NE(n->parent(), nullptr);
    }
    // The two ticks bracket the 1 s wait, with the line still present at 0.999 s and gone at 1.001
    // s.
    t.advance(0.999);
    EXPECT_NE(sprite->parent(), nullptr);
    t.advance(0.002);
    EXPECT_EQ(sprite->parent(), nullptr);
    EXPECT_EQ(trail->parent(), nullptr);
}

// The cases cover a row line from either edge, where one side has no cells to visit, and a column
// line from the middle of a board that is not square, which would expose swapped rows and columns.
TEST_F(EffectGameTest, FlyingLinesVisitTheirCellsAt800UnitsPerSecond) {
    struct Case {
        int rows, cols, row, col, type;
        // Cells each side visits: towards column (row) 0 first.
        std::vector<std::vector<int>> visits;
    };
    const Case cases[] = {
        {9, 9, 4, 0, 1, {{}, {1, 2, 3, 4, 5, 6, 7, 8}}},
        {9, 9, 4, 8, 1, {{7, 6, 5, 4, 3, 2, 1, 0}, {}}},
        {7, 5, 3, 2, 2, {{2, 1, 0}, {4, 5, 6}}},
    };
    for (const Case& k : cases) {
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(std::to_string(k.row) + "," + std::to_string(k.col) + " type " + std::to_string(k.type) +
                         " side " + std::to_string(side));
            // Both sides fly at once and following one moves time on for the other as well, so
            // each side gets a new board and a new line.
            board(rows_of(k.rows, k.cols));
            const float cell = panel().cell_width;
            effects().of_play_movie_line(k.row, k.col, k.type, 0);
            const auto lines = sprites_named(panel().layer_effect_top, "movie_line0.png");
            const auto trails = all_of<plat::ParticleSystem>(panel().particle_batch_top);
            ASSERT_EQ(lines.size(), 2u);
            ASSERT_EQ(trails.size(), 2u);
            const bool row_line = k.type == 1;
            // Side 0 flies towards column or row 0. Rotation is clockwise, so 180 faces left and
            // 90 faces down, towards row 0.
            EXPECT_EQ(lines[side]->rotation(), row_line ? (side == 0 ? 180 : 0) : (side == 0 ? 90 : 270));
            // The trail's angle points back along the flight: 0, to the right, behind a line
            // flying left, and 90, upwards, behind one flying down.
            EXPECT_EQ(trails[side]->settings().angle, row_line ? (side == 0 ? 0 : 180) : (side == 0 ? 90 : 270));
            std::vector<Pt> centres;
            for (int v : k.visits[static_cast<std::size_t>(side)]) {
                // The visited number is a column for a row line and a row for a column line, and
                // the other coordinate stays that of the starting cell.
                const int r = row_line ? k.row : v;
                const int c = row_line ? v : k.col;
                centres.push_back({(c + 0.5f) * cell, (r + 0.5f) * cell});
            }
            const float d = side == 0 ? -400.0f : 400.0f;
            expect_side(*this, Handle<Node>(lines[side].get()), Handle<Node>(trails[side].get()),
                        {(k.col + 0.5f) * cell, (k.row + 0.5f) * cell}, centres,
                        row_line ? Pt{d, 0} : Pt{0, d}, false);
            // of_play_movie_line itself is silent. The line sound comes from of_play_tool_needing,
            // as the dispatch test shows.
            EXPECT_EQ(sounds(), std::vector<std::string>{});
        }
    }
}

// The line starts in row 1 and the obstacle sits in row 3 of the same column. Side 1 passes the
// centre of row 2 and stops at the centre of row 3, where the impact is played.
TEST_F(EffectGameTest, AMovingObstacleStopsAColumnLineWithAnImpact) {
    board(rows_of(7, 5));
    cell(3, 2).symbol = SYMBOL_MOVE_STONE;
    const float cell_size = panel().cell_width;
    effects().of_play_movie_line(1, 2, 2, 0);
    const auto lines = sprites_named(panel().layer_effect_top, "movie_line0.png");
    const auto trails = all_of<plat::ParticleSystem>(panel().particle_batch_top);
    const Pt impact{2.5f * cell_size, 3.5f * cell_size};
    expect_side(*this, Handle<Node>(lines[1].get()), Handle<Node>(trails[1].get()), {2.5f * cell_size, 1.5f * cell_size},
                {{2.5f * cell_size, 2.5f * cell_size}, impact}, {}, true);
    // The impact goes into the ordinary particle batch and not the top one that holds the trails,
    // so the two can be counted apart.
    const auto impacts = all_of<plat::ParticleSystem>(panel().particle_batch);
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_EQ(bursts(panel().particle_batch),
              std::vector<std::string>{"particle_clear/par_fish_clear.plist par_fish_clear.png 40"});
    EXPECT_NEAR(impacts[0]->x(), impact.x, 1e-3);
    EXPECT_NEAR(impacts[0]->y(), impact.y, 1e-3);
    // Unlike a trail, the impact has no line action left to remove it, so it removes itself when
    // its particles end.
    EXPECT_TRUE(impacts[0]->auto_remove());
    EXPECT_EQ(sounds(), std::vector<std::string>{"music/sound_tool_fish_impact.mp3"});
}

// Row 8 is the last row of a nine-row board, so the band of three rows reaches row 9, which has no
// cells. Its lines are still launched and must fly without looking for cells to visit.
TEST_F(EffectGameTest, BombAndLineAtTheTopRowSendsItsOuterLineOffTheBoard) {
    board(rows_of(9, 9));
    ToolNeeding band(DOING_BOMB_LINE_ROWS);
    band.point = {8, 4, 0};
    effects().of_play_tool_needing(band);
    const auto lines = sprites_named(panel().layer_effect_top, "movie_line0.png");
    const auto trails = all_of<plat::ParticleSystem>(panel().particle_batch_top);
    ASSERT_EQ(lines.size(), 6u);
    ASSERT_EQ(trails.size(), 6u);
    // The three rows start at the same instant and count as three bursts, so each pair of trails
    // has half the particles of the pair before it: 96, 48, then 24.
    const int totals[] = {96, 96, 48, 48, 24, 24};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(trails[i]->total_particles(), totals[i]);
    EXPECT_EQ(sounds(), std::vector<std::string>{"music/sound_tool_bomb_line.mp3"});
    const float cell = panel().cell_width;
    // The line of row 9, off the board: only the 400-unit moves.
    expect_side(*this, Handle<Node>(lines[5].get()), Handle<Node>(trails[5].get()), {4.5f * cell, 9.5f * cell}, {},
                {400, 0}, false);
}

// Runs the action types one after another on one board, comparing the sounds at once and the
// effect layer a quarter of a second later, then checks that the layer and both batches end up
// empty.
TEST_F(EffectGameTest, DispatchPlaysEachActionTypesLookAndSound) {
    board(rows_of(5, 5));
    put_sprites();
    const std::vector<std::string> none;
    const std::vector<std::string> line2 = {"movie_line0.png", "movie_line0.png"};
    const std::vector<std::string> line4(4, "movie_line0.png");
    const std::vector<std::string> line6(6, "movie_line0.png");
    struct Row {
        ToolDoingType type;
        std::vector<std::string> layer;  // after 0.25 s
        std::vector<std::string> sounds;
    };
    const std::string same = "music/sound_tool_same.mp3";
    const std::vector<std::string> fish_sounds = {"music/sound_pop_star.mp3", "music/sound_tool_fish.mp3"};
    const Row rows[] = {
        {DOING_NONE, none, {}},
        {DOING_LINE_ROW, line2, {line_sound}},
        {DOING_LINE_COL, line2, {line_sound}},
        {DOING_LINE_CROSS, line4, {line_sound}},
        {DOING_BOMB, {"effect_combo_bomb"}, {"music/sound_tool_bomb.mp3"}},
        {DOING_BOMB_BIG, none, {}},
        {DOING_BOMB_LINE_ROWS, line6, {"music/sound_tool_bomb_line.mp3"}},
        {DOING_BOMB_LINE_COLS, line6, {"music/sound_tool_bomb_line.mp3"}},
        {DOING_SAME, {""}, {same}},
        {DOING_SAME_LINE, {""}, {same}},
        {DOING_SAME_BOMB, {""}, {same}},
        {DOING_SAME_SAME, none, {}},
        // A fish flapping through its four frames: the one shown at 0.25 s.
        {DOING_FISH, {"bird_3.png"}, fish_sounds},
        {DOING_FISH_BOMB, {"bird_3.png"}, fish_sounds},
        {DOING_FISH_LINE, {"bird_3.png"}, fish_sounds},
        {DOING_FISH_SAME, {""}, {same}},
        {DOING_WHEEL, none, {}},
        {DOING_WHEEL_LINE, none, {}},
        {DOING_WHEEL_BOMB, none, {}},
        {DOING_WHEEL_SAME, none, {}},
        {DOING_WHEEL_FISH, none, {}},
        {DOING_WHEEL_WHEEL, none, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        ToolNeeding action(row.type);
        action.point = {2, 2, 0};
        // A beam is skipped when its aim no longer has the action's colour, so the colour is read
        // from the aimed cell.
        action.same_color = cell(3, 3).symbol;
        action.same_aims = {{3, 3, 0}};
        action.fish_points = {{0, 0, 0}};
        // Fish need their waiting sprites before the action is played, otherwise the flight is
        // refused. The range test relies on the plain, bomb and line fish being consecutive in the
        // enum. DOING_FISH_SAME stays outside it, as it plays beams instead.
        if (row.type >= DOING_FISH && row.type <= DOING_FISH_LINE) effects().of_create_fish_active(action);
        plat::Audio::instance().clear_calls();
        effects().of_play_tool_needing(action);
        EXPECT_EQ(sounds(), row.sounds);
        advance(0.25);
        EXPECT_EQ(effect_layer(), row.layer);
        // Leaves time for the longest effect to finish, so nothing from this row can appear in the
        // next row's lists.
        headless.run_for(6);
        EXPECT_EQ(effect_layer(), none);
        EXPECT_TRUE(panel().particle_batch->children().empty());
        EXPECT_TRUE(panel().particle_batch_top->children().empty());
    }
    // Types outside the table play nothing.
    ToolNeeding odd(static_cast<ToolDoingType>(99));
    effects().of_play_tool_needing(odd);
    EXPECT_EQ(effect_layer(), none);
}

TEST_F(EffectGameTest, SameColourBeamsSkipAimsThatChangedAndRedrawNewSpecials) {
    board(rows_of(9, 9));
    put_sprites();
    ToolNeeding action(DOING_SAME);
    action.point = {0, 0, 0};
    action.same_color = 2;
    // The first eight aims fill rows 1 to 8 of column 0, and the last two are rows 1 and 2 of
    // column 3. Two of the ten are changed below, which leaves the eight beams counted at 0.2 s.
    for (int i = 0; i < 10; ++i) {
        const CellPoint aim{1 + i % 8, i / 8 * 3, 0};
        cell(aim.row, aim.col).symbol = 2;
        action.same_aims.push_back(aim);
    }
    action.same_aims.push_back({20, 20, 0});  // off the board: skipped
    cell(2, 0).symbol = 3;                   // changed before the beams are scheduled
    effects().of_play_tool_needing(action);
    cell(3, 0).symbol = 4;                   // changed during its delay
    EXPECT_EQ(sounds(), std::vector<std::string>{"music/sound_tool_same.mp3"});
    advance(0.2);
    EXPECT_EQ(all_of<plat::ClippingNode>(panel().layer_effect_top).size(), 8u);
    advance(2.5);
    EXPECT_TRUE(all_of<plat::ClippingNode>(panel().layer_effect_top).empty());

    // Strips: none for the aim's own cell, one for a neighbour, five for a distance of sqrt(20).
    const float cell_size = panel().cell_width;
    struct Strip {
        CellPoint aim;
        std::size_t n;
        float scale;
        float rotation;
    };
    // The last aim is 2 rows and 4 columns away, so the distance is sqrt(4 + 16) = 4.47 cells.
    // Five strips of 128 units are scaled down together to cover exactly that length, and the beam
    // turns by about -26.6 degrees. An aim on the starting cell has no length to divide, so it
    // keeps the piece scale.
    const float far = std::sqrt(20.0f) * cell_size;
    const Strip strips[] = {{{4, 4, 0}, 0, panel().piece_scale_x, 0},
                            {{4, 5, 0}, 1, cell_size / 128, 0},
                            {{6, 8, 0}, 5, far / (5 * 128), -std::atan2(2.0f, 4.0f) * 57.29578f}};
    for (const Strip& s : strips) {
        SCOPED_TRACE(s.n);
        ToolNeeding beam(DOING_SAME);
        beam.point = {4, 4, 0};
        beam.same_color = 1;
        // The aim must carry the beam's colour, or no beam would be made. Earlier steps changed
        // some cells, so it is set here for each case.
        cell(s.aim.row, s.aim.col).symbol = 1;
        effects().of_play_same_arrow(beam, s.aim, false);
        const auto clips = all_of<plat::ClippingNode>(panel().layer_effect_top);
        ASSERT_EQ(clips.size(), 1u);
        const plat::ClippingNode& clip = *clips[0];
        EXPECT_NEAR(clip.scale_x(), s.scale, 1e-4);
        EXPECT_NEAR(clip.scale_y(), s.scale, 1e-4);
        EXPECT_NEAR(clip.rotation(), s.rotation, 1e-3);
        // The beam turns about the middle of its height, so it stays centred on the line between
        // the two cells.
        EXPECT_EQ(clip.anchor_point().y, 0.5f);
        EXPECT_EQ(clip.alpha_threshold(), 0);
        const auto& strip = clip.stencil()->children();
        ASSERT_EQ(strip.size(), s.n);
        // The last strip has the head frame and those before it the plain one, so a single strip
        // is just a head. Centres lie at 64, 192, 320 and so on, which joins the strips edge to
        // edge.
        for (std::size_t i = 0; i < s.n; ++i) {
            EXPECT_EQ(strip[i]->as<plat::Sprite>()->frame_name(),
                      i + 1 < s.n ? "effect_white_128.png" : "effect_white_128_head.png");
            EXPECT_EQ(strip[i]->x(), 64.0f + 128.0f * static_cast<float>(i));
        }
        ASSERT_EQ(shown(&clip), std::vector<std::string>{"effect_same_fly"});
        // Read before any tick can move it: the flying node starts at the far end of the strips, x
        // = 640 for five.
        EXPECT_EQ(clip.children()[0]->x(), 128.0f * static_cast<float>(s.n));
        // Lets this beam finish and leave the layer, since the next case expects to find exactly
        // one clipping node.
        advance(2);
    }

    // The beam's end redraws an aim that now carries a special, then plays its end movie.
    plat::Trace::set_on(true);
    ToolNeeding beam(DOING_SAME_LINE);
    beam.point = {4, 4, 0};
    beam.same_color = 1;
    effects().of_play_same_arrow(beam, {4, 5, 0}, false);
    // The special is set after the beam has started, so it can be noticed only when the beam ends.
    cell(4, 5).tool = TOOL_LINE_ROW;
    advance(0.31);
    // The redraw is recognised by its call in the trace, and the trace text is printed if the call
    // is absent.
    EXPECT_NE(plat::Trace::text().find("of_init_symbol_single(4, 5)"), std::string::npos) << plat::Trace::text();
    EXPECT_EQ(effect_layer().back(), "effect_same_single_end");
}

TEST_F(EffectGameTest, FishWaitFlyToTheirTargetsOrGoWhenTheirFlightIsRefused) {
    board(rows_of(5, 5));
    ToolNeeding fish(DOING_FISH_BOMB);
    fish.point = {2, 2, 0};
    fish.fish_points = {{0, 0, 0}, {4, 4, 0}};
    effects().of_create_fish_active(fish);
    ASSERT_EQ(fish.fish_sprites.size(), 2u);
    // Holds the first sprite across the second call, which replaces the list, so that its removal
    // from the tree can be checked.
    Handle<Node> first(fish.fish_sprites[0]);
    effects().of_create_fish_active(fish);  // replaces them
    EXPECT_EQ(first->parent(), nullptr);
    ASSERT_EQ(fish.fish_sprites.size(), 2u);
    // Playing the action empties fish_sprites, so the sprites are copied into handles first to
    // follow them through the flight.
    std::vector<Handle<Node>> birds(fish.fish_sprites.begin(), fish.fish_sprites.end());
    for (const auto& b : birds) {
        EXPECT_FALSE(b->visible());
        EXPECT_NEAR(b->scale_x(), 1.2f * panel().piece_scale_x, 1e-5);
    }
    // The layer lists hidden sprites too, so exactly two entries show that the replaced pair is
    // gone.
    EXPECT_EQ(effect_layer(), (std::vector<std::string>{"bird1.png", "bird1.png"}));

    effects().of_play_tool_needing(fish);
    EXPECT_TRUE(fish.fish_sprites.empty());
    EXPECT_EQ(sounds(), (std::vector<std::string>{"music/sound_pop_star.mp3", "music/sound_tool_fish.mp3"}));
    for (const auto& b : birds) EXPECT_TRUE(b->visible());
    advance(0.999);
    // The ticks bracket a flight of 1 s: no burst at 0.999 s, then both fish landed with one burst
    // each at 1.001 s.
    EXPECT_TRUE(panel().particle_batch->children().empty());
    advance(0.002);
    const float c = panel().cell_width;
    EXPECT_NEAR(birds[1]->x(), 4.5f * c, 1e-2);
    EXPECT_NEAR(birds[1]->y(), 4.5f * c, 1e-2);
    EXPECT_EQ(bursts(panel().particle_batch).size(), 2u);
    advance(0.05);
    for (const auto& b : birds) EXPECT_EQ(b->parent(), nullptr);

    // One sprite short: nothing flies, no fish sound, and no waiting sprite stays behind.
    ToolNeeding refused(DOING_FISH);
    refused.point = {2, 2, 0};
    refused.fish_points = {{0, 0, 0}, {4, 4, 0}};
    effects().of_create_fish_active(refused);
    Handle<Node> waiting(refused.fish_sprites[0]);
    // Two targets now have one sprite, and of_play_fish_arrow refuses the flight when the numbers
    // differ.
    refused.fish_sprites.pop_back();
    // The clock is moved far from the earlier fish sounds, so the silence below comes from the
    // refusal and not from the sound gate.
    plat::Clock::instance().set_now(200);
    plat::Audio::instance().clear_calls();
    effects().of_play_fish_arrow(refused);
    EXPECT_TRUE(refused.fish_sprites.empty());
    EXPECT_EQ(waiting->parent(), nullptr);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(EffectGameTest, WheelIsHandedToTheCaller) {
    board(rows_of(5, 5));
    plat::Sprite* wheel = effects().of_create_wheel_active({1, 3, 0});
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->frame_name(), "wheel.png");
    EXPECT_EQ(wheel->parent(), panel().layer_effect_top);
    EXPECT_NEAR(wheel->x(), 3.5f * panel().cell_width, 1e-3);
    EXPECT_EQ(wheel->scale_x(), panel().piece_scale_x);
    // The wheel has no action that removes it. It stays in the layer until the caller that
    // received the pointer takes it away.
    advance(6);
    EXPECT_EQ(wheel->parent(), panel().layer_effect_top);
    // Row 5 is just outside a five-row board, so no sprite is made and a caller must be ready for
    // null.
    EXPECT_EQ(effects().of_create_wheel_active({5, 0, 0}), nullptr);
}
}  // namespace
