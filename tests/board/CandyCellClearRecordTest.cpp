/*
 * Checks the small records that a clear works with: what they hold when new, how a clear record
 * turns its reasons into delays, and what a copy of a queued effect shares with its source. The
 * fall delay is computed from the list of reasons on request. The effect delay is stored in the
 * record and is set, lowered or kept as hits come in. That decision looks at the reasons already
 * listed, so the contents of the list at the time of the call matter.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "board/CandyCellClear.h"
#include "board/CandyScreenClear.h"
#include "board/ToolNeeding.h"

namespace {

// The list is set directly, so a test can also put in numbers that are no known reason.
CandyCellClear record_of(std::vector<ClearReason> reasons) {
    CandyCellClear record;
    record.reasons = std::move(reasons);
    return record;
}

TEST(CandyCellClearRecord, DefaultIsTheEmptiedRecord) {
    const CandyCellClear record;
    EXPECT_TRUE(record.reasons.empty());
    EXPECT_TRUE(record.symbols.empty());
    EXPECT_EQ(record.source_point, (CellPoint{-1, -1, 0}));
    EXPECT_EQ(record.fish_follow, DOING_NONE);
    EXPECT_EQ(record.effect_delay, 0.0f);
}

// The slowest reason decides, wherever it stands in the list: normal, bomb and same+same together
// give 1.45, not a sum. The floor is 0.2, which an empty list and the unknown values 99 and -4 get
// as well.
TEST(CandyCellClearRecord, FallDelay) {
    struct Case {
        std::vector<ClearReason> reasons;
        float delay;
    } cases[] = {
        {{}, 0.2f},
        {{REASON_NORMAL}, 0.2f},
        {{REASON_NORMAL, REASON_FISH, REASON_BLOCK_BURST}, 0.2f},
        {{REASON_LINE}, 0.4f},
        {{REASON_SAME}, 0.4f},
        {{REASON_BOMB}, 0.5f},
        {{REASON_5}, 0.8f},
        {{REASON_BOMB_BIG}, 0.9f},
        {{REASON_SAME_SAME_ALL}, 1.4f},
        {{REASON_NORMAL, REASON_BOMB, REASON_SAME_SAME}, 1.45f},
        {{REASON_SAME_SAME, REASON_LINE}, 1.45f},
        {{static_cast<ClearReason>(99), static_cast<ClearReason>(-4)}, 0.2f},
    };
    for (const auto& c : cases) EXPECT_NEAR(record_of(c.reasons).of_get_down_dual(), c.delay, 1e-6);
}

// stored is the delay before the call and expected the one after it. An empty step leaves the
// choice of step to the method.
struct DelayCase {
    const char* name;
    std::vector<ClearReason> reasons;
    float stored;
    CellPoint hit;
    ClearReason reason;
    std::optional<float> step;
    float expected;
};

// For a line, a step of 0.1 gives (distance - 1) * 0.1, so 0.2 at 3 cells and 0.3 at 4, while the
// default step gives 0 at 3 and 0.02 at 4. A ring is the larger of the row and column offsets:
// (3,8) is 2 rows and 3 columns from (5,5), so ring 3. A stored 0 can mean two things. With just
// the offered reason or remote ones listed it is unset and gets replaced; with a normal or fish
// hit listed it means at once, and it stays.
TEST(CandyCellClearRecord, EffectDelay) {
    const CellPoint c0{5, 5, 0};
    const DelayCase cases[] = {
        {"line at 3, fast step", {REASON_LINE}, 0, {5, 8, 0}, REASON_LINE, std::nullopt, 0.0f},
        {"line at 4, fast step", {REASON_LINE}, 0, {5, 9, 0}, REASON_LINE, std::nullopt, 0.02f},
        {"line at 3, slow step", {REASON_LINE}, 0, {5, 2, 0}, REASON_LINE, 0.1f, 0.2f},
        {"line at 4, slow step", {REASON_LINE}, 0, {1, 5, 0}, REASON_LINE, 0.1f, 0.3f},
        {"bomb diagonal", {REASON_BOMB}, 0, {7, 7, 0}, REASON_BOMB, std::nullopt, 0.0f},
        {"big bomb at 3", {REASON_BOMB_BIG}, 0, {8, 5, 0}, REASON_BOMB_BIG, std::nullopt, 0.2f},
        {"big bomb with the slow step", {REASON_BOMB_BIG}, 0, {8, 5, 0}, REASON_BOMB_BIG, 0.1f, 0.2f},
        {"ring 1", {REASON_SAME_SAME_ALL}, 0, {6, 4, 0}, REASON_SAME_SAME_ALL, std::nullopt, 0.0f},
        {"ring 2", {REASON_SAME_SAME_ALL}, 0, {7, 4, 0}, REASON_SAME_SAME_ALL, std::nullopt, 0.05f},
        {"ring 3", {REASON_SAME_SAME_ALL}, 0, {3, 8, 0}, REASON_SAME_SAME_ALL, std::nullopt, 0.175f},
        {"no reasons yet", {}, 0, {5, 9, 0}, REASON_LINE, std::nullopt, 0.02f},
        {"remote reasons only", {REASON_SAME, REASON_PIE_BOMB, REASON_BOMB_BIG}, 0, {5, 9, 0}, REASON_LINE, 0.1f,
         0.3f},
        {"already holding reason 1", {REASON_NORMAL, REASON_LINE}, 0, {5, 9, 0}, REASON_LINE, std::nullopt, 0.0f},
        {"already holding a fish hit", {REASON_FISH}, 0, {5, 9, 0}, REASON_LINE, 0.1f, 0.0f},
        {"smaller delay kept", {REASON_LINE, REASON_LINE}, 0.1f, {5, 9, 0}, REASON_LINE, 0.1f, 0.1f},
        {"smaller offer taken", {REASON_LINE, REASON_LINE}, 0.3f, {5, 8, 0}, REASON_LINE, 0.1f, 0.2f},
        {"smaller offer taken with reason 1", {REASON_NORMAL}, 0.3f, {5, 8, 0}, REASON_LINE, 0.1f, 0.2f},
    };
    for (const auto& c : cases) {
        CandyCellClear record = record_of(c.reasons);
        record.effect_delay = c.stored;
        record.of_set_effect_time_post(c.hit, c0, c.reason, c.step);
        EXPECT_NEAR(record.effect_delay, c.expected, 1e-5) << c.name;
    }
}

TEST(CandyCellClearRecord, EffectDelayNeverGrowsOnceSet) {
    CandyCellClear record = record_of({REASON_LINE});
    const CellPoint centre{0, 0, 0};
    record.of_set_effect_time_post({0, 3, 0}, centre, REASON_LINE, 0.1f);
    EXPECT_NEAR(record.effect_delay, 0.2f, 1e-5);
    // The second hit is listed before its delay is offered, so the 0.2 in place belongs to an
    // earlier hit.
    record.reasons.push_back(REASON_LINE);
    // Nine cells away the offer is (9 - 1) * 0.1 = 0.8, later than the stored 0.2, so the earlier
    // time stands.
    record.of_set_effect_time_post({0, 9, 0}, centre, REASON_LINE, 0.1f);
    EXPECT_NEAR(record.effect_delay, 0.2f, 1e-5);
}

TEST(CandyCellClearRecord, EffectDelayOfFarPointsStaysFinite) {
    CandyCellClear record;
    // The offsets are INT_MAX - INT_MIN, about 4.3e9, which does not fit a 32-bit int. The lower
    // bound below shows that the distance did not wrap to a small or negative number.
    record.of_set_effect_time_post({INT_MAX, INT_MIN, 0}, {INT_MIN, INT_MAX, 0}, REASON_SAME_SAME_ALL);
    EXPECT_GT(record.effect_delay, 1e8f);
    EXPECT_TRUE(std::isfinite(record.effect_delay));
}

// Unset points are (-1,-1) and unset colours -1, because 0 is a real row, column and colour. The
// count starts at 1, so a new entry stands for one piece of work.
TEST(ToolNeedingRecord, Defaults) {
    const ToolNeeding need(DOING_FISH_LINE);
    EXPECT_EQ(need.type, DOING_FISH_LINE);
    for (const CellPoint& p : {need.point, need.point2, need.point3}) EXPECT_EQ(p, (CellPoint{-1, -1, 0}));
    EXPECT_EQ(need.color, -1);
    EXPECT_EQ(need.stage, 0);
    EXPECT_EQ(need.fish_color, -1);
    EXPECT_EQ(need.count, 1);
    EXPECT_EQ(need.same_color, -1);
    EXPECT_EQ(need.wheel_direction, 0);
    EXPECT_EQ(need.wheel_node, nullptr);
    EXPECT_FALSE(need.ib_skip_center);
    EXPECT_TRUE(need.fish_points.empty());
    EXPECT_TRUE(need.fish_sprites.empty());
    EXPECT_TRUE(need.same_aims.empty());
    EXPECT_TRUE(need.aims2.empty());
}

TEST(ToolNeedingRecord, CopyOwnsItsLists) {
    ToolNeeding source(DOING_SAME);
    source.same_aims = {{1, 2, 0}, {3, 4, 0}};
    source.fish_points = {{5, 6, 0}};
    source.aims2 = {{7, 8, 0}};
    // The pointer just has to be non-null and recognisable; nothing here reads through it, so no
    // real node is needed.
    auto* node = reinterpret_cast<plat::Node*>(&source);
    source.fish_sprites = {node};
    source.wheel_node = node;

    ToolNeeding copy(source);
    copy.same_aims.clear();
    copy.fish_points.push_back({9, 9, 0});
    copy.aims2[0].row = 0;
    copy.fish_sprites.clear();
    EXPECT_EQ(source.same_aims.size(), 2u);
    EXPECT_EQ(source.fish_points.size(), 1u);
    EXPECT_EQ(source.aims2[0].row, 7);
    EXPECT_EQ(source.fish_sprites.size(), 1u);
    EXPECT_EQ(copy.wheel_node, node) << "node pointers are shared, not owned";
}

TEST(CandyScreenClearRecord, HoldsTheBoardItWasMadeFor) {
    // A made-up address that must not be read through. The constructor may store the board
    // pointer, but a look at the board itself would break this test.
    auto* board = reinterpret_cast<CandyScreen*>(0x10);
    const CandyScreenClear rules(9, 7, board);
    EXPECT_EQ(rules.ii_rows, 9);
    EXPECT_EQ(rules.ii_cols, 7);
    EXPECT_EQ(rules.screen, board);
    EXPECT_TRUE(rules.move_points.empty());
}

}  // namespace
