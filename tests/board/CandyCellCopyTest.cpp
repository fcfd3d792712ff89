/*
 * Checks how CandyCell copies, clones and exchanges its fields, driven by one table that records
 * which operations take a field. A Pair fills a source and a target with values that tell them
 * apart, then keeps snapshots of both. A test runs one operation and walks the table, comparing a
 * field with the snapshot or default that its copy set calls for. The snapshots must be taken
 * after filling and before the operation, or there is nothing to compare with. A new CandyCell
 * field needs a table row and a new number in the static_assert before the tests compile and pass.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "board/CandyCell.h"

namespace {

// Which copies take a field.
enum class Set {
    // These are also the fields that do_exchange swaps; fields of the other sets stay with their
    // cell in an exchange.
    moving,    // every copy
    all_only,  // of_copy_all and of_clone only
    // After of_copy_all the target still has its own value here, while a clone holds the default,
    // because a new cell has no earlier value to keep.
    links,     // no copy
    covering,  // no copy
};

using Member = std::variant<int CandyCell::*, bool CandyCell::*, std::string CandyCell::*,
                            std::vector<CellPoint> CandyCell::*>;
using Value = std::variant<int, bool, std::string, std::vector<CellPoint>>;

// One table row. The alternative held by default_value must match the member's type, because
// variants with different alternatives compare unequal even when both hold a zero.
struct Field {
    const char* name;
    Member member;
    Set set;
    Value default_value;
};

// The field name is written once and becomes both the text for failure messages and the member
// pointer, so the two cannot drift apart.
#define FIELD(name, set, def) Field{#name, &CandyCell::name, Set::set, Value{def}}

// Every field of the record in declared order, with its copy set and its default.
const std::vector<Field>& fields() {
    static const std::vector<Field> table = {
        FIELD(map_state, all_only, 1),
        FIELD(jelly, all_only, 0),
        FIELD(ib_new, all_only, false),
        FIELD(new_type, all_only, 0),
        FIELD(new_type2, all_only, -1),
        FIELD(new_ratio, all_only, 1),
        FIELD(new_ratio2, all_only, -1),
        FIELD(ib_new_periodic, all_only, false),
        FIELD(new_counter, all_only, 0),
        FIELD(ib_bar_up, all_only, false),
        FIELD(ib_bar_left, all_only, false),
        FIELD(ib_bar_right, all_only, false),
        FIELD(ib_bar_down, all_only, false),
        FIELD(from_points, links, std::vector<CellPoint>{}),
        FIELD(ib_exit, all_only, false),
        FIELD(ib_road, all_only, false),
        FIELD(ib_from_source, all_only, false),
        FIELD(ib_from_target, all_only, false),

        FIELD(symbol, moving, -1),
        FIELD(stone_type, moving, 0),
        FIELD(lotus_touched, moving, 0),
        FIELD(stone_level, moving, 0),
        FIELD(ib_burst_ready, moving, false),
        FIELD(stone_color, moving, -1),
        FIELD(move_stone_level, moving, 0),
        FIELD(move_stone_type, moving, 0),
        FIELD(bottle_color, moving, -1),
        FIELD(chocolate_level, moving, 0),
        FIELD(tool, moving, 0),
        FIELD(bomb_state, moving, 0),
        FIELD(tool_color, moving, -1),
        FIELD(wheel_payload, moving, 0),
        FIELD(wheel_direction, moving, -1),
        FIELD(bomb_timer, moving, 0),
        FIELD(ib_timer_fresh, moving, true),
        FIELD(color2, moving, -1),
        FIELD(lock_level, moving, 0),
        FIELD(oil_level, moving, 0),
        FIELD(coin_level, moving, 0),
        FIELD(wind_state, moving, 0),
        FIELD(restore_chocolate, moving, 0),
        FIELD(restore_tool, moving, 0),
        FIELD(str_restore_symbol, moving, std::string("0")),
        FIELD(collect_type, moving, 0),

        FIELD(ib_covered, covering, 0),
        FIELD(covering_color, covering, 0),
        FIELD(covering_count, covering, 0),
        FIELD(covering_rows, covering, 0),
        FIELD(covering_cols, covering, 0),
        FIELD(covering_row, covering, -1),
        FIELD(covering_col, covering, -1),
        FIELD(ib_covering_anchor, covering, 0),

        FIELD(bigstone_type, moving, 0),
        FIELD(bigstone_hp, moving, 0),
        FIELD(bigstone_cols, moving, 0),
        FIELD(bigstone_rows, moving, 0),
        FIELD(bigstone_row, moving, -1),
        FIELD(bigstone_col, moving, -1),
        FIELD(ib_bigstone_anchor, moving, 0),
        FIELD(ib_clearable, moving, true),
        FIELD(ib_fire_now, moving, false),
        FIELD(ib_activated, moving, false),
        FIELD(ib_combined, moving, false),
    };
    return table;
}
#undef FIELD

// Counts the fields of an aggregate: the largest number of initialisers it accepts.
struct AnyField {
    // Declared without a body because it is used only inside a requires expression, which checks
    // types and never runs the conversion.
    template <class T>
    operator T() const;
};
template <class T, std::size_t... I>
constexpr bool takes(std::index_sequence<I...>) {
    // The comma expression drops the index and leaves one AnyField per index, so a sequence of
    // three indices asks whether T{any, any, any} is valid. Too many initialisers make the answer
    // false instead of stopping the build.
    return requires { T{(static_cast<void>(I), AnyField{})...}; };
}
template <class T, std::size_t N = 0>
constexpr std::size_t field_count() {
    // Tries one more initialiser at a time and stops at the first refusal. With 63 fields, 63
    // initialisers are accepted and 64 are not, so N is 63. This works only while the type stays
    // an aggregate.
    if constexpr (takes<T>(std::make_index_sequence<N + 1>{})) {
        return field_count<T, N + 1>();
    } else {
        return N;
    }
}

Value get(const CandyCell& cell, const Member& member) {
    // The explicit return type is required: std::visit needs the same result type from the lambda
    // for all member types.
    return std::visit([&](auto m) -> Value { return cell.*m; }, member);
}

// Gives a field a value that is not its default; `which` tells the source (0) from the
// target (1). Bools have one value besides the default, so `flip_bools` decides which side
// gets it.
void fill(CandyCell& cell, const Field& f, std::size_t index, int which, bool flip_bools) {
    std::visit(
        [&](auto m) {
            using T = std::remove_reference_t<decltype(cell.*m)>;
            if constexpr (std::is_same_v<T, int>) {
                // The values are unique to field and side, so a copy that mixes up two int fields
                // also fails. Index 18, symbol, gives 136 in the source and 137 in the target, far
                // from the defaults -1, 0 and 1.
                cell.*m = 100 + static_cast<int>(index) * 2 + which;
            } else if constexpr (std::is_same_v<T, bool>) {
                const bool def = std::get<bool>(f.default_value);
                // With flip_bools false the source gets the opposite of the default and the target
                // the default; with true it is the other way round.
                cell.*m = (which == 0) == flip_bools ? def : !def;
            } else if constexpr (std::is_same_v<T, std::string>) {
                cell.*m = (which == 0 ? "S" : "T") + std::to_string(index);
            } else {
                // Source and target differ in length as well as content: at index 13 the source
                // holds one point {13, 0, 7} and the target two points {13, 1, 7}.
                cell.*m = std::vector<CellPoint>(static_cast<std::size_t>(which) + 1,
                                                 CellPoint{static_cast<int>(index), which, 7});
            }
        },
        f.member);
}

struct Pair {
    std::unique_ptr<CandyCell> source = std::make_unique<CandyCell>();
    std::unique_ptr<CandyCell> target = std::make_unique<CandyCell>();
    CandyCell source_before;
    CandyCell target_before;

    explicit Pair(bool flip_bools) {
        for (std::size_t i = 0; i < fields().size(); ++i) {
            fill(*source, fields()[i], i, 0, flip_bools);
            fill(*target, fields()[i], i, 1, flip_bools);
        }
        // These snapshots rely on the implicit copy assignment of CandyCell, not on the copy
        // functions under test, so an error in those cannot hide itself here.
        source_before = *source;
        target_before = *target;
    }
};

TEST(CandyCellFields, TableListsEveryField) {
    // The number is fixed by hand so that a changed record stops the build; the check below then
    // holds the table to the same count.
    static_assert(field_count<CandyCell>() == 63, "a field was added or removed: update the copy table");
    EXPECT_EQ(fields().size(), field_count<CandyCell>());
}

TEST(CandyCellFields, NewCellHoldsTheDefaults) {
    const CandyCell cell;
    for (const auto& f : fields()) EXPECT_EQ(get(cell, f.member), f.default_value) << f.name;
}

// Guards the other tests: if both sides held the same value, a copied field could not be told from
// one left alone.
TEST(CandyCellFields, FillGivesSourceAndTargetDifferentValues) {
    for (bool flip : {false, true}) {
        Pair p(flip);
        for (const auto& f : fields()) {
            EXPECT_NE(get(*p.source, f.member), get(*p.target, f.member)) << f.name;
        }
    }
}

TEST(CandyCellCopies, CopyDynamicTakesTheMovingPartOnly) {
    // Both bool settings are needed. An operation that always wrote true to ib_road would pass
    // with flip false, where the source holds true, and fail with flip true.
    for (bool flip : {false, true}) {
        Pair p(flip);
        CandyCell::of_copy_dynamic(p.source.get(), p.target.get());
        for (const auto& f : fields()) {
            const Value expected = get(f.set == Set::moving ? p.source_before : p.target_before, f.member);
            EXPECT_EQ(get(*p.target, f.member), expected) << f.name;
            EXPECT_EQ(get(*p.source, f.member), get(p.source_before, f.member)) << f.name << " (source)";
        }
    }
}

TEST(CandyCellCopies, CopyAllLeavesLinksAndCovering) {
    for (bool flip : {false, true}) {
        Pair p(flip);
        CandyCell::of_copy_all(p.source.get(), p.target.get());
        for (const auto& f : fields()) {
            const bool copied = f.set == Set::moving || f.set == Set::all_only;
            // Expected values come from the snapshots because the live target has already been
            // changed by the call.
            const Value expected = get(copied ? p.source_before : p.target_before, f.member);
            EXPECT_EQ(get(*p.target, f.member), expected) << f.name;
        }
    }
}

TEST(CandyCellCopies, CloneHasNoLinksAndNoCovering) {
    for (bool flip : {false, true}) {
        Pair p(flip);
        // of_clone returns a raw pointer that the caller owns, so it goes straight into a
        // unique_ptr.
        std::unique_ptr<CandyCell> clone(p.source->of_clone());
        ASSERT_NE(clone.get(), p.source.get());
        for (const auto& f : fields()) {
            const bool copied = f.set == Set::moving || f.set == Set::all_only;
            const Value expected = copied ? get(p.source_before, f.member) : f.default_value;
            EXPECT_EQ(get(*clone, f.member), expected) << f.name;
        }
    }
}

TEST(CandyCellCopies, ExchangeSwapsTheMovingParts) {
    for (bool flip : {false, true}) {
        Pair p(flip);
        EXPECT_EQ(CandyCell::do_exchange(p.source.get(), p.target.get()), 1);
        for (const auto& f : fields()) {
            const bool moving = f.set == Set::moving;
            EXPECT_EQ(get(*p.source, f.member), get(moving ? p.target_before : p.source_before, f.member)) << f.name;
            EXPECT_EQ(get(*p.target, f.member), get(moving ? p.source_before : p.target_before, f.member)) << f.name;
        }
    }
}

// Source and target are the same object here, so an exchange that cleared or overwrote one side
// before saving it would lose the values.
TEST(CandyCellCopies, ExchangeWithItselfKeepsTheCellWhole) {
    for (bool flip : {false, true}) {
        Pair p(flip);
        EXPECT_EQ(CandyCell::do_exchange(p.source.get(), p.source.get()), 1);
        for (const auto& f : fields()) EXPECT_EQ(get(*p.source, f.member), get(p.source_before, f.member)) << f.name;
    }
}

// Null on either side is a quiet no-op: the exchange reports 0 instead of 1 and the surviving cell
// stays as it was.
TEST(CandyCellCopies, NullCellsChangeNothing) {
    Pair p(false);
    EXPECT_EQ(CandyCell::do_exchange(p.source.get(), nullptr), 0);
    EXPECT_EQ(CandyCell::do_exchange(nullptr, p.source.get()), 0);
    CandyCell::of_copy_dynamic(nullptr, p.source.get());
    CandyCell::of_copy_dynamic(p.source.get(), nullptr);
    CandyCell::of_copy_all(nullptr, p.source.get());
    CandyCell::of_copy_all(p.source.get(), nullptr);
    for (const auto& f : fields()) EXPECT_EQ(get(*p.source, f.member), get(p.source_before, f.member)) << f.name;
}

TEST(CandyCellCopies, ImplicitCopyTakesEveryField) {
    Pair p(true);
    const CandyCell copy = *p.source;
    for (const auto& f : fields()) EXPECT_EQ(get(copy, f.member), get(p.source_before, f.member)) << f.name;
}

TEST(CellPoint, AroundIsRightLeftUpDown) {
    // Right adds one to the second coordinate and up adds one to the first. Neighbours are not cut
    // off at the board edge: around (0, 0) the list includes -1 coordinates, so callers must check
    // bounds.
    const std::vector<CellPoint> expected = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    EXPECT_EQ(CellPoint::get_around(0, 0), expected);
    const std::vector<CellPoint> far = {{7, 4, 0}, {7, 2, 0}, {8, 3, 0}, {6, 3, 0}};
    EXPECT_EQ(CellPoint::get_around(7, 3), far);
}

TEST(CellPoint, DefaultIsNoPosition) {
    // The extra parentheses keep the macro from splitting the braces at their commas. The second
    // check shows that the third member takes part in equality.
    EXPECT_EQ(CellPoint{}, (CellPoint{-1, -1, 0}));
    EXPECT_NE((CellPoint{1, 2, 0}), (CellPoint{1, 2, 3}));
}

}  // namespace
