/*
 * Drives of_set_test_data, which the tests treat as one opening of the map: it can unlock the
 * whole map, on a configuration switch or a Java answer, and it can pay a coin gift. The fixture
 * loads a level set with closed levels; the tests on it then write configuration or saved records,
 * make the call and look at levels, coins, toasts, log and saved files. State carries over between
 * calls, so tests with several cases reload the model, wipe the saved files or compare with values
 * taken just before. The last test uses no fixture and checks the real gift asset.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LevelStartFixture.h"

namespace {

class MapSwitchesTest : public LevelStartTest {
protected:
    MapSwitchesTest() {
        // Only the first level and the first group start open, so an unlock shows on the others.
        // The set has to be written before of_init_model loads it.
        write_set({"true,screen/a", "false,screen/b", "false,screen/c"}, "001",
                  "[group]\r\ntrue,1,1\r\nfalse,2,3\r\n[group]\r\n");
        manager.of_init_model("001");
    }
    // Writes the configuration only. How often the gift was paid is kept in a separate record,
    // coin_reward_record, which a test sets itself when it needs one.
    void gift(const std::string& award, const std::string& times) {
        assets.write(CandyManager::coin_reward_asset,
                     "[award_count]" + award + "[award_count]\r\n[time_count]" + times + "[time_count]\r\n");
    }
    // Collects the toasts of the whole test so far, repeats included, so checking a single call
    // means comparing the size before and after it.
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const auto& call : calls_of("of_toast")) out.push_back(std::get<std::string>(call.args[0]));
        return out;
    }
    std::int64_t coins() const { return manager.magic->pub_money1; }
};

TEST_F(MapSwitchesTest, UnlockByConfigurationOpensEverythingUnsaved) {
    assets.write(CandyManager::config_asset, "[unlock_all]true[unlock_all]\r\n[high_level]120[high_level]\r\n");
    // An unlock sets the coins instead of adding to them: starting from 5, adding would give
    // 10005.
    manager.magic->pub_money1 = 5;
    manager.of_set_test_data();
    for (const CandyStagePoint& p : manager.stage->stages) EXPECT_TRUE(p.ib_opened);
    EXPECT_TRUE(manager.stage->groups[1].ib_opened);
    EXPECT_EQ(manager.magic->pub_life, 3);
    EXPECT_EQ(coins(), 10000);
    EXPECT_EQ(manager.str_high_level, "120");
    // Nothing saved: neither the level list nor the economy.
    EXPECT_TRUE(dir.entries().empty());
    // Again at the next opening of the map, after coins were spent.
    manager.magic->pub_money1 = 40;
    manager.of_set_test_data();
    EXPECT_EQ(coins(), 10000);
}

TEST_F(MapSwitchesTest, UnlockByTheJavaSide) {
    // Only an answer of exactly 1 unlocks. The case without the Java method has to come first,
    // because a definition made in the loop stays for the later cases.
    const struct {
        bool defined;
        std::int64_t answer;
        bool unlocked;
    } cases[] = {{false, 0, false}, {true, 0, false}, {true, 2, false}, {true, 1, true}};
    assets.write(CandyManager::config_asset, "[unlock_all]false[unlock_all]\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer));
        // The unlock lives in memory only, so loading the model again brings back the closed
        // levels.
        manager.of_init_model("001");
        // 5 differs from the 3 lives an unlock sets, so an untouched value can be told from a
        // changed one.
        manager.magic->pub_life = 5;
        if (c.defined) java.define("of_game_unlock_all", "()J", plat::JavaValue(c.answer));
        manager.of_set_test_data();
        EXPECT_EQ(manager.stage->stages[2].ib_opened, c.unlocked);
        EXPECT_EQ(manager.magic->pub_life, c.unlocked ? 3 : 5);
    }
    // "True" is not "true".
    java.undefine("of_game_unlock_all", "()J");
    assets.write(CandyManager::config_asset, "[unlock_all]True[unlock_all]\r\n");
    // The last case above left the levels open; without this reload the check below would see that
    // old unlock.
    manager.of_init_model("001");
    manager.of_set_test_data();
    EXPECT_FALSE(manager.stage->stages[2].ib_opened);
}

TEST_F(MapSwitchesTest, TheCoinGiftPaysItsTimesThenNever) {
    gift("100", "2");
    const std::int64_t start = coins();
    // Openings 1 and 2 pay 100 each and bring the counter to 2. Openings 3 and 4 find the limit
    // reached and pay nothing, hence start + 200.
    for (int opening = 1; opening <= 4; ++opening) manager.of_set_test_data();
    EXPECT_EQ(coins(), start + 200);
    EXPECT_EQ(dir.read(CandyManager::coin_reward_record), "2");
    const std::vector<std::string> expected(2, "Congratulations!  You got 100 gold coins!");
    EXPECT_EQ(toasts(), expected);
    // The economy was saved with the coins.
    EXPECT_NE(dir.read(CandyMagic::record).find("[pub_money1]" + std::to_string(start + 200) + "[pub_money1]"),
              std::string::npos);
}

TEST_F(MapSwitchesTest, TheCoinGiftsConfigurationAndCounter) {
    // A null counter means that no such record is written, and a null stored that the record must
    // read as empty afterwards. Zero, missing and non-numeric awards are refused silently,
    // negative and too large ones with a log line: 1000000 is still paid, 1000001 is not.
    const struct {
        const char* name;
        const char* award;
        const char* times;
        const char* counter;
        const char* old_counter;
        bool paid;
        const char* stored;
        bool logged;
    } cases[] = {
        {"first gift", "50", "3", nullptr, nullptr, true, "1", false},
        {"award 0", "0", "3", nullptr, nullptr, false, nullptr, false},
        {"no award", "", "3", nullptr, nullptr, false, nullptr, false},
        {"garbage award", "lots", "3", nullptr, nullptr, false, nullptr, false},
        {"negative award", "-100", "3", nullptr, nullptr, false, nullptr, true},
        {"huge award", "1000001", "3", nullptr, nullptr, false, nullptr, true},
        {"largest award", "1000000", "3", nullptr, nullptr, true, "1", false},
        {"beyond 64 bits", "99999999999999999999", "3", nullptr, nullptr, false, nullptr, true},
        {"times 0", "50", "0", nullptr, nullptr, false, nullptr, false},
        {"negative times", "50", "-2", nullptr, nullptr, false, nullptr, true},
        {"huge times", "50", "2000000", nullptr, nullptr, false, nullptr, true},
        {"counter below", "50", "3", "2", nullptr, true, "3", false},
        {"counter reached", "50", "3", "3", nullptr, false, "3", false},
        {"negative counter", "50", "3", "-7", nullptr, true, "1", false},
        {"garbage counter", "50", "3", "abc", nullptr, true, "1", false},
        {"huge counter", "50", "3", "99999999999999999999", nullptr, false, "99999999999999999999", false},
        {"only the older name", "50", "3", nullptr, "2", true, "3", false},
        {"the new name first", "50", "3", "1", "2", true, "2", false},
    };
    // With 3 times allowed, a counter of 2 pays and becomes 3, while 3 pays nothing. -7 and "abc"
    // count as 0, so they pay and store 1, but a number beyond 64 bits counts as reached and stays
    // as it was. The older record counts only when the new one is absent, and the result goes to
    // the new name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A counter left by the previous case would decide this one. Coins and toasts stay in
        // memory, so they are compared with values taken before the call.
        for (const std::string& name : dir.entries()) std::filesystem::remove(dir.path() + name);
        if (c.counter != nullptr) dir.write(CandyManager::coin_reward_record, c.counter);
        if (c.old_counter != nullptr) dir.write(CandyManager::coin_reward_old_record, c.old_counter);
        gift(c.award, c.times);
        log.clear();
        const std::int64_t before = coins();
        const std::size_t toasts_before = toasts().size();
        manager.of_set_test_data();
        EXPECT_EQ(coins() > before, c.paid);
        EXPECT_EQ(toasts().size() - toasts_before, c.paid ? 1u : 0u);
        EXPECT_EQ(dir.read(CandyManager::coin_reward_record), c.stored != nullptr ? c.stored : "");
        EXPECT_EQ(log.contains("no coin gift"), c.logged) << testing::PrintToString(log.lines());
    }
}

TEST_F(MapSwitchesTest, NoGiftWithoutItsConfigurationOrWhileTheCounterCannotBeRead) {
    manager.of_set_test_data();
    EXPECT_EQ(coins(), 1000);
    EXPECT_TRUE(toasts().empty());

    gift("100", "2");
    // A directory under the record's name exists but cannot be read as a file. That must not pass
    // for a missing counter, which would pay the gift as a first one.
    std::filesystem::create_directories(dir.path() + CandyManager::coin_reward_record);
    manager.of_set_test_data();
    EXPECT_EQ(coins(), 1000);
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(log.contains("could not be read; no coin gift"));
}

TEST(CoinRewardAsset, TheShippedConfigurationGivesAGift) {
    std::ifstream in(std::string(TEST_ASSET_ROOT) + CandyManager::coin_reward_asset, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GE(PF::read_long(PF::key(text, "award_count")), 1);
    EXPECT_GE(PF::read_long(PF::key(text, "time_count")), 1);
    EXPECT_LE(PF::read_long(PF::key(text, "award_count")), CandyManager::max_coin_reward);
}

}  // namespace
