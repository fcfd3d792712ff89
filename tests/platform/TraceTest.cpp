/*
 * Checks that the trace records entries only while switched on, stamps each from the shared clock,
 * and loses both its entries and its on state when the director resets.
 */
#include "platform/Trace.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Director.h"

using plat::Trace;

TEST(Trace, KeepsStampedEntriesOnlyWhileOnAndADirectorResetEndsIt) {
    plat::Director::instance().reset();
    EXPECT_FALSE(Trace::on());
    Trace::record("dropped");
    EXPECT_TRUE(Trace::entries().empty());

    Trace::set_on(true);
    plat::Clock::instance().set_micros(1'250'000);
    Trace::record("+0.200 do_down");
    plat::Clock::instance().set_micros(1'450'007);
    Trace::record("do_down()");
    ASSERT_EQ(Trace::entries().size(), 2u);
    EXPECT_EQ(Trace::entries()[0].micros, 1'250'000);
    // Microseconds print as seconds with six decimals, so 1'450'007 becomes 1.450007.
    EXPECT_EQ(Trace::text(), "1.250000 +0.200 do_down\n1.450007 do_down()\n");

    plat::Director::instance().reset();
    EXPECT_FALSE(Trace::on());
    EXPECT_TRUE(Trace::entries().empty());
}
