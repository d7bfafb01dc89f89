/*
 * Applies deltas to fixture tables through a registry of the test's own and checks what the tables
 * hold afterwards. JSON text becomes a UserUpdate, the reflection takes the names in its update
 * and refresh lists, and each registered table named there merges or replaces its content from the
 * payload member of the same name. The tables are shared instances that outlive a test, so the
 * fixture clears them and installs two known stage rows before each one. Some tests hand payloads
 * to the tables directly to check the form test the tables make themselves.
 */
#include "src/Data/UserUpdate/UserUpdateReflection.h"

#include "tests/src/Data/UserUpdate/FixtureTables.h"

#include "src/Data/UserUpdate/UserTableRegistry.h"

#include "engine/base/Exceptions.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace UserUpdateTests;
using Quarn::Api::Response::User::UserUpdate;

using StageTuple = std::tuple<int, int, int, int>; // chapter, stage, mode, clear rank

// Reads the rows out as plain values in list order, so a comparison with the result checks the
// order of the rows as well as their content.
std::vector<StageTuple> Stages() {
    std::vector<StageTuple> rows;
    for (const auto& row : *StageList::Instance()->GetList()) {
        rows.emplace_back(row->ChapterId(), row->StageId(), row->StageMode(), row->ClearRank());
    }
    return rows;
}

Wire::Stage WireStage(int chapter, int stage, int mode, int rank) {
    Wire::Stage row;
    row.ChapterId = chapter;
    row.StageId = stage;
    row.StageMode = mode;
    row.ClearRank = rank;
    return row;
}

// The stage table logs this sentence when the payload it is handed is not a list of stage records.
const std::string kSentenceStages = "渡されたデータがIEnumerable<Stage>型ではありません";

// Gives each test its own registry with four of the tables, then brings the shared tables to a
// known state.
class UserUpdateReflectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry gets functions that fetch the instance, not the instance itself. A clear
        // can install a new object for a table, and a pointer stored here would then lead to the
        // old one.
        m_Registry.Register("DayStaminaRecoveryCount", [] { return StaminaRecovery::Instance(); });
        m_Registry.Register("StageBattle", [] { return StageBattle::Instance(); });
        m_Registry.Register("Stages", [] { return StageList::Instance(); });
        m_Registry.Register("Wallet", [] { return Wallet::Instance(); });
        // The clear comes after the registrations, since it goes through this registry, and before
        // the rows are filled in, since it would empty them again.
        Applier().AllClear();
        // The table before each delta: A(1,1,1) with rank 1 and C(2,1,1).
        StageList::Instance()->Refresh(std::vector<Wire::Stage>{WireStage(1, 1, 1, 1), WireStage(2, 1, 1, 2)});
    }

    UserUpdateReflection Applier() const { return UserUpdateReflection(m_Registry); }

    // The ASSERT leaves just this helper when a text cannot be parsed. The calling test carries on
    // with unchanged tables and fails at its own checks.
    void Apply(const std::string& json) {
        const auto delta = UserUpdate::FromJson(json);
        ASSERT_TRUE(delta.has_value()) << json;
        Applier().Reflection(delta);
    }

    UserTableRegistry m_Registry;
};

// The first row has the key of the existing row A with a new rank, 3 instead of 1. The second,
// B(1,2,1), has a key the table lacks.
constexpr const char* kRowsAB =
    R"([{"ChapterId":1,"StageId":1,"StageMode":1,"ClearRank":3},{"ChapterId":1,"StageId":2,"StageMode":1,"ClearRank":1}])";

TEST_F(UserUpdateReflectionTest, AMergeUpdatesRowsInPlaceAndAppendsNewKeys) {
    const auto rowA = StageList::Instance()->GetStage(1, 1, 1);
    Apply(std::string(R"({"UpdateNames":["Stages"],"User":{"Stages":)") + kRowsAB + "}}");

    // A keeps its place and takes rank 3, C(2,1,1) stays although the payload does not mention it,
    // and B goes to the end. The order is thus the table's own and not that of the payload, where
    // B follows A directly.
    EXPECT_EQ(Stages(), (std::vector<StageTuple>{{1, 1, 1, 3}, {2, 1, 1, 2}, {1, 2, 1, 1}}));
    EXPECT_EQ(StageList::Instance()->GetStage(1, 1, 1), rowA) << "the same row object, updated";
    EXPECT_EQ(rowA->ClearRank(), 3);
}

TEST_F(UserUpdateReflectionTest, ARefreshInstallsNewRowsAndANewList) {
    // The old row and list are taken before the delta so that they can be compared with what the
    // refresh installs.
    const auto rowA = StageList::Instance()->GetStage(1, 1, 1);
    const auto listBefore = StageList::Instance()->GetList();
    Apply(std::string(R"({"RefreshNames":["Stages"],"User":{"Stages":)") + kRowsAB + "}}");

    // A refresh keeps nothing the payload lacks, so C is gone and the rows are in payload order.
    // The merge of the same two rows left three.
    EXPECT_EQ(Stages(), (std::vector<StageTuple>{{1, 1, 1, 3}, {1, 2, 1, 1}}));
    EXPECT_NE(StageList::Instance()->GetStage(1, 1, 1), rowA);
    EXPECT_EQ(rowA->ClearRank(), 1) << "an old row keeps its old values";
    EXPECT_EQ(listBefore->size(), 2u) << "a list taken before no longer follows the table";
}

// One delta applied to the fixture's two rows, with the rows expected afterwards. The name becomes
// part of the test's name, so it must be unique and made of letters and digits.
struct DeltaCase {
    const char* name;
    std::string delta;
    std::vector<StageTuple> expected;
    // The table's error sentence is logged.
    bool sentence;
};

class UserUpdateDeltas : public UserUpdateReflectionTest, public ::testing::WithParamInterface<DeltaCase> {};

TEST_P(UserUpdateDeltas, LeaveTheStagesAsExpected) {
    TestSupport::LogCapture log;
    Apply(GetParam().delta);
    EXPECT_EQ(Stages(), GetParam().expected);
    EXPECT_EQ(log.Contains(Engine::LogType::Error, kSentenceStages), GetParam().sentence);
    // Cases without the sentence must not log an error of another kind either, so a name that is
    // skipped is skipped without an error.
    if (!GetParam().sentence) {
        EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
    }
}

// These are the two rows the fixture installs before each delta, so a case that expects them
// expects no effect on the table.
const std::vector<StageTuple> kUnchanged = {{1, 1, 1, 1}, {2, 1, 1, 2}};

// Unregistered names, such as Units here, are passed over in silence, while a registered name
// whose payload is missing or malformed reaches the table and logs its sentence. When Stages is in
// both lists, a merge alone would have kept C and given three rows, so the two rows show that the
// refresh took effect. A name list of the wrong form is dropped as a whole, so the table is not
// asked at all and no sentence appears.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserUpdateDeltas,
    ::testing::Values(
        DeltaCase{"MergeOfAnEmptyArrayChangesNothing", R"({"UpdateNames":["Stages"],"User":{"Stages":[]}})", kUnchanged,
                  false},
        DeltaCase{
            "RefreshWithAnEmptyArrayEmptiesTheTable", R"({"RefreshNames":["Stages"],"User":{"Stages":[]}})", {}, false},
        DeltaCase{"NamedInBothListsEndsAsTheRefreshAlone",
                  std::string(R"({"RefreshNames":["Stages"],"UpdateNames":["Stages"],"User":{"Stages":)") + kRowsAB +
                      "}}",
                  {{1, 1, 1, 3}, {1, 2, 1, 1}},
                  false},
        DeltaCase{"NamesCompareCaseSensitively", R"({"UpdateNames":["stages"],"User":{"Stages":[{"ChapterId":9}]}})",
                  kUnchanged, false},
        DeltaCase{"UnknownNamesAreSkippedSilently", R"({"UpdateNames":["Unknown"],"RefreshNames":["Units"],"User":{}})",
                  kUnchanged, false},
        DeltaCase{"NoDeltaListsDoNothing", R"({"User":{"Stages":[]}})", kUnchanged, false},
        DeltaCase{"APayloadThatIsNoArray", R"({"UpdateNames":["Stages"],"User":{"Stages":{"ChapterId":9}}})",
                  kUnchanged, true},
        DeltaCase{"ANullPayload", R"({"RefreshNames":["Stages"],"User":{"Stages":null}})", kUnchanged, true},
        DeltaCase{"ARowWithAMemberOfTheWrongForm",
                  R"({"RefreshNames":["Stages"],"User":{"Stages":[{"ChapterId":9},{"ClearRank":"S"}]}})", kUnchanged,
                  true},
        DeltaCase{"APayloadRecordWithoutTheMember", R"({"RefreshNames":["Stages"],"User":{"Wallet":{}}})", kUnchanged,
                  true},
        DeltaCase{"NamesWithoutAPayloadRecord", R"({"UpdateNames":["Stages"],"RefreshNames":["Stages"]})", kUnchanged,
                  true},
        DeltaCase{"ANullPayloadRecord", R"({"RefreshNames":["Stages"],"User":null})", kUnchanged, true},
        DeltaCase{"ANameListOfTheWrongForm", R"({"RefreshNames":"Stages","User":{"Stages":[]}})", kUnchanged, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserUpdateReflectionTest, AWrongPayloadLeavesItsTableAndTheOtherNamesStillApply) {
    // The first three values are chapter, stage and mode, and the fourth is slot 1. They are
    // non-zero so that a record reset by mistake would show.
    StageBattle::Instance()->Refresh(Wire::StageBattle{1, 2, 3, 101, 0, 0, 0, 0, 0});
    TestSupport::LogCapture log;
    // The two bad payloads are named before the good one, so the new stage row can appear just if
    // the reflection goes on after a table has refused its data.
    Apply(R"({"UpdateNames":["StageBattle","DayStaminaRecoveryCount","Stages"],)"
          R"("User":{"StageBattle":[1,2],"DayStaminaRecoveryCount":"3","Stages":[{"ChapterId":5}]}})");

    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "渡されたデータがStageBattle型ではありません"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "渡されたデータがint型ではありません"));
    // The old values are still there, so the form of a payload is tested before anything in the
    // record is overwritten.
    EXPECT_EQ(StageBattle::Instance()->ChapterId(), 1);
    EXPECT_EQ(StageBattle::Instance()->Slot1(), 101);
    // The row names its chapter alone. The missing integers are read as 0, which gives the new key
    // (5,0,0), and the row is appended at the end.
    EXPECT_EQ(Stages().back(), (StageTuple{5, 0, 0, 0}));
}

TEST_F(UserUpdateReflectionTest, RecordsAndCountersTakeTheirPayloads) {
    Apply(
        R"({"UpdateNames":["StageBattle","DayStaminaRecoveryCount","Wallet"],"User":{)"
        R"("StageBattle":{"ChapterId":4,"Slot1":101},"DayStaminaRecoveryCount":2,"Wallet":{"Coin":18446744073709551615}}})");
    EXPECT_EQ(StageBattle::Instance()->ChapterId(), 4);
    // The map holds slots 1 to 6 even when the payload names one of them; the other five are 0.
    EXPECT_EQ(StageBattle::Instance()->Slot, (std::map<int, int>{{1, 101}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}));
    EXPECT_EQ(StaminaRecovery::Instance()->Step(), 2);
    EXPECT_EQ(Wallet::Instance()->Coin(), 18'446'744'073'709'551'615u);

    // A counter the payload record lacks is 0, as any missing integer member is;
    // a null one is no integer.
    Apply(R"({"RefreshNames":["DayStaminaRecoveryCount"],"User":{}})");
    // The counter stood at 2 before this delta, so the 0 really comes from the missing member.
    EXPECT_EQ(StaminaRecovery::Instance()->Step(), 0);
    // A non-zero value is set first. If null were read as 0, the step would fall from 5 to 0 and
    // the check below would see it.
    StaminaRecovery::Instance()->Update(std::int32_t{5});
    TestSupport::LogCapture log;
    Apply(R"({"RefreshNames":["DayStaminaRecoveryCount"],"User":{"DayStaminaRecoveryCount":null}})");
    EXPECT_EQ(StaminaRecovery::Instance()->Step(), 5);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "渡されたデータがint型ではありません"));
}

// These calls go past the JSON parser and the reflection, so they test the table's own check of
// the type in the std::any.
TEST_F(UserUpdateReflectionTest, PayloadsHandedDirectlyAreTestedForTheirForm) {
    TestSupport::LogCapture log;
    StageList::Instance()->Update(std::any(std::int32_t{1}));
    // The vector is empty but of another record type. It is refused by its type, whereas an empty
    // list of stage rows would have emptied the table.
    StageList::Instance()->Refresh(std::any(std::vector<Wire::StageChallenge>{}));
    StageList::Instance()->Update(std::any());
    EXPECT_EQ(Stages(), kUnchanged);
    // One error for each of the three calls: a number, a list of other records and an empty
    // std::any.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 3u);

    // A list of the right type is accepted and merged as a delta would be: C has its rank changed
    // from 2 to 3 and A is untouched.
    StageList::Instance()->Update(std::vector<Wire::Stage>{WireStage(2, 1, 1, 3)});
    EXPECT_EQ(Stages(), (std::vector<StageTuple>{{1, 1, 1, 1}, {2, 1, 1, 3}}));
}

// Clear installs a new StageBattle while the test still holds the old one. Update writes to
// whichever object is current, so code that kept an older pointer does not lose its write, but it
// also does not see the new values through that pointer.
TEST_F(UserUpdateReflectionTest, ARecordWrittenThroughAnOldObjectLandsInTheCurrentOne) {
    const auto old = StageBattle::Instance();
    StageBattle::Instance()->Clear();
    old->Update(Wire::StageBattle{7, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(StageBattle::Instance()->ChapterId(), 7);
    EXPECT_EQ(old->ChapterId(), 0);
}

// Both kinds of table are filled first, so that the clear has something to remove. Stages is
// replaced by a new object, while Wallet keeps its object and has its values reset, so a pointer
// to the wallet stays current across a clear.
TEST_F(UserUpdateReflectionTest, AllClearInstallsNewTablesOrResetsInPlaceAsEachTableSays) {
    StageBattle::Instance()->Refresh(Wire::StageBattle{1, 1, 1, 5, 0, 0, 0, 0, 0});
    Wallet::Instance()->Refresh(Wire::Wallet{0, 0, 0, 500});
    const auto oldStages = StageList::Instance();
    const auto oldWallet = Wallet::Instance();

    Applier().AllClear();

    EXPECT_NE(StageList::Instance(), oldStages);
    EXPECT_TRUE(StageList::Instance()->GetList()->empty());
    EXPECT_EQ(oldStages->GetList()->size(), 2u) << "whoever kept the old table still reads the old rows";
    // After a clear the slots have no value at all, which differs from a record that was read with
    // empty slots: that one has a map of six zeros.
    EXPECT_FALSE(StageBattle::Instance()->Slot.has_value());
    EXPECT_EQ(StageBattle::Instance()->ChapterId(), 0);
    EXPECT_EQ(Wallet::Instance(), oldWallet) << "reset in place";
    EXPECT_EQ(oldWallet->Coin(), 0u);
}

TEST_F(UserUpdateReflectionTest, AnAbsentDeltaDoesNothing) {
    TestSupport::LogCapture log;
    // The cast gives the null a pointer type, so this call takes the pointer form and the next one
    // the optional form.
    Applier().Reflection(static_cast<const UserUpdate*>(nullptr));
    Applier().Reflection(std::optional<UserUpdate>());
    EXPECT_EQ(Stages(), kUnchanged);
    // An absent delta is an ordinary case and leaves no entry of any level in the log.
    EXPECT_TRUE(log.Entries().empty());
}

// The registrations run in an order that differs from the registry's. The list comes back in the
// registry's fixed order and leaves out tables nobody registered.
TEST(UserTableRegistry, ListsTablesInRegistryOrderWhateverTheRegistrationOrder) {
    UserTableRegistry registry;
    registry.Register("DayStaminaRecoveryCount", [] { return StaminaRecovery::Instance(); });
    registry.Register("Stages", [] { return StageList::Instance(); });
    registry.Register("Wallet", [] { return Wallet::Instance(); });

    std::vector<std::string> names;
    for (const auto& table : registry.GetUserReflectionDataList()) {
        names.push_back(table->GetTableName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Wallet", "Stages", "DayStaminaRecoveryCount"}));
    // Three registered and 31 not make 34 tables in all. This number has to change when a table is
    // added to the registry.
    EXPECT_EQ(registry.UnregisteredTableNames().size(), 31u);
    EXPECT_TRUE(registry.IsRegistered("Stages"));
    EXPECT_FALSE(registry.IsRegistered("Units"));

    // The two failures differ: a known name registered twice is a duplicate key, while a name
    // outside the registry's fixed list, here one in the wrong case, is a bad argument.
    EXPECT_THROW(registry.Register("Stages", [] { return StageList::Instance(); }), Engine::DuplicateKeyException);
    EXPECT_THROW(registry.Register("stages", [] { return StageList::Instance(); }), Engine::ArgumentException);
}

} // namespace
