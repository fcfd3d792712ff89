// The host's view command on the shipped assets.
#include <gtest/gtest.h>

#include <string>

#include "driver/HostRun.h"

namespace {
// The asset folder is fixed when the test is built, through the TEST_ASSET_ROOT macro.
const std::string assets = TEST_ASSET_ROOT;

TEST(HostView, ShowsALevelsViewAndRefusesBadArguments) {
    const HostRun view = run_host(assets, "view 2 --size 1080x1920 --tree");
    EXPECT_EQ(view.status, 0) << view.err;
    // The output for 1080 x 1920 centres the board root at x = 1080 / 2 = 540; at scale 2.25 the
    // width spans 1080 / 2.25 = 480 units.
    EXPECT_NE(view.out.find("level 2: screen/lv_002, 7 x 6, screen 1080 x 1920"), std::string::npos) << view.out;
    EXPECT_NE(view.out.find("board root at 540,906, scale 2.25, 1080 high on screen"), std::string::npos);
    EXPECT_NE(view.out.find("developer file map_postion:\nmap_cell_width = 65.7143\n"), std::string::npos);
    EXPECT_NE(view.out.find("node tree:\n"), std::string::npos);
    EXPECT_EQ(view.err, "");

    // Status 1 answers a well-formed request for level 99; status 2 answers a zero width, a size
    // without a height and a missing level number.
    EXPECT_EQ(run_host(assets, "view 99").status, 1);
    EXPECT_EQ(run_host(assets, "view 1 --size 0x5").status, 2);
    EXPECT_EQ(run_host(assets, "view 1 --size 480").status, 2);
    EXPECT_EQ(run_host(assets, "view").status, 2);
}
}  // namespace
