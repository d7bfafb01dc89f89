/*
 * Drives the account tables (attributes, profile, tutorial, recharge count, presents) with JSON
 * deltas or hand-built records and checks what their singletons hold afterwards. ApplyDelta parses
 * the text and hands it to UserUpdateReflection, while Attributes skips the JSON and calls Update
 * directly. The stamina tests run against a game clock that starts at kNow, so elapsed time is the
 * distance between the record's last recovery and that clock. The singletons outlive a single
 * test, so a test writes the state it depends on before checking it.
 */
#include "tests/src/Data/User/Account/GameClock.h"

#include "src/Data/User/Account/PresentList.h"
#include "src/Data/User/Account/Profile.h"
#include "src/Data/User/Account/StaminaRecovery.h"
#include "src/Data/User/Account/Tutorial.h"
#include "src/Data/User/Account/UserAttribute.h"

#include "src/Data/UserUpdate/UserTableRegistry.h"
#include "src/Data/UserUpdate/UserUpdate.h"
#include "src/Data/UserUpdate/UserUpdateReflection.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace MasterTablesATests {
namespace {

namespace Wire = Quarn::Api::Response::User;
using namespace Quarn::Domain::User;
using Engine::DateTime;
using Quarn::Domain::MasterModel::ItemType;
using Quarn::Domain::Usecase::UserUpdateReflection;

// Whole seconds on purpose matter here: GameClock passes the time on as text without fractions.
const DateTime kNow(2024, 5, 1, 12, 0, 0);

// Sends one server answer through the same entry point for all tables. The ASSERT leaves just this
// helper when the text does not parse; the calling test goes on with the tables unchanged.
void ApplyDelta(const std::string& json) {
    const auto delta = Wire::UserUpdate::FromJson(json);
    ASSERT_TRUE(delta.has_value()) << json;
    UserUpdateReflection().Reflection(delta);
}

// The player attributes with the game clock at kNow.
class StaminaTest : public ::testing::Test {
protected:
    // Stamina of max, the last recovery `elapsed` seconds before now.
    void Attributes(std::int32_t stamina, std::int32_t staminaMax, double elapsed) {
        // A negative `elapsed` puts the last recovery in the future. Level 3 and 250 experience
        // differ from the fresh values 1 and 0, so a clear is visible in them.
        Wire::UserAttribute record;
        record.Stamina = stamina;
        record.StaminaMax = staminaMax;
        record.Level = 3;
        record.TotalExp = 250;
        record.LastHealDateTime = kNow.AddSeconds(-elapsed);
        attributes().Update(std::any(record));
    }
    // Asks for the instance at each use, so no test holds on to an object that has been replaced.
    static UserAttribute& attributes() { return *UserAttribute::Instance(); }

    // Built anew for each test, so a clock moved by one test does not leak into the next; its
    // destructor takes the text source away again.
    GameClock clock{kNow};
};

// Init adds one point per full 300 seconds: 650 s gives 2 points, so 5 becomes 7, and 299 s gives
// none. The maximum caps the gain but does not cut a value already above it, so 25 of 20 stays 25.
TEST_F(StaminaTest, CatchingUpAddsTheWholeIntervalsAndNeverPassesTheMaximum) {
    struct Case {
        std::int32_t stamina, staminaMax;
        double elapsed;
        std::int32_t after;
        bool restarted;
    };
    for (const Case& c : {
             Case{5, 20, 650, 7, true}, Case{5, 20, 299, 5, false}, Case{5, 20, 300, 6, true},
             Case{5, 20, 4500, 20, true},                                // fifteen intervals fill it exactly
             Case{5, 20, 100'000, 20, true},                             // more intervals than missing points
             Case{20, 20, 1000, 20, true}, Case{25, 20, 1000, 25, true}, // above the maximum it stays where it is
             Case{5, 20, -600, 5, false},                                // a last recovery in the future
         }) {
        Attributes(c.stamina, c.staminaMax, c.elapsed);
        // Read before Init, which may move the time.
        const DateTime lastBefore = attributes().LastHealTime().Value();
        attributes().Init();
        EXPECT_EQ(attributes().Stamina().Value(), c.after) << c.stamina << " after " << c.elapsed;
        // A restart sets the time to now and drops the remainder: after 650 s the 50 s left over
        // are lost, not carried into the next interval. With less than one interval, or a time in
        // the future, the old time stays.
        EXPECT_EQ(attributes().LastHealTime().Value(), c.restarted ? kNow : lastBefore) << c.elapsed;
    }
}

// Frame ticks over the first two intervals: a point at 300 s, the interval
// restarts, the next point 300 s later.
TEST_F(StaminaTest, TicksAddAPointWhenTheIntervalIsFull) {
    Attributes(10, 20, 0);
    std::vector<std::int32_t> seen;
    // One tick per second, as the tick does not catch up on skipped time. The last step, 601, lies
    // past the second point and must not move the recovery time away from 600.
    for (int second = 0; second <= 601; ++second) {
        clock.Set(kNow.AddSeconds(second));
        attributes().CalculationHealTime();
        // The second before each boundary and the boundary itself, so a point given one second
        // early or late shows.
        if (second == 299 || second == 300 || second == 599 || second == 600) {
            seen.push_back(attributes().Stamina().Value());
        }
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{10, 11, 11, 12}));
    EXPECT_EQ(attributes().LastHealTime().Value(), kNow.AddSeconds(600));
}

// A tick adds a point when the elapsed seconds modulo 301 are exactly 300. 601 leaves 300 and adds
// one; 1000 leaves 97 and 301 leaves 0, so neither does. Unlike Init, a tick after 1000 s does not
// make up the three missed intervals.
TEST_F(StaminaTest, ATickSeesElapsedSecondsModulo301) {
    struct Case {
        double elapsed;
        std::int32_t after;
    };
    for (const Case& c : {Case{300, 6}, Case{299, 5}, Case{1000, 5}, Case{601, 6}, Case{301, 5}}) {
        // A tick at another second first, so this one sees a change.
        Attributes(5, 20, 5);
        attributes().CalculationHealTime();
        Attributes(5, 20, c.elapsed);
        attributes().CalculationHealTime();
        EXPECT_EQ(attributes().Stamina().Value(), c.after) << c.elapsed;
    }
}

// A result below zero is refused as a whole, not clamped: 5 - 6 leaves 5 and the old time. 5 - 5 =
// 0 is allowed and restarts the interval at now.
TEST_F(StaminaTest, AddingBelowZeroChangesNothingNotEvenTheTime) {
    Attributes(5, 20, 100);
    attributes().AddStamina(-6);
    EXPECT_EQ(attributes().Stamina().Value(), 5);
    EXPECT_EQ(attributes().LastHealTime().Value(), kNow.AddSeconds(-100));
    attributes().AddStamina(-5);
    EXPECT_EQ(attributes().Stamina().Value(), 0);
    EXPECT_EQ(attributes().LastHealTime().Value(), kNow);
    // From 0 the sum still fits in 32 bits, and the result is cut to the maximum of 20.
    attributes().AddStamina(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(attributes().Stamina().Value(), 20);
}

// Time to full is the missing points times 300 minus the part of the current interval already run.
// 18 of 20 after 100 s gives 600 - 100 = 500; after 400 s it is 500 again, since the full interval
// inside is not credited. A time 50 s ahead lengthens the wait: 300 + 50 = 350.
TEST_F(StaminaTest, TimeToFullAndElapsedSeconds) {
    struct Case {
        std::int32_t stamina, staminaMax;
        double elapsed;
        float toFull;
    };
    for (const Case& c :
         {Case{18, 20, 100, 500.0f}, Case{18, 20, 400, 500.0f}, Case{20, 20, 0, 0.0f}, Case{19, 20, -50, 350.0f}}) {
        Attributes(c.stamina, c.staminaMax, c.elapsed);
        EXPECT_FLOAT_EQ(attributes().GetMaxHealTimeToSecond(), c.toFull) << c.stamina << " after " << c.elapsed;
    }
    // The fraction is dropped, and a future time gives a negative difference instead of 0.
    Attributes(5, 20, 99.9);
    EXPECT_EQ(attributes().GetLastHealDiffToSecond(), 99);
    Attributes(5, 20, -10);
    EXPECT_EQ(attributes().GetLastHealDiffToSecond(), -10);
    EXPECT_FALSE(attributes().CheckStaminaMax());
    // Above the maximum counts as full too.
    Attributes(21, 20, 0);
    EXPECT_TRUE(attributes().CheckStaminaMax());
}

// 11:58:20 is 100 seconds before kNow, which shows that the server's time is taken over and not
// replaced by the local one.
TEST_F(StaminaTest, TheDeltaOverwritesTheAttributesWithTheServerTime) {
    Attributes(5, 20, 0);
    ApplyDelta(R"({"UpdateNames":["UserAttribute"],"User":{"UserAttribute":)"
               R"({"Stamina":12,"StaminaMax":30,"Level":9,"TotalExp":4000,"LastHealTime":"2024-05-01 11:58:20"}}})");
    EXPECT_EQ(attributes().Stamina().Value(), 12);
    EXPECT_EQ(attributes().StaminaMax().Value(), 30);
    EXPECT_EQ(attributes().Level().Value(), 9);
    EXPECT_EQ(attributes().TotalExp().Value(), 4000);
    EXPECT_EQ(attributes().GetLastHealDiffToSecond(), 100);

    // A record of another table's type is refused with an error, and the values from the delta
    // stay.
    TestSupport::LogCapture log;
    attributes().Refresh(std::any(Wire::Profile{}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "渡されたデータがUserAttribute型ではありません"));
    EXPECT_EQ(attributes().Stamina().Value(), 12);
}

// Fills the tables with values unlike the fresh ones, keeps the instances, and clears. The kept
// pointers tell tables reset in place from tables that get a new instance.
TEST_F(StaminaTest, ClearShowsAFreshAccount) {
    ApplyDelta(R"({"RefreshNames":["Profile","Tutorial","DayStaminaRecoveryCount","Presents"],"User":{)"
               R"("Profile":{"Name":"Quarn","Comment":"hi","FavoriteUnitId":1003},)"
               R"("Tutorial":{"Status":7,"IsTutorial":0},"DayStaminaRecoveryCount":2,)"
               R"("Presents":[{"Id":"p1","ItemType":1,"ItemId":0,"Amount":50}]}})");
    Attributes(3, 40, 50);
    const auto profile = Profile::Instance();
    const auto tutorial = Tutorial::Instance();
    const auto recovery = StaminaRecovery::Instance();
    const auto presents = PresentList::Instance();
    // Proves the delta arrived; otherwise the 0 after the clear would show nothing.
    ASSERT_EQ(recovery->Step(), 2);

    UserUpdateReflection().AllClear();

    EXPECT_EQ(attributes().Stamina().Value(), 20);
    EXPECT_EQ(attributes().StaminaMax().Value(), 20);
    EXPECT_EQ(attributes().Level().Value(), 1);
    EXPECT_EQ(attributes().TotalExp().Value(), 0);
    EXPECT_EQ(attributes().LastHealTime().Value(), kNow);
    // In place: the same objects, the values a fresh account starts with.
    EXPECT_EQ(Profile::Instance(), profile);
    EXPECT_EQ(profile->Name().Value(), "");
    EXPECT_EQ(profile->Comment().Value(), "");
    EXPECT_EQ(profile->FavoriteUnitId().Value(), 0);
    EXPECT_EQ(Tutorial::Instance(), tutorial);
    // The delta had switched the tutorial off, so a clear turns it on again.
    EXPECT_TRUE(tutorial->IsTutorial().Value());
    EXPECT_EQ(tutorial->Status().Value(), Tutorial::eStatus::None);
    // New instances: the old ones keep what they held.
    EXPECT_NE(StaminaRecovery::Instance(), recovery);
    EXPECT_EQ(StaminaRecovery::Instance()->Step(), 0);
    EXPECT_EQ(recovery->Step(), 2);
    EXPECT_NE(PresentList::Instance(), presents);
    EXPECT_TRUE(PresentList::Instance()->GetList()->empty());
    EXPECT_EQ(presents->GetList()->size(), 1u);
}

// These are the names a delta lists in UpdateNames or RefreshNames; the recharge count's name
// differs from its class, StaminaRecovery.
TEST(AccountTables, TablesAreRegisteredUnderTheirDeltaNames) {
    const auto& registry = Quarn::Domain::Usecase::UserTableRegistry::Global();
    for (const char* name : {"UserAttribute", "DayStaminaRecoveryCount", "Profile", "Tutorial", "Presents"}) {
        EXPECT_TRUE(registry.IsRegistered(name)) << name;
    }
}

// The flag is compared with 1, not tested for nonzero: 2 and -1 both mean not running. The status
// is stored whatever the flag says.
TEST(AccountTables, TheTutorialRunsOnlyForFlagOne) {
    struct Case {
        std::int32_t status, isTutorial;
        bool running;
    };
    for (const Case& c : {Case{3, 1, true}, Case{3, 2, false}, Case{0, 0, false}, Case{9, -1, false}}) {
        Wire::Tutorial record;
        record.Status = c.status;
        record.IsTutorial = c.isTutorial;
        Tutorial::Instance()->Update(std::any(record));
        EXPECT_EQ(Tutorial::Instance()->IsTutorial().Value(), c.running) << c.isTutorial;
        EXPECT_EQ(static_cast<std::int32_t>(Tutorial::Instance()->Status().Value()), c.status);
    }
}

// The payload is the number itself, not a record. The text "4" is not converted: it logs an error
// and the count stays 3.
TEST(AccountTables, TheRechargeCountTakesABareInteger) {
    ApplyDelta(R"({"UpdateNames":["DayStaminaRecoveryCount"],"User":{"DayStaminaRecoveryCount":3}})");
    EXPECT_EQ(StaminaRecovery::Instance()->Step(), 3);
    TestSupport::LogCapture log;
    ApplyDelta(R"({"UpdateNames":["DayStaminaRecoveryCount"],"User":{"DayStaminaRecoveryCount":"4"}})");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "渡されたデータがint型ではありません"));
    EXPECT_EQ(StaminaRecovery::Instance()->Step(), 3);
}

class PresentTest : public ::testing::Test {
protected:
    // A refresh, so presents from an earlier test are gone. a, c and d are open, b and e received;
    // a and d share a creation time, and e has none.
    void SetUp() override {
        ApplyDelta(R"({"RefreshNames":["Presents"],"User":{"Presents":[)"
                   R"({"Id":"a","ItemType":2,"ItemId":0,"Amount":500,"CreatedAt":"2024-04-01 10:00:00"},)"
                   R"({"Id":"b","ItemType":6,"ItemId":1001,"Amount":3,"IsReceived":true,)"
                   R"("CreatedAt":"2024-04-02 10:00:00","ReceivedAt":"2024-04-03 09:00:00"},)"
                   R"({"Id":"c","ItemType":1,"ItemId":0,"Amount":50,"CreatedAt":"2024-04-05 08:00:00",)"
                   R"("ExpiresDate":"2024-05-05 08:00:00"},)"
                   R"({"Id":"d","ItemType":5,"ItemId":3,"Amount":1,"CreatedAt":"2024-04-01 10:00:00"},)"
                   R"({"Id":"e","ItemType":7,"ItemId":0,"Amount":9,"IsReceived":true,)"
                   R"("ReceivedAt":"2024-04-04 09:00:00","ExpiresDate":""}]}})");
    }
    static std::vector<std::string> Ids(const PresentList::Presents& presents) {
        std::vector<std::string> ids;
        for (const auto& present : presents) {
            ids.push_back(present->Id());
        }
        return ids;
    }
};

// Open presents sort by creation time, with a before d as in the delta. The history sorts by
// receipt: e (4 April) precedes b (3 April), although e has no creation time.
TEST_F(PresentTest, ListsAreNewestFirstAndEqualTimesKeepTheirOrder) {
    const auto& presents = *PresentList::Instance();
    EXPECT_EQ(Ids(presents.GetPresentList()), (std::vector<std::string>{"c", "a", "d"}));
    EXPECT_EQ(Ids(presents.GetHistoryList()), (std::vector<std::string>{"e", "b"}));
}

TEST_F(PresentTest, DatesThatDoNotParseAreTheMinimumDate) {
    const auto present = PresentList::Instance()->GetData("e");
    ASSERT_NE(present, nullptr);
    EXPECT_EQ(present->ExpiresDate(), DateTime::MinValue);
    EXPECT_EQ(present->CreatedAt(), DateTime::MinValue);
    EXPECT_EQ(present->ReceivedAt(), DateTime(2024, 4, 4, 9, 0, 0));
    EXPECT_EQ(PresentList::Instance()->GetData("c")->ExpiresDate(), DateTime(2024, 5, 5, 8, 0, 0));
    // Ids are matched with their case.
    EXPECT_EQ(PresentList::Instance()->GetData("E"), nullptr);
}

// The pointer to a is taken before the merge and sees the change, so the row is updated in place.
// Five rows plus the new f make six, and a, received on 6 April, now leads the history.
TEST_F(PresentTest, AMergeUpdatesByIdAndAPresentReadsAsItsItem) {
    const auto a = PresentList::Instance()->GetData("a");
    ApplyDelta(
        R"({"UpdateNames":["Presents"],"User":{"Presents":[)"
        R"({"Id":"a","ItemType":2,"ItemId":0,"Amount":500,"IsReceived":true,"ReceivedAt":"2024-04-06 00:00:00"},)"
        R"({"Id":"f","ItemType":6,"ItemId":1002,"Amount":2}]}})");
    EXPECT_EQ(PresentList::Instance()->GetList()->size(), 6u);
    EXPECT_TRUE(a->IsReceived());
    EXPECT_EQ(Ids(PresentList::Instance()->GetHistoryList()), (std::vector<std::string>{"a", "e", "b"}));

    const auto& item = PresentList::Instance()->GetData("f")->AsItem();
    EXPECT_EQ(item.Type(), ItemType::UnitPiece);
    EXPECT_EQ(item.Id(), 1002);
    EXPECT_EQ(item.Amount(), 2);
}

} // namespace
} // namespace MasterTablesATests
