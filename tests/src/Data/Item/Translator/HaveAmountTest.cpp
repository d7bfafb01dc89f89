// How many of an item the player holds, read from the user tables at each call.

#include "tests/src/Data/Unit/SampleWorld.h"

#include "src/Data/Item/Translator/ItemModelTranslator.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <vector>

namespace {

using Quarn::Domain::MasterModel::ItemType;
using Quarn::Item::Translator::ItemModelTranslator;
namespace User = Quarn::Domain::User;
namespace Wire = Quarn::Api::Response::User;

// Writes known amounts into the user tables before each test. The tables are shared instances that
// outlive a fixture object, so what one test changes has to be overwritten for the next.
class HaveAmountTest : public SampleWorld::SampleWorldTest {
protected:
    void SetUp() override {
        SampleWorldTest::SetUp();
        Wire::Wallet wallet;
        wallet.FreeDiamond = 300;
        wallet.PaidDiamond = 1200;
        wallet.PrizeItem = 45;
        wallet.Coin = 98765;
        User::Wallet::Instance()->SetWalletData(wallet);
        Wire::SurvivalMedal medals;
        medals.Amount = 77;
        User::SurvivalMedal::Instance()->Reflection(medals);
        // Level 3 with 500 experience: the completed levels took 0 + 100 + 240.
        SampleWorld::SetPlayer(3, 500, 17);
        // Piece 8 has a row with amount 0 and piece 9 has no row at all; both must count as 0.
        User::EquipmentPieceList::Instance()->Refresh(std::any(std::vector<Wire::EquipmentPiece>{{7, 4}, {8, 0}}));
        User::UnitPieceList::Instance()->Refresh(std::any(std::vector<Wire::UnitPiece>{{1001, 150}}));
        // One row holds both amounts of event 3, 1200 points and 2 boss tickets, so EventPoint and
        // BossTicket differ only in the field they read.
        User::EventItemList::Instance()->Refresh(std::any(std::vector<Wire::EventItem>{{3, 1200, 2}}));
        SampleWorld::SetOwnedUnits({SampleWorld::OwnedUnit("u-1", 1001, 10, 1, 1)});
    }

    TestSupport::LogCapture log;
};

// Covers computed amounts as well as plain reads: Diamond 0 adds free and paid, and PlayerExp
// counts only the part earned since the current level began.
TEST_F(HaveAmountTest, EachKindReadsItsOwnTable) {
    struct Case {
        ItemType type;
        int id;
        std::uint64_t amount;
    };
    const Case cases[] = {
        {ItemType::Diamond, 0, 1500}, // paid 1200 + free 300
        {ItemType::Diamond, 1, 300},      {ItemType::Diamond, 2, 1200},     {ItemType::Coin, 0, 98765},
        {ItemType::PrizeItem, 0, 45},     {ItemType::SurvivalMedal, 0, 77}, {ItemType::Stamina, 0, 17},
        {ItemType::PlayerExp, 0, 160},                                 // 500 − (0 + 100 + 240)
        {ItemType::Equipment, 7, 4},      {ItemType::Equipment, 8, 0}, // a row of none
        {ItemType::Equipment, 9, 0},                                   // never owned: no row
        {ItemType::UnitPiece, 1001, 150}, {ItemType::UnitPiece, 1002, 0},   {ItemType::EventPoint, 3, 1200},
        {ItemType::BossTicket, 3, 2},     {ItemType::EventPoint, 4, 0},     {ItemType::BossTicket, 4, 0},
        {ItemType::Unit, 1001, 1}, // owned: 1, never a count
        {ItemType::Unit, 1002, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Quarn::Domain::MasterModel::ToString(c.type) + " " + std::to_string(c.id));
        EXPECT_EQ(ItemModelTranslator::GetHaveAmount(c.type, c.id), c.amount);
    }
    // A missing row is an ordinary 0 and logs no error.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

// Here the 0 comes with exactly one error, which sets it apart from the 0 of an item not owned.
// Diamond knows the ids 0, 1 and 2 only, so 3 and -1 are rejected.
TEST_F(HaveAmountTest, WhatThePlayerCannotHoldIsLoggedAndCountsNothing) {
    struct Case {
        ItemType type;
        int id;
        const char* logged;
    };
    const Case cases[] = {
        {ItemType::Diamond, 3, "ItemId = 3 のDiamondは存在しません"},
        {ItemType::Diamond, -1, "ItemId = -1 のDiamondは存在しません"},
        {ItemType::EquipmentBox, 1, "EquipmentBox は ユーザーが所持できません"},
        {ItemType::GachaTicket, 1, "不明なタイプを指定しています : GachaTicket"},
        {static_cast<ItemType>(0), 1, "不明なタイプを指定しています : 0"},
        {static_cast<ItemType>(14), 1, "不明なタイプを指定しています : 14"},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(ItemModelTranslator::GetHaveAmount(c.type, c.id), 0u) << c.logged;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.logged)) << c.logged;
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1u) << c.logged;
    }
}

// Amounts are returned unsigned, so a negative one has to become 0 before it is converted.
TEST_F(HaveAmountTest, AmountsFollowTheTablesAndNeverTurnNegativeIntoHuge) {
    // The experience total lies below what the level took (inconsistent data):
    // nothing held, rather than 2^64 − 40.
    SampleWorld::SetPlayer(3, 300, -2);
    // Reaching level 3 took 340, and 300 − 340 = −40 counts as 0. The stamina of -2 on the next
    // line is cut in the same way.
    EXPECT_EQ(ItemModelTranslator::GetHaveAmount(ItemType::PlayerExp, 0), 0u);
    EXPECT_EQ(ItemModelTranslator::GetHaveAmount(ItemType::Stamina, 0), 0u);
    User::EquipmentPieceList::Instance()->Update(std::any(std::vector<Wire::EquipmentPiece>{{7, -5}}));
    EXPECT_EQ(ItemModelTranslator::GetHaveAmount(ItemType::Equipment, 7), 0u);

    // A later answer's values are read at the next call.
    User::UnitPieceList::Instance()->Update(std::any(std::vector<Wire::UnitPiece>{{1001, 151}}));
    // Update carries the new total, not an amount to add: 151 takes the place of the 150 from
    // SetUp.
    EXPECT_EQ(ItemModelTranslator::GetHaveAmount(ItemType::UnitPiece, 1001), 151u);
    // With the list of owned units empty, unit 1001 goes from 1 to 0.
    SampleWorld::SetOwnedUnits({});
    EXPECT_EQ(ItemModelTranslator::GetHaveAmount(ItemType::Unit, 1001), 0u);
}

} // namespace
