/*
 * Drives the wallet and the owned-item tables by two routes: direct calls such as SetWalletData,
 * and JSON delta texts that ApplyDelta parses and passes to UserUpdateReflection, which reaches a
 * table by its registered name. The tables are shared instances, so their state outlives a test;
 * the fixtures bring it to a known start, and tests without a fixture load the rows they read. In
 * a delta, RefreshNames replaces a table's rows while UpdateNames merges into them. Refused
 * payloads are checked by both the captured error text and the values left behind.
 */
#include "src/Data/User/Wallet/Wallet.h"
#include "src/Data/User/Wallet/EquipmentPieceList.h"
#include "src/Data/User/Wallet/EventItemList.h"
#include "src/Data/User/Wallet/SurvivalMedal.h"
#include "src/Data/User/Wallet/UnitPieceList.h"

#include "src/Data/MasterModel/Player/LimitSettings.h"
#include "src/Data/UserUpdate/UserTableRegistry.h"
#include "src/Data/UserUpdate/UserUpdate.h"
#include "src/Data/UserUpdate/UserUpdateReflection.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace MasterTablesATests {
namespace {

namespace Wire = Quarn::Api::Response::User;
using namespace Quarn::Domain::User;
using Quarn::Domain::MasterModel::ItemType;
using Quarn::Domain::MasterModel::LimitSettings;
using Quarn::Domain::Usecase::UserUpdateReflection;

// Paid comes before free, and all four arguments have the same type, so swapped values still
// compile. Prize and coin default to 0 for the cases about diamonds alone.
Wire::Wallet WalletRecord(std::uint64_t paid, std::uint64_t free, std::uint64_t prize = 0, std::uint64_t coin = 0) {
    Wire::Wallet record;
    record.PaidDiamond = paid;
    record.FreeDiamond = free;
    record.PrizeItem = prize;
    record.Coin = coin;
    return record;
}

// Applies a delta text to the tables of the run, as a response does.
void ApplyDelta(const std::string& json) {
    const auto delta = Wire::UserUpdate::FromJson(json);
    // A failed ASSERT_TRUE returns from this helper only: the calling test is marked as failed but
    // runs on, with nothing from this text applied.
    ASSERT_TRUE(delta.has_value()) << json;
    UserUpdateReflection().Reflection(delta);
}

// The wallet with its caps at their start values and no amounts.
class WalletTest : public ::testing::Test {
protected:
    // Caps are static and the wallet is shared, so both are reset before the test, against
    // leftovers from earlier ones, and again in TearDown, for whatever runs next.
    void SetUp() override {
        RestoreCaps();
        LimitSettings::GetInstance().DeleteData();
    }
    void TearDown() override {
        RestoreCaps();
        LimitSettings::GetInstance().DeleteData();
    }
    // Clear zeroes the amounts but keeps the last record, which SetLimits applies again. A test
    // that calls SetLimits therefore has to set its own record first.
    static void RestoreCaps() {
        Wallet::DIAMOND_MAX = 9'999'999;
        Wallet::PRIZETOKEN_MAX = 99'999'999;
        Wallet::COIN_MAX = 99'999'999;
        Wallet::Instance()->Clear();
    }
    static Wallet& wallet() { return *Wallet::Instance(); }
};

TEST_F(WalletTest, PaidDiamondsComeFirstWhenBothPassTheCap) {
    struct Case {
        std::uint64_t paid, free, expectPaid, expectFree;
    };
    // Paid is clamped to the cap first and free gets only the room left: 9,999,999 - 9,000,000
    // leaves 999,999 of the 2,000,000 free, and 12,000,000 paid leaves none. In the last row the
    // plain sum overflows 64 bits, yet paid must still fill the cap exactly.
    for (const Case& c :
         {Case{9'000'000, 2'000'000, 9'000'000, 999'999}, Case{12'000'000, 5, 9'999'999, 0}, Case{100, 200, 100, 200},
          Case{0, 10'000'000, 0, 9'999'999},
          Case{std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::uint64_t>::max(), 9'999'999, 0}}) {
        wallet().SetWalletData(WalletRecord(c.paid, c.free));
        EXPECT_EQ(wallet().PaidDiamond().Value(), c.expectPaid) << c.paid << "+" << c.free;
        EXPECT_EQ(wallet().FreeDiamond().Value(), c.expectFree) << c.paid << "+" << c.free;
        EXPECT_EQ(wallet().Diamond(), c.expectPaid + c.expectFree);
    }
    // Prize items and coins have a cap each and share no room: both are cut to 99,999,999 on their
    // own.
    wallet().SetWalletData(WalletRecord(0, 0, 150'000'000, 150'000'000));
    EXPECT_EQ(wallet().PrizeItem().Value(), 99'999'999u);
    EXPECT_EQ(wallet().Coin().Value(), 99'999'999u);
}

// Setting one part keeps the total within the cap, taking from the free part.
TEST_F(WalletTest, SettingOnePartClampsTheFreePart) {
    wallet().SetWalletData(WalletRecord(1'000, 9'000'000));
    // The start total of 9,001,000 is under the cap, so nothing was cut yet. Raising paid to
    // 5,000,000 pushes free down to 9,999,999 - 5,000,000 = 4,999,999.
    wallet().SetPaidDiamond(5'000'000);
    EXPECT_EQ(wallet().PaidDiamond().Value(), 5'000'000u);
    EXPECT_EQ(wallet().FreeDiamond().Value(), 4'999'999u);
    // Free never pushes paid down: the 6,000,000 asked for is cut to the room paid leaves.
    wallet().SetFreeDiamond(6'000'000);
    EXPECT_EQ(wallet().FreeDiamond().Value(), 4'999'999u);
    wallet().SetPaidDiamond(20'000'000);
    EXPECT_EQ(wallet().PaidDiamond().Value(), 9'999'999u);
    EXPECT_EQ(wallet().FreeDiamond().Value(), 0u);
}

// Subscribers hear each amount once, already clamped: never an over-cap value.
TEST_F(WalletTest, SubscribersNeverSeeAnAmountAboveItsCap) {
    std::vector<std::uint64_t> free;
    std::vector<std::uint64_t> coins;
    // Subscribing delivers the current value at once, which is the leading 0 in both lists. Free
    // then goes straight to 999,999 with no 2,000,000 in between, so the clamp has to happen
    // before the amount is published.
    auto a = wallet().FreeDiamond().Subscribe([&](const std::uint64_t& v) { free.push_back(v); });
    auto b = wallet().Coin().Subscribe([&](const std::uint64_t& v) { coins.push_back(v); });
    wallet().SetWalletData(WalletRecord(9'000'000, 2'000'000, 0, 150'000'000));
    EXPECT_EQ(free, (std::vector<std::uint64_t>{0, 999'999}));
    EXPECT_EQ(coins, (std::vector<std::uint64_t>{0, 99'999'999}));
}

// The bound is strict: 9,999,998 + 1 equals the cap and is refused, although SetWalletData may
// fill the wallet right up to it. Zero and negative amounts pass, even when they exceed what the
// wallet holds. The two int64 extremes need an answer that does not depend on a wrapped sum.
TEST_F(WalletTest, AddingIsRefusedWhenTheTotalWouldReachTheCap) {
    wallet().SetWalletData(WalletRecord(9'999'998, 0));
    struct Case {
        std::int64_t add;
        bool ok;
    };
    for (const Case& c : {Case{1, false}, Case{0, true}, Case{-1, true}, Case{-20'000'000, true},
                          Case{std::numeric_limits<std::int64_t>::max(), false},
                          Case{std::numeric_limits<std::int64_t>::min(), true}}) {
        EXPECT_EQ(wallet().IsAddOK(c.add), c.ok) << c.add;
    }
    // One diamond lower, adding 1 gives 9,999,998 and passes, while adding 2 reaches the cap.
    wallet().SetWalletData(WalletRecord(9'999'997, 0));
    EXPECT_TRUE(wallet().IsAddOK(1));
    EXPECT_FALSE(wallet().IsAddOK(2));
}

TEST_F(WalletTest, LimitsFromTheSettingsReapplyTheLastRecord) {
    // The amount shown is cut to the cap, but the wallet keeps the record with its full
    // 150,000,000 coins for later.
    wallet().SetWalletData(WalletRecord(0, 0, 0, 150'000'000));
    ASSERT_EQ(wallet().Coin().Value(), 99'999'999u);

    ASSERT_TRUE(LimitSettings::GetInstance().LoadLocalData(
        R"([{"Name":"user_coin_max","LimitValue":200000000},{"Name":"user_diamond_max","LimitValue":100},)"
        R"({"Name":"user_prize_item_max","LimitValue":-1}])"));
    TestSupport::LogCapture log;
    wallet().SetLimits();
    EXPECT_EQ(Wallet::COIN_MAX, 200'000'000u);
    // The kept record is applied under the new cap of 200,000,000, so the coins cut earlier come
    // back. Clamping the stored record itself would have left 99,999,999 here.
    EXPECT_EQ(wallet().Coin().Value(), 150'000'000u);
    EXPECT_EQ(Wallet::DIAMOND_MAX, 100u);
    // A negative limit keeps the cap it had.
    EXPECT_EQ(Wallet::PRIZETOKEN_MAX, 99'999'999u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "user_prize_item_max"));

    // A limit the settings lack keeps its cap too, instead of falling to 0.
    ASSERT_TRUE(LimitSettings::GetInstance().LoadLocalData(R"([{"Name":"user_diamond_max","LimitValue":50}])"));
    wallet().SetLimits();
    EXPECT_EQ(Wallet::DIAMOND_MAX, 50u);
    EXPECT_EQ(Wallet::COIN_MAX, 200'000'000u);
    EXPECT_EQ(wallet().Coin().Value(), 150'000'000u);
    // COIN_MAX would read 200,000,000 even if the first settings had lingered, so this warning is
    // what shows that the second load replaced them and the coin limit was really missing.
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "user_coin_max"));
}

TEST_F(WalletTest, ClearResetsTheAmountsInPlaceAndKeepsCapsAndTheLastRecord) {
    const auto before = Wallet::Instance();
    std::vector<std::uint64_t> paid;
    auto subscription = wallet().PaidDiamond().Subscribe([&](const std::uint64_t& v) { paid.push_back(v); });
    wallet().SetWalletData(WalletRecord(7, 0, 0, 3));
    // Writing the cap directly does not touch the amounts: paid stays 7 until something applies a
    // record again, which is why no 5 appears in the list of changes below.
    Wallet::DIAMOND_MAX = 5;
    wallet().Clear();
    EXPECT_EQ(Wallet::Instance(), before);
    EXPECT_EQ(wallet().Diamond(), 0u);
    EXPECT_EQ(wallet().Coin().Value(), 0u);
    EXPECT_EQ(Wallet::DIAMOND_MAX, 5u);
    // The values are the one at subscription, the record's 7 and the 0 from Clear. The last
    // arrives because Clear resets the same object instead of replacing it.
    EXPECT_EQ(paid, (std::vector<std::uint64_t>{0, 7, 0}));
    TestSupport::LogCapture log;
    wallet().SetLimits(); // no limit settings: the caps stay, the last record returns
    // The last record's 7 paid diamonds are applied again and cut to the cap of 5; its 3 coins fit
    // and return whole.
    EXPECT_EQ(wallet().PaidDiamond().Value(), 5u);
    EXPECT_EQ(wallet().Coin().Value(), 3u);
}

TEST_F(WalletTest, TheDeltaReachesTheWalletAndAWrongPayloadIsRefused) {
    ApplyDelta(R"({"UpdateNames":["Wallet"],"User":{"Wallet":{"FreeDiamond":10,"PaidDiamond":20,"Coin":30}}})");
    EXPECT_EQ(wallet().Diamond(), 30u);
    EXPECT_EQ(wallet().Coin().Value(), 30u);

    TestSupport::LogCapture log;
    // A negative amount is no unsigned amount: the record is refused, never shown
    // as a huge number.
    ApplyDelta(R"({"RefreshNames":["Wallet"],"User":{"Wallet":{"FreeDiamond":-1}}})");
    // The delta text as a whole must still parse, as ApplyDelta asserts; only the wallet in it is
    // refused, and the amounts from the first delta stay.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "渡されたデータがWallet型ではありません"));
    EXPECT_EQ(wallet().FreeDiamond().Value(), 10u);
}

TEST(OwnedTables, TablesAreRegisteredUnderTheirDeltaNames) {
    const auto& registry = Quarn::Domain::Usecase::UserTableRegistry::Global();
    // These are the names a delta lists under UpdateNames and RefreshNames. They can differ from
    // the class names, as UnitPieces does from UnitPieceList.
    for (const char* name : {"Wallet", "UnitPieces", "EquipmentPieces", "EventItems", "SurvivalMedal"}) {
        EXPECT_TRUE(registry.IsRegistered(name)) << name;
    }
}

class UnitPieceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A refresh instead of an update, so the list holds exactly these two rows whatever an
        // earlier test left in it.
        ApplyDelta(R"({"RefreshNames":["UnitPieces"],"User":{"UnitPieces":[)"
                   R"({"UnitPieceId":1001,"Amount":5},{"UnitPieceId":1002,"Amount":7}]}})");
        // Subscribed after the load, so the load is not counted. Unlike the wallet's amounts, this
        // signal sends nothing on subscription, and the count starts at 0.
        m_Signal = UnitPieceList::Instance()->OnUpdateUnitPieceListAsObservable().Subscribe([this] { ++signals; });
    }
    int signals = 0;

private:
    // The callback captures this while the shared list outlives the fixture, so the handle is a
    // member. Declared after the counter, it is destroyed before it.
    Rx::Disposable m_Signal;
};

TEST_F(UnitPieceTest, AMergeChangesOnlyTheRowsItNamesAndTheLastRecordOfAKeyWins) {
    const auto kept = UnitPieceList::Instance()->GetData(1002);
    ApplyDelta(R"({"UpdateNames":["UnitPieces"],"User":{"UnitPieces":[)"
               R"({"UnitPieceId":1001,"Amount":6},{"UnitPieceId":1003,"Amount":1},{"UnitPieceId":1001,"Amount":9}]}})");
    const auto& list = *UnitPieceList::Instance()->GetList();
    // Row 1001 goes from 5 through 6 to 9 and keeps its place, 1002 stays the very same object,
    // and 1003 is appended. Three records in one delta still give one signal.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->UnitPieceId(), 1001);
    EXPECT_EQ(list[0]->Amount(), 9);
    EXPECT_EQ(list[1].get(), kept.get());
    EXPECT_EQ(list[1]->Amount(), 7);
    EXPECT_EQ(list[2]->UnitPieceId(), 1003);
    EXPECT_EQ(signals, 1);

    // As an item, a piece row is the unit-piece kind with the unit's id.
    EXPECT_EQ(list[2]->Type(), ItemType::UnitPiece);
    EXPECT_EQ(list[2]->Id(), 1003);
}

TEST_F(UnitPieceTest, AReplacementKeepsExactlyItsRowsAndSignalsOnce) {
    ApplyDelta(R"({"RefreshNames":["UnitPieces"],"User":{"UnitPieces":[{"UnitPieceId":1002,"Amount":1}]}})");
    ASSERT_EQ(UnitPieceList::Instance()->GetList()->size(), 1u);
    EXPECT_EQ(UnitPieceList::Instance()->GetData(1001), nullptr);
    EXPECT_EQ(UnitPieceList::Instance()->GetData(1002)->Amount(), 1);
    EXPECT_EQ(signals, 1);
}

TEST_F(UnitPieceTest, AWrongPayloadChangesNothingAndSendsNoSignal) {
    TestSupport::LogCapture log;
    // One payload holds the wrong type and the other holds nothing; each logs one error, hence the
    // count of 2, and the rows from SetUp stay.
    UnitPieceList::Instance()->Update(std::any(42));
    UnitPieceList::Instance()->Refresh(std::any());
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "渡されたデータがIEnumerable<UnitPiece>型ではありません"));
    EXPECT_EQ(UnitPieceList::Instance()->GetList()->size(), 2u);
    EXPECT_EQ(signals, 0);
}

TEST_F(UnitPieceTest, ClearEmptiesTheSharedInstanceWithoutASignal) {
    const auto before = UnitPieceList::Instance();
    UnitPieceList::Instance()->Clear();
    EXPECT_EQ(UnitPieceList::Instance(), before);
    EXPECT_TRUE(before->GetList()->empty());
    EXPECT_EQ(signals, 0);
    // The fixture subscribed before the Clear, so this signal arrives only because the instance
    // was kept. A replaced list would leave the count at 0.
    ApplyDelta(R"({"UpdateNames":["UnitPieces"],"User":{"UnitPieces":[{"UnitPieceId":1,"Amount":1}]}})");
    EXPECT_EQ(signals, 1);
}

TEST(OwnedTables, ClearingTheEquipmentInstallsANewTableAndOldHoldersKeepTheirRows) {
    ApplyDelta(R"({"RefreshNames":["EquipmentPieces"],"User":{"EquipmentPieces":[{"EquipmentId":3,"Amount":11}]}})");
    const auto old = EquipmentPieceList::Instance();
    const Quarn::Domain::User::IEquipmentPieceDataList& stock = *old;
    ASSERT_NE(stock.GetData(3), nullptr);
    EXPECT_EQ(stock.GetData(3)->Amount(), 11);
    EXPECT_EQ(stock.GetData(3)->Type(), ItemType::Equipment);
    EXPECT_EQ(stock.GetData(4), nullptr);

    // Unlike the unit pieces, this Clear swaps the instance, so code that holds on to an earlier
    // Instance() goes on reading the old rows and must fetch it again to see the new table.
    old->Clear();
    EXPECT_NE(EquipmentPieceList::Instance(), old);
    EXPECT_TRUE(EquipmentPieceList::Instance()->GetList()->empty());
    EXPECT_EQ(old->GetData(3)->Amount(), 11);
}

TEST(OwnedTables, EventItemsKeepTheirRowsWhenThePayloadIsAbsent) {
    // The point value is the largest unsigned 64-bit number, so reading it through a signed or
    // floating type would not give it back exactly.
    ApplyDelta(R"({"RefreshNames":["EventItems"],"User":{"EventItems":[)"
               R"({"EventId":1,"Point":18446744073709551615,"BossTicket":2}]}})");
    TestSupport::LogCapture log;
    // The delta names the table but carries no rows for it. That counts as a wrong payload, not as
    // an empty list, so the row loaded above survives.
    ApplyDelta(R"({"UpdateNames":["EventItems"],"User":{}})");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "渡されたデータがIEnumerable<EventItem>型ではありません"));
    const auto row = EventItemList::Instance()->GetData(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Point(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(row->BossTicket(), 2u);
    EXPECT_EQ(EventItemList::Instance()->GetData(2), nullptr);
}

TEST(OwnedTables, SurvivalMedalsHaveNoCapAndRefuseOtherPayloadsWithTheirOwnSentence) {
    const auto medals = SurvivalMedal::Instance();
    // The amount is 2^63, one more than a signed 64-bit number can hold, and it must arrive uncut.
    ApplyDelta(R"({"UpdateNames":["SurvivalMedal"],"User":{"SurvivalMedal":{"Amount":9223372036854775808}}})");
    EXPECT_EQ(medals->Amount().Value(), 9'223'372'036'854'775'808u);

    TestSupport::LogCapture log;
    // A wallet record is a valid payload for another table, so the refusal has to come from the
    // type held in the std::any.
    medals->Refresh(std::any(WalletRecord(1, 1)));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "渡されたデータがUserSurvivalMedals型ではありません"));
    EXPECT_EQ(medals->Amount().Value(), 9'223'372'036'854'775'808u);

    medals->Clear();
    EXPECT_EQ(SurvivalMedal::Instance(), medals);
    EXPECT_EQ(medals->Amount().Value(), 0u);
}

} // namespace
} // namespace MasterTablesATests
