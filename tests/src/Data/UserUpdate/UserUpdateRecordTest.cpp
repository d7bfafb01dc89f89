/*
 * Parses user-data deltas from JSON and checks which members survive and in what type they come
 * back. FromJson gives an optional delta, whose optional User record hands out its members by name
 * as std::any, the form in which the tables later receive them. One large payload holding every
 * member serves the first two tests, and the others use small broken or partial texts. Problems
 * are observed through the captured log, so a capture has to exist before the parse it watches.
 */
#include "src/Data/UserUpdate/UserUpdate.h"

#include "src/Data/UserUpdate/UserTableRegistry.h"

#include "src/App/Time/ServerTime.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

namespace {

namespace Wire = Quarn::Api::Response::User;
using Quarn::Domain::Usecase::UserTableRegistry;
using Wire::UserUpdate;

// One payload of every member, in the server's form.
constexpr const char* kEveryMember = R"({"UpdateNames":[],"RefreshNames":[],"User":{
  "UserAttribute":{"Stamina":5,"StaminaMax":20,"Level":3,"TotalExp":100,"LastHealTime":"2024-05-06 07:08:09"},
  "Wallet":{"FreeDiamond":1,"PaidDiamond":2,"PrizeItem":3,"Coin":18446744073709551615},
  "Profile":{"Name":"勇者","Comment":"","FavoriteUnitId":10001},
  "Units":[{"Id":"u-1","UnitId":10001,"TotalExp":4294967295,"UnitLevel":10,"Rarity":3,"Rank":2,
            "Equipment1":false,"Equipment2":true,"Equipment3":false,"Equipment4":false,"Equipment5":true,"Equipment6":false,
            "CreatedAt":"2024-01-01 00:00:00"}],
  "UnitSkills":[{"UnitId":10001,"SkillNumber":1,"SkillId":500,"SkillLevel":4}],
  "Teams":[{"Name":"A","TeamId":1,"Slot1":10001,"Slot6":6}],
  "Stages":[{"ChapterId":1,"StageId":1,"StageMode":1,"ClearRank":3}],
  "StageBattle":{"ChapterId":1,"StageId":1,"StageMode":1,"Slot1":10001},
  "StageChallenges":[{"ChapterId":1,"StageId":5,"StageMode":2,"ResetCount":1,"ChallengeCount":2}],
  "EventStages":[{"EventId":7,"StageId":1,"StageMode":1,"ClearRank":2}],
  "EventStageBattle":{"EventId":7,"StageId":1,"StageMode":1,"Slot2":3},
  "EventStageChallenges":[{"EventId":7,"StageId":1,"StageMode":1,"ResetCount":0,"ChallengeCount":1}],
  "EventBossStages":[{"EventId":7,"StageId":2,"ClearRank":1}],
  "EventBossStageBattles":[{"EventId":7,"StageId":2,"Status":1,"BattleStartDate":"2024-05-06 07:00:00","BossValue5":99}],
  "EventBossStageChallenges":[{"EventId":7,"StageId":2,"ChallengeCount":3}],
  "EventItems":[{"EventId":7,"Point":5000000000,"BossTicket":2}],
  "EquipmentPieces":[{"EquipmentId":30,"Amount":4}],
  "UnitPieces":[{"UnitPieceId":10001,"Amount":150}],
  "Presents":[{"Id":"p-1","ItemType":1,"ItemId":0,"Amount":100,"IsReceived":false,"CreatedAt":"","ReceivedAt":"","ExpiresDate":"","Comment":"おわび"}],
  "BattleBase":{"ChargePointRateLevel":2,"MaxPointRateLevel":3},
  "BattleStrategyAttack":{"AttackLevel":1,"ChargeLevel":2},
  "SpecialStageBattle":{"Id":1,"StageId":2,"Status":0,"Slot3":4},
  "SpecialStageChallenges":[{"ResetCount":1,"ChallengeCount":2}],
  "SurvivalMedal":{"Amount":12},
  "Tutorial":{"Status":7,"IsTutorial":0},
  "DayStaminaRecoveryCount":2,
  "SpecialStages":[{"StageId":3,"ClearRank":3}],
  "AchievementEventBosses":[{"EventId":7,"StageId":2,"ClearCount":1,"OneKillCount":0}],
  "SurvivalStageBattle":{"StageMode":1,"StageId":2,"Status":1,"BattleStartDate":"","BossValue1":10},
  "SurvivalChallengeLast":{"StageMode":2,"ChallengeStatus":2},
  "DaySurvivalStageChallenges":[{"StageMode":1,"StageId":3}],
  "DaySurvivalStageUnitLocks":[{"UnitId":10001}],
  "SurvivalStages":[{"StageMode":1,"StageId":3}],
  "DayShopSurvivalMedalResetsCount":1}})";

TEST(UserUpdateRecords, EveryTableOfTheRegistryFindsItsPayloadByItsName) {
    TestSupport::LogCapture log;
    const auto delta = UserUpdate::FromJson(kEveryMember);
    ASSERT_TRUE(delta.has_value());
    ASSERT_TRUE(delta->User.has_value());
    // The payload has numbers at the top of their ranges, such as a Coin of 2^64 − 1, so a clean
    // log also shows that these limits are accepted.
    EXPECT_EQ(log.Count(Engine::LogType::Warning) + log.Count(Engine::LogType::Error), 0u);

    for (const std::string_view name : UserTableRegistry::TableNames()) {
        EXPECT_TRUE(delta->User->GetMember(name).has_value()) << name;
    }
    // The two name lists are copied because they are sorted below. The table order is the order
    // deltas are applied in, and the members need not be declared in that order.
    std::vector<std::string_view> members(Wire::User::MemberNames().begin(), Wire::User::MemberNames().end());
    std::vector<std::string_view> tables(UserTableRegistry::TableNames().begin(),
                                         UserTableRegistry::TableNames().end());
    std::sort(members.begin(), members.end());
    std::sort(tables.begin(), tables.end());
    // Comparing the sorted lists as wholes finds a missing name, an extra one and a doubled one
    // alike. The loop above would notice just a table without a payload member.
    EXPECT_EQ(members, tables) << "one payload member per table, no more";
    EXPECT_FALSE(delta->User->GetMember("Unknown").has_value());
    // The lookup is case-sensitive: the member is Stages, so the lower-case name finds nothing.
    EXPECT_FALSE(delta->User->GetMember("stages").has_value());
}

// std::any_cast by value throws when the held type is not exactly the one asked for, so each cast
// is itself a check. A list member must hold a vector of its records, a single record the record
// itself, and a counter a std::int32_t.
TEST(UserUpdateRecords, PayloadsComeInTheFormTheirTablesTest) {
    const auto delta = UserUpdate::FromJson(kEveryMember);
    ASSERT_TRUE(delta.has_value() && delta->User.has_value());
    const Wire::User& user = *delta->User;

    const auto units = std::any_cast<std::vector<Wire::Unit>>(user.GetMember("Units"));
    ASSERT_EQ(units.size(), 1u);
    // 4,294,967,295 is 2^32 − 1, which a signed 32-bit member could not hold.
    EXPECT_EQ(units[0].TotalExp, 4'294'967'295u);
    EXPECT_TRUE(units[0].Equipment2);
    EXPECT_TRUE(units[0].Equipment5);
    EXPECT_FALSE(units[0].Equipment6);
    EXPECT_EQ(units[0].CreatedAt, "2024-01-01 00:00:00");

    // The value is 2^64 − 1. A parser that went through a double would round it to 2^64, so this
    // also checks that the number is read as an integer.
    EXPECT_EQ(std::any_cast<Wire::Wallet>(user.GetMember("Wallet")).Coin, 18'446'744'073'709'551'615u);
    // Five billion is above the 32-bit range, signed or unsigned, so Point has to be read as a
    // wider integer.
    EXPECT_EQ(std::any_cast<std::vector<Wire::EventItem>>(user.GetMember("EventItems"))[0].Point, 5'000'000'000u);
    EXPECT_EQ(
        std::any_cast<std::vector<Wire::EventBossStageBattle>>(user.GetMember("EventBossStageBattles"))[0].BossValue5,
        99);
    // The payload carries the bare number 2, which the record turns into its enum value.
    EXPECT_EQ(std::any_cast<Wire::SurvivalChallengeLast>(user.GetMember("SurvivalChallengeLast")).ChallengeStatus,
              Wire::ChallengeStatus::Returned);
    EXPECT_EQ(std::any_cast<std::vector<Wire::Present>>(user.GetMember("Presents"))[0].Comment, "おわび");
    EXPECT_EQ(std::any_cast<std::int32_t>(user.GetMember("DayShopSurvivalMedalResetsCount")), 1);
    EXPECT_EQ(std::any_cast<std::vector<Wire::Team>>(user.GetMember("Teams"))[0].Slot6, 6);
}

TEST(UserUpdateRecords, AMemberOfTheWrongFormIsLeftAbsentAndTheOthersStay) {
    TestSupport::LogCapture log;
    const auto delta = UserUpdate::FromJson(
        R"({"UpdateNames":["Stages",7],"RefreshNames":["Wallet"],"User":{"Stages":[{"ChapterId":1},{"StageId":1.5}],"Wallet":{"Coin":-1},"Profile":{"Name":"x"}}})");
    ASSERT_TRUE(delta.has_value());
    // One bad element drops the whole list: "Stages" is a valid name, but the 7 after it leaves
    // UpdateNames absent and not shortened to one name.
    EXPECT_FALSE(delta->UpdateNames.has_value());
    ASSERT_TRUE(delta->RefreshNames.has_value());
    // Rows follow the same rule. The first row is well formed, yet the 1.5 in the second makes the
    // whole Stages member absent, so a table cannot receive half of a payload.
    EXPECT_FALSE(delta->User->GetMember("Stages").has_value());
    EXPECT_FALSE(delta->User->GetMember("Wallet").has_value());
    // Profile stands beside the two rejected members and is still read, so an error stays within
    // its own member.
    EXPECT_EQ(std::any_cast<Wire::Profile>(delta->User->GetMember("Profile")).Name, "x");
    // The warnings give the path to the bad value with a zero-based index, so [1] is the second
    // element.
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "UpdateNames[1]: expected a text"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Stages[1].StageId: expected a 32-bit integer"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Wallet.Coin: expected an unsigned 64-bit integer"));
}

TEST(UserUpdateRecords, ATextThatIsNoDeltaGivesNone) {
    // The four texts are an empty one, one that is not JSON, valid JSON whose top level is an
    // array, and an object that breaks off after a colon.
    for (const char* text : {"", "not json", "[1]", R"({"UpdateNames":)"}) {
        // A new capture for each text keeps the message of an earlier round from satisfying this
        // one.
        TestSupport::LogCapture log;
        EXPECT_FALSE(UserUpdate::FromJson(text).has_value()) << text;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "The user-data delta cannot be read")) << text;
    }
    // An empty object is a valid delta with its three members absent, which differs from the texts
    // above that give no delta.
    const auto empty = UserUpdate::FromJson("{}");
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(empty->UpdateNames || empty->RefreshNames || empty->User);
}

TEST(UserUpdateRecords, PlayerAttributesReadTheirHealTimeOrTakeTheDeviceClock) {
    const Engine::DateTime deviceNow(2030, 1, 2, 3, 4, 5);
    // The clock function refers to the local deviceNow, so it is taken out again at the end of the
    // test, before that variable goes away.
    App::ServerTime::Instance().SetDeviceClock([&] { return deviceNow; });

    // Puts the heal time into a minimal delta and returns the parsed attributes. The cast would
    // throw if UserAttribute were absent, so each call also shows that an unreadable time does not
    // drop the record.
    const auto read = [](const std::string& lastHeal) {
        const auto delta =
            UserUpdate::FromJson(R"({"User":{"UserAttribute":{"Stamina":1,"LastHealTime":")" + lastHeal + R"("}}})");
        return std::any_cast<Wire::UserAttribute>(delta->User->GetMember("UserAttribute"));
    };
    EXPECT_EQ(read("2024-05-06 07:08:09").LastHealDateTime, Engine::DateTime(2024, 5, 6, 7, 8, 9));
    // A text that is no date, and an empty one, both give the device time. This is milder than the
    // rule for numbers, where a value of the wrong form makes its whole member absent.
    EXPECT_EQ(read("yesterday").LastHealDateTime, deviceNow);
    EXPECT_EQ(read("").LastHealDateTime, deviceNow);

    App::ServerTime::Instance().SetDeviceClock({});
}

} // namespace
