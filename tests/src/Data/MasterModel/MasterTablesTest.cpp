/*
 * Feeds sample files and inline JSON through the shared master tables and checks what comes back:
 * text written out again, lookups, registry listings and the handling of bad input. The tables are
 * singletons, so rows loaded by one test stay until the next load or DeleteData; a test therefore
 * loads what it reads before it looks anything up. The registry tests need no rows and compare the
 * registry's several lists with each other. The last two tests touch no table and cover item kinds
 * and item keys alone.
 */
#include "tests/src/Data/MasterModel/SampleMasterData.h"

#include "src/Data/Item/ItemKey.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "src/Data/MasterModel/Item/ItemInformations.h"
#include "src/Data/MasterModel/NgWord/NgWordChanges.h"
#include "src/Data/MasterModel/Player/LimitSettings.h"
#include "src/Data/MasterModel/Player/PlayerLevelSettings.h"
#include "src/Data/MasterModel/Player/PlayerStaminaRecoverySettings.h"
#include "src/Data/MasterModel/Store/StoreItems.h"
#include "src/Data/MasterModel/Unlock/UnlockSettings.h"

#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace MasterTablesATests {
namespace {

using namespace Quarn::Domain::MasterModel;
using App::MasterTableRegistry;

// Serves both the round trip and the registry tests, so a name added here needs a sample file as
// well as a registry entry. The last name is registered but stays out of the loader's list.
const std::vector<std::string> kOwnTables = {
    "LimitSettings", "PlayerLevelSettings", "PlayerStaminaRecoverySettings", "ItemInformations", "NgWordChanges",
    "StoreItems",    "UnlockSettings",      "ShopPrizeItemCostSettings",
};

// Each sample file reads into its table and the table writes the very same text
// back: the files have the form of the local files, every field in declaration
// order, and no member the rows lack.
TEST(SampleMasterData, EveryTableReadsItsFileAndWritesItBack) {
    for (const std::string& name : kOwnTables) {
        App::IMasterTable* table = MasterTableRegistry::Find(name);
        // A null table would be dereferenced two lines down, so the whole test stops here and the
        // names after it go unchecked.
        ASSERT_NE(table, nullptr) << name;
        const std::string text = ReadSample(name);
        ASSERT_TRUE(table->LoadLocalData(text)) << name;
        EXPECT_EQ(table->GetListJson(), text) << name;
    }
}

TEST(SampleMasterData, LimitsCoverEveryNamedLimit) {
    LoadSample(LimitSettings::GetInstance());
    for (std::string_view name : {LimitSettings::USER_LEVEL_MAX,
                                  LimitSettings::USER_RECOVERY_STAMINA_MAX,
                                  LimitSettings::USER_DIAMOND_MAX,
                                  LimitSettings::USER_COIN_MAX,
                                  LimitSettings::USER_PRIZE_ITEM_MAX,
                                  LimitSettings::USER_GACHA_TICKET_MAX,
                                  LimitSettings::USER_SURVIVAL_MEDAL_MAX,
                                  LimitSettings::USER_PROFILE_NAME_MAX,
                                  LimitSettings::USER_TEAM_NAME_MAX,
                                  LimitSettings::USER_PROFILE_COMMENT_MAX,
                                  LimitSettings::USER_UNIT_RANK_MAX,
                                  LimitSettings::USER_UNIT_RARITY_MAX,
                                  LimitSettings::USER_EQUIPMENT_PIECE_MAX,
                                  LimitSettings::USER_UNIT_PIECE_MAX,
                                  LimitSettings::USER_EVENT_POINT_MAX,
                                  LimitSettings::USER_EVENT_BOSS_TICKET_MAX,
                                  LimitSettings::BOSS_SKIP_ACCEPT_COUNT,
                                  LimitSettings::MAX_FRIEND_COUNT,
                                  LimitSettings::MAX_FRIEND_REQUEST_TO_ME_COUNT,
                                  LimitSettings::MAX_FRIEND_REQUEST_COUNT}) {
        // Presence is asked with Check because Get answers 0 for an absent name, which would look
        // like a limit of zero.
        EXPECT_TRUE(LimitSettings::Check(name)) << name;
    }
    // The level cap and the level curve agree.
    LoadSample(PlayerLevelSettings::GetInstance());
    // Length is 30 for the sample curve, so the level limit in the other sample file must be 30
    // too; extending one file means changing both.
    EXPECT_EQ(LimitSettings::Get(LimitSettings::USER_LEVEL_MAX), PlayerLevelSettings::Length());
}

TEST(MasterTableRegistry, ListsEveryTableOnceUnderItsName) {
    std::set<std::string> names;
    for (const auto& entry : MasterTableRegistry::Entries()) {
        const std::string name = entry.Instance().GetTableName();
        // insert gives false in second when the name is already in the set, which is how a double
        // entry shows.
        EXPECT_TRUE(names.insert(name).second) << name << " is listed twice";
        const auto& loadList = MasterTableRegistry::LoadListNames();
        const bool inLoadList = std::find(loadList.begin(), loadList.end(), name) != loadList.end();
        // The entry's flag and the list of names hold the same fact separately; a table moved in
        // or out of the load list must change in both.
        EXPECT_EQ(entry.InLoadList, inLoadList) << name;
        // Addresses are compared, so Find has to return the very instance of the entry, not merely
        // a table with an equal name.
        EXPECT_EQ(MasterTableRegistry::Find(name), &entry.Instance()) << name;
    }
    for (const std::string& name : kOwnTables) {
        EXPECT_EQ(names.count(name), 1u) << name;
    }
    // The lookup respects case: "LimitSettings" is found above, its lower-case form is not.
    EXPECT_EQ(MasterTableRegistry::Find("limitsettings"), nullptr);
}

TEST(MasterTableRegistry, TheLoaderListKeepsTheLoadOrderAndLeavesOutTheShopCosts) {
    const auto tables = MasterTableRegistry::GetMasterTableList();
    std::vector<std::string> names;
    for (const auto* table : tables) {
        names.push_back(table->GetTableName());
    }
    // The expected order is the load list with the names recorded as missing taken out, so a gap
    // in the list does not shift the order of the others.
    std::vector<std::string> expected;
    for (std::string_view name : MasterTableRegistry::LoadListNames()) {
        const auto& missing = MasterTableRegistry::MissingLoadListNames();
        if (std::find(missing.begin(), missing.end(), name) == missing.end()) {
            expected.emplace_back(name);
        }
    }
    // Vector equality covers the order as well as the members; two tables swapped in the list fail
    // here.
    EXPECT_EQ(names, expected);
    EXPECT_THAT(names, ::testing::Not(::testing::Contains("ShopPrizeItemCostSettings")));
    EXPECT_EQ(names.front(), "LimitSettings");
    // This also catches a name recorded as missing that is not in the load list: it removes
    // nothing from the expected names, yet raises the sum by one.
    EXPECT_EQ(expected.size() + MasterTableRegistry::MissingLoadListNames().size(), MasterTableRegistry::LoadListCount);
}

TEST(PlayerLevelSettings, LevelLookupsAndExperienceWithinALevel) {
    LoadSample(PlayerLevelSettings::GetInstance());
    const auto& levels = PlayerLevelSettings::GetInstance();
    ASSERT_EQ(PlayerLevelSettings::Length(), 30);
    ASSERT_NE(PlayerLevelSettings::GetData(3), nullptr);
    EXPECT_EQ(PlayerLevelSettings::GetData(3)->StaminaMax, 23);
    EXPECT_EQ(PlayerLevelSettings::GetData(31), nullptr);

    // Exp of levels 1, 2, 3: 0, 100, 240.
    struct Case {
        // Exp is the step from the level before, so a level starts at the sum of the steps up to
        // it: level 3 starts at 0 + 100 + 240 = 340. A total of 340 gives 0 there, and 300 gives
        // -40, because a total below the level's start is not clamped.
        std::int32_t level;
        std::int64_t total;
        std::int64_t current;
    };
    for (const Case& c : {Case{1, 50, 50}, Case{2, 100, 0}, Case{2, 150, 50}, Case{3, 340, 0}, Case{3, 300, -40}}) {
        EXPECT_EQ(levels.GetCurrentExp(c.level, c.total), c.current) << c.level << "/" << c.total;
    }
    // The need of a level is the Exp of the row after it: level 1 gives the 100 of level 2, level
    // 2 the 240 of level 3.
    EXPECT_EQ(levels.GetNeedExpForNextLevel(1), 100);
    EXPECT_EQ(levels.GetNeedExpForNextLevel(2), 240);
    EXPECT_EQ(levels.GetNeedExpForNextLevel(30), 0);
    // Adding one to the largest level would overflow, so this input must give 0 as the last level
    // does, without computing a next level.
    EXPECT_EQ(levels.GetNeedExpForNextLevel(std::numeric_limits<std::int32_t>::max()), 0);
}

TEST(LimitSettings, AMissingNameGivesZeroAndValuesKeepTheirSign) {
    // The two literals join into one array. The coin limit does not fit in 32 bits, and the last
    // row has no Description, which is allowed.
    ASSERT_TRUE(LimitSettings::GetInstance().LoadLocalData(
        R"([{"Name":"user_coin_max","Description":"","LimitValue":5000000000},)"
        R"({"Name":"debt","Description":"","LimitValue":-5},{"Name":"user_coin_max","LimitValue":1}])"));
    EXPECT_EQ(LimitSettings::Get("user_coin_max"), 5'000'000'000); // the first of two rows wins
    EXPECT_EQ(LimitSettings::Get("debt"), -5);
    EXPECT_EQ(LimitSettings::Get("USER_COIN_MAX"), 0);
    EXPECT_FALSE(LimitSettings::Check("USER_COIN_MAX"));
    // A load replaces the earlier rows, so a level limit left by another test's sample cannot
    // answer here.
    EXPECT_EQ(LimitSettings::Get("user_level_max"), 0);
    EXPECT_FALSE(LimitSettings::Check("user_level_max"));
}

TEST(StoreItems, OnlyThisClientsStoreIsOffered) {
    auto& store = StoreItems::GetInstance();
    LoadSample(store);
    EXPECT_EQ(store.GetProductIds(), (std::vector<std::string>{"jp.quarn.diamond.100", "jp.quarn.diamond.550",
                                                               "jp.quarn.diamond.1200", "jp.quarn.diamond.6500"}));

    // A row of another store that comes first with the same product id is passed
    // over.
    ASSERT_TRUE(store.LoadLocalData(R"([{"StoreItemId":7,"StoreType":1,"ProductId":"p","Price":100},)"
                                    R"({"StoreItemId":8,"StoreType":2,"ProductId":"p","Price":120},)"
                                    R"({"StoreItemId":9,"StoreType":2,"ProductId":"P","Price":130}])"));
    // Rows of StoreType 2 are the ones offered: "p" passes over item 7 of type 1 and finds item 8.
    // Product ids respect case, so "P" is a product of its own, item 9.
    ASSERT_NE(store.GetData("p"), nullptr);
    EXPECT_EQ(store.GetData("p")->StoreItemId, 8);
    EXPECT_EQ(store.GetData("P")->Price, 130);
    EXPECT_EQ(store.GetData("q"), nullptr);
    EXPECT_EQ(store.GetProductIds(), (std::vector<std::string>{"p", "P"}));
    // The key is (StoreType, StoreItemId).
    EXPECT_EQ(store.GetData(StoreItemsData::Key(1, 7))->ProductId, "p");
    // The order of the key's parts counts. Lookup by key does not filter by store, since the row
    // found just above belongs to type 1.
    EXPECT_EQ(store.GetData(StoreItemsData::Key(7, 1)), nullptr);
}

TEST(MasterRows, MissingMembersKeepTheirDefaultsUnknownOnesAreIgnoredAndABadTextChangesNothing) {
    TestSupport::LogCapture log;
    auto& store = StoreItems::GetInstance();
    // The members stand out of declaration order, Colour is unknown, and Price and FreeDiamond are
    // absent, so they read as 0.
    ASSERT_TRUE(store.LoadLocalData(R"([{"StoreType":2,"ProductId":"a","Colour":"red","StoreItemId":3}])"));
    ASSERT_EQ(store.GetList().size(), 1u);
    EXPECT_EQ(store.GetList()[0].StoreItemId, 3);
    EXPECT_EQ(store.GetList()[0].Price, 0);
    EXPECT_EQ(store.GetList()[0].FreeDiamond, 0);

    // The three texts are an array cut off in the middle, a string where a number belongs, and a
    // lone object in place of the array.
    for (const char* bad : {R"([{"StoreType":2,"ProductId":)", R"([{"StoreType":"2"}])", R"({"StoreType":2})"}) {
        // Without clearing, the error logged for the first text would satisfy the check for the
        // later ones.
        log.Clear();
        EXPECT_FALSE(store.LoadLocalData(bad)) << bad;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "StoreItems")) << bad;
        ASSERT_EQ(store.GetList().size(), 1u) << bad;
    }
    // With the rows deleted there is nothing for a failed load to keep, so the list must still be
    // empty afterwards.
    store.DeleteData();
    EXPECT_FALSE(store.LoadLocalData("not json"));
    EXPECT_TRUE(store.GetList().empty());
}

TEST(ItemInformations, LookedUpByKindAndId) {
    auto& items = ItemInformations::GetInstance();
    LoadSample(items);
    using Key = ItemInformationsData::Key;
    ASSERT_NE(items.GetData(Key(ItemType::Diamond, 2)), nullptr);
    EXPECT_EQ(items.GetData(Key(ItemType::Diamond, 2))->Name, "有償ダイヤ");
    EXPECT_EQ(items.GetData(Key(ItemType::UnitPiece, 0))->Name, "{0}のピース");
    EXPECT_EQ(items.GetData(Key(ItemType::Diamond, 3)), nullptr);
    // Id 0 exists under UnitPiece but not under Unit, so the kind takes part in the lookup.
    EXPECT_EQ(items.GetData(Key(ItemType::Unit, 0)), nullptr);
}

TEST(UnlockSettings, RowsById) {
    LoadSample(UnlockSettings::GetInstance());
    ASSERT_NE(UnlockSettings::Get(2), nullptr);
    EXPECT_EQ(UnlockSettings::Get(2)->ChapterId, 2);
    EXPECT_EQ(UnlockSettings::Get(2)->StageId, 3);
    EXPECT_EQ(UnlockSettings::Get(3), nullptr);
}

TEST(ItemKinds, MembersNamesAndValuesOutsideTheEnumeration) {
    struct Case {
        std::int32_t value;
        bool defined;
        std::string text;
    };
    // The false cases include 0 and 14, just outside the members 1 and 13. A value without a
    // member is written as its number, so -1 becomes "-1".
    for (const Case& c : {Case{1, true, "Diamond"}, Case{9, true, "GachaTicket"}, Case{13, true, "SurvivalMedal"},
                          Case{0, false, "0"}, Case{14, false, "14"}, Case{-1, false, "-1"}}) {
        const auto type = static_cast<ItemType>(c.value);
        EXPECT_EQ(IsDefined(type), c.defined) << c.value;
        EXPECT_EQ(ToString(type), c.text) << c.value;
    }
}

TEST(ItemKinds, KeysAreEqualByKindAndId) {
    using Quarn::Domain::Item::ItemKey;
    const ItemKey piece(ItemType::UnitPiece, 1001);
    EXPECT_EQ(piece.Type(), ItemType::UnitPiece);
    EXPECT_EQ(piece.Id(), 1001);
    EXPECT_EQ(piece, ItemKey(ItemType::UnitPiece, 1001));
    EXPECT_FALSE(piece == ItemKey(ItemType::Unit, 1001));
    EXPECT_FALSE(piece == ItemKey(ItemType::UnitPiece, 1002));
    // The cast selects construction from the interface instead of the plain copy; both kind and id
    // must survive it.
    EXPECT_EQ(ItemKey(static_cast<const Quarn::Domain::Item::IItemKey&>(piece)), piece);
}

} // namespace
} // namespace MasterTablesATests
