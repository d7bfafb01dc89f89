// The unit lists' filter and sort choices in a real preference store, across a
// restart, and what a list cell shows of a unit: its frame and sorted status.

#include "tests/src/Data/Item/BuiltInSprites.h"
#include "tests/src/Data/Unit/SampleWorld.h"

#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/Unit/CharaFilterSortHelper.h"
#include "src/Data/Unit/CharaModelHelper.h"
#include "src/Data/Unit/UnitData.h"

#include "engine/assets/Sprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace Quarn::Domain::Chara;
using Quarn::Application::SaveData::PlayerPrefsUtil;

// Runs each test on a preference file of its own, with the static PlayerPrefs bound to a store
// that the fixture owns. Restart drops the store and opens the same file again, so what is read
// afterwards must have come from disk.
class FilterSortTest : public ::testing::Test {
protected:
    FilterSortTest() {
        static int s_Count = 0;
        // The process id keeps test processes running at the same time apart, and the counter
        // separates the tests within one process.
        m_File = std::filesystem::temp_directory_path() /
                 ("quarn-unitdata-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++s_Count)) / "prefs.db";
        // Process ids are reused, so a directory left by an earlier run could bear the same name.
        // Removing it ensures that the store starts without keys.
        std::filesystem::remove_all(m_File.parent_path());
        Open();
    }
    ~FilterSortTest() override {
        // The store is closed before its directory is deleted, so the file is no longer in use by
        // then.
        Close();
        std::filesystem::remove_all(m_File.parent_path());
    }

    void Open() {
        m_Store = std::make_unique<Engine::PreferenceStore>(m_File.string());
        // Only a raw pointer is handed over; ownership stays with m_Store.
        Engine::PlayerPrefs::Bind(m_Store.get());
    }
    void Close() {
        // Unbinding comes first, so PlayerPrefs never points to a store that has been destroyed.
        Engine::PlayerPrefs::Bind(nullptr);
        m_Store.reset();
    }
    // The client quits and starts again on the same device.
    void Restart() {
        Close();
        Open();
    }

    TestSupport::LogCapture log;

private:
    std::filesystem::path m_File;
    std::unique_ptr<Engine::PreferenceStore> m_Store;
};

// Nothing has been saved yet, so each value here is a default: every filter on, sorted by level,
// in descending order.
TEST_F(FilterSortTest, AFreshInstallShowsEveryUnitByLevelDescending) {
    EXPECT_EQ(CharaFilterSortHelper::GetNowSoldierFilter(), (std::map<SoldierType, bool>{{SoldierType::将軍, true},
                                                                                         {SoldierType::将, true},
                                                                                         {SoldierType::兵, true},
                                                                                         {SoldierType::軍師, true},
                                                                                         {SoldierType::特殊, true}}));
    EXPECT_EQ(CharaFilterSortHelper::GetNowAttackTypeFilter(),
              (std::map<AttackType, bool>{{AttackType::Short, true}, {AttackType::Long, true}}));
    EXPECT_EQ(CharaFilterSortHelper::GetNowSortType(), SortType::レベル);
    EXPECT_EQ(CharaFilterSortHelper::GetNowOrderType(), OrderType::OrderByDescending);
}

TEST_F(FilterSortTest, ChoicesSurviveARestart) {
    // The maps are deliberately partial. Types left out get no key and keep reading as the
    // default, true, which the missing SOLDIER_TYPE_1 key confirms further down.
    CharaFilterSortHelper::SaveSoldierFilter({{SoldierType::将, false}, {SoldierType::特殊, false}});
    CharaFilterSortHelper::SaveAttackTypeFilter({{AttackType::Long, false}});
    CharaFilterSortHelper::SaveSortType(SortType::出撃pt);
    CharaFilterSortHelper::SaveOrderType(OrderType::OrderByAscending);
    Restart();

    EXPECT_EQ(CharaFilterSortHelper::GetNowSoldierFilter(), (std::map<SoldierType, bool>{{SoldierType::将軍, true},
                                                                                         {SoldierType::将, false},
                                                                                         {SoldierType::兵, true},
                                                                                         {SoldierType::軍師, true},
                                                                                         {SoldierType::特殊, false}}));
    EXPECT_EQ(CharaFilterSortHelper::GetNowAttackTypeFilter(),
              (std::map<AttackType, bool>{{AttackType::Short, true}, {AttackType::Long, false}}));
    EXPECT_EQ(CharaFilterSortHelper::GetNowSortType(), SortType::出撃pt);
    EXPECT_EQ(CharaFilterSortHelper::GetNowOrderType(), OrderType::OrderByAscending);
    // Stored under the keys with the members' numbers, booleans as 1 and 0.
    EXPECT_EQ(PlayerPrefsUtil::GetInt("SOLDIER_TYPE_2", -1), 0);
    // Read with -1 as the fallback, so a missing key can't pass for a stored 0.
    EXPECT_EQ(PlayerPrefsUtil::GetInt("ATTACK_TYPE_2", -1), 0);
    EXPECT_EQ(PlayerPrefsUtil::GetInt("SORT_TYPE", -1), 8);
    EXPECT_EQ(PlayerPrefsUtil::GetInt("ORDER_TYPE", -1), 0);
    EXPECT_FALSE(PlayerPrefsUtil::HasKey("SOLDIER_TYPE_1"));

    // A later save changes only what its map holds.
    CharaFilterSortHelper::SaveSoldierFilter({{SoldierType::将, true}});
    Restart();
    EXPECT_TRUE(CharaFilterSortHelper::GetNowSoldierFilter().at(SoldierType::将));
    EXPECT_FALSE(CharaFilterSortHelper::GetNowSoldierFilter().at(SoldierType::特殊));
}

TEST_F(FilterSortTest, OnlyAStoredOneReadsAsShown) {
    struct Case {
        int stored;
        bool shown;
    };
    // 5 and -1 are not zero and still read as hidden, so the stored number is compared with 1 and
    // not just tested for being set.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{5, false}, Case{-1, false}}) {
        PlayerPrefsUtil::SetInt("SOLDIER_TYPE_3", c.stored);
        PlayerPrefsUtil::SetInt("ATTACK_TYPE_1", c.stored);
        EXPECT_EQ(CharaFilterSortHelper::GetNowSoldierFilter().at(SoldierType::兵), c.shown) << c.stored;
        EXPECT_EQ(CharaFilterSortHelper::GetNowAttackTypeFilter().at(AttackType::Short), c.shown) << c.stored;
    }
    // A value of another type under the key reads as absent: the default.
    PlayerPrefsUtil::SetString("SOLDIER_TYPE_3", "1");
    EXPECT_TRUE(CharaFilterSortHelper::GetNowSoldierFilter().at(SoldierType::兵));
}

class CharaModelHelperTest : public SampleWorld::SampleWorldTest {
protected:
    void SetUp() override {
        // The base class prepares the sample tables first; the extra row is then added to them.
        SampleWorldTest::SetUp();
        // Unit 1001 at rarity 9: 1000 HP, attack 250.5, walk speed 1.2, cost 7, no growth.
        SampleWorld::AddRows<Quarn::Domain::MasterModel::UnitRarityStatuses>(
            R"([{"UnitId":1001,"Rarity":9,"Cost":7,"WalkSpeed":1.2,"MaxHp":1000,"Attack":250.5,"Critical":650}])");
    }

    // Level 12 at rarity 9, the row added in SetUp. That row has no growth, so the level doesn't
    // change the HP or attack expected below, and only the rank varies between tests.
    std::unique_ptr<UnitData> Unit(int rank) {
        return std::make_unique<UnitData>(Quarn::Domain::MasterModel::Units::Get(1001), 12, 100, 9, rank, false);
    }

    TestSupport::LogCapture log;
};

TEST_F(CharaModelHelperTest, StatusLabelsAndValuesFollowTheSort) {
    const auto unit = Unit(0); // rank 0: no completed rank, nothing equipped
    struct Case {
        SortType sort;
        const char* label;
        const char* value;
    };
    // Rarity and name order have no label or value of their own and show the level instead.
    // Numbers appear without needless decimals: 1000 HP reads "1000", while the strength of 250.5
    // + 1000 + 12 reads "1262.5".
    const Case cases[] = {
        {SortType::レベル, "レベル", "12"},    {SortType::戦力, "戦力", "1262.5"},     // (250.5 + 1000) + 1.2 × 10
        {SortType::覚醒, "覚醒", "0"},         {SortType::レアリティ, "レベル", "12"}, // the level, not the rarity
        {SortType::攻撃力, "攻撃力", "250.5"}, {SortType::HP, "HP", "1000"},           {SortType::脚力, "脚力", "1.2"},
        {SortType::五十音順, "レベル", "12"},  {SortType::出撃pt, "出撃pt", "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharaModelHelper::GetStatusName(c.sort), c.label) << c.label;
        EXPECT_EQ(CharaModelHelper::GetStatusValue(*unit, c.sort), c.value) << c.label;
    }
    // Checked before the unknown sort type below, which logs an error on purpose.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);

    // A number outside the enum still gives usable text: the number itself as the label and the
    // level as the value, along with the logged error.
    const auto unknown = static_cast<SortType>(99);
    EXPECT_EQ(CharaModelHelper::GetStatusName(unknown), "99");
    EXPECT_EQ(CharaModelHelper::GetStatusValue(*unit, unknown), "12");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Don`t Supported SortType : 99"));
}

TEST_F(CharaModelHelperTest, FramesFollowTheRankAndRankZeroHasNone) {
    TestSprites::BuiltInSprites sprites;
    // Just three frames are registered, enough for the ranks asked for here: 1 takes frame 01, 5
    // takes 03 and 12 takes 05. The frame number is therefore not the rank itself.
    sprites.Sheet("Sprites/01_permanent/chara/chara_icon_parts/chara_icon_parts",
                  {"rank_frame_01", "rank_frame_03", "rank_frame_05"});
    sprites.Sheet("Sprites/01_permanent/battle/chara_icon/chara_sample/chara_sample", {"battle_sample_chara_1"});

    // Turns a missing sprite into an empty name, so a failed lookup shows up as a text mismatch
    // and not as a null dereference.
    const auto name = [](const std::shared_ptr<Engine::Sprite>& sprite) { return sprite ? sprite->name() : ""; };
    // The temporary unit lives until the end of the whole statement, so the raw pointer stays
    // valid during the call.
    EXPECT_EQ(name(CharaModelHelper::GetFrameSprite(Unit(5).get())), "rank_frame_03");
    EXPECT_EQ(name(CharaModelHelper::GetFrameSprite(Unit(1).get())), "rank_frame_01");
    EXPECT_EQ(name(CharaModelHelper::GetFrameSprite(Quarn::Domain::ValueObject::Rank(12))), "rank_frame_05");
    EXPECT_FALSE(CharaModelHelper::GetFrameSprite(Unit(0).get()));
    // GetFrameSprite also accepts a Rank, and the cast selects the overload that takes a unit
    // pointer.
    EXPECT_FALSE(CharaModelHelper::GetFrameSprite(static_cast<const IUnitData*>(nullptr)));
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u); // rank 0 asks for no sprite at all

    EXPECT_EQ(name(CharaModelHelper::GetCharaSprite(Unit(1).get())), "battle_sample_chara_1");
    // A default-built unit has no master row behind it, and like a null pointer it gives no
    // sprite.
    const UnitData empty;
    EXPECT_FALSE(CharaModelHelper::GetCharaSprite(&empty));
    EXPECT_FALSE(CharaModelHelper::GetCharaSprite(nullptr));
}

} // namespace
