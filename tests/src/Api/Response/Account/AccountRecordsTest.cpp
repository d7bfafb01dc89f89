// The account answers' parsers, the login bonuses kept from the last login, and
// the badge updater with its exchange rule.

#include "src/Api/Response/Account/AppVersionApiResponse.h"
#include "src/Api/Response/Account/DebugApiListApiResponse.h"
#include "src/Api/Response/Account/HomeApiResponse.h"
#include "src/Api/Response/Account/MasterApiResponse.h"
#include "src/Api/Response/Account/MasterVersionApiResponse.h"
#include "src/Api/Response/Account/TakeOverApiResponses.h"
#include "src/Api/Response/Account/UserApiResponse.h"
#include "src/Data/Badge/Usecase/UpdateBadgeUseCase.h"
#include "src/Data/Master/Base/JsonAccess.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "src/Data/MasterModel/Unit/UnitGrowthTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/User/Badge.h"
#include "src/Data/User/LoginData.h"
#include "src/Data/User/Unit/UnitList.h"
#include "src/Data/User/Wallet/UnitPieceList.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace Response = Quarn::Api::Response;
using Quarn::ApiBase::Response::AnswerParseException;

TEST(AccountRecordsTest, TypedAnswersReadTheirResultsAndRefuseBodiesTheyCannotRead) {
    // Parse hands back a pointer to a base type, so the cast also checks that the concrete answer
    // type was built. The null test comes first in the ASSERT because && then keeps Result from
    // being read through a null pointer.
    const auto app = std::dynamic_pointer_cast<Response::AppVersionApiResponse>(Response::AppVersionApiResponse::Parse(
        R"({"Code":0,"Result":{"AppVersion":"1.10.0","PlayStoreUrl":"https://play.example/app","AppStoreUrl":"x"}})"));
    ASSERT_TRUE(app && app->Result);
    EXPECT_EQ(app->Result->AppVersion, "1.10.0");
    EXPECT_EQ(app->Result->PlayStoreUrl, "https://play.example/app");

    const auto check = std::dynamic_pointer_cast<Response::TakeOverCheckApiResponse>(
        Response::TakeOverCheckApiResponse::Parse(R"({"Code":0,"Result":{"UserId":77}})"));
    ASSERT_TRUE(check && check->Result);
    EXPECT_EQ(check->Result->UserId, 77);

    const auto debug =
        std::dynamic_pointer_cast<Response::DebugApiListApiResponse>(Response::DebugApiListApiResponse::Parse(
            R"({"Code":0,"Result":{"ApiList":[{"URL":"User/AddCoin","Title":"Coins","PostKeyList":["Amount"]}]}})"));
    // The size check must be an ASSERT: the next line indexes element 0, which would be undefined
    // on an empty list.
    ASSERT_TRUE(debug && debug->Result && debug->Result->ApiList.size() == 1);
    EXPECT_EQ(debug->Result->ApiList[0].PostKeyList, std::vector<std::string>{"Amount"});

    // Three depths of failure: text that is no JSON, a wrong type in the common Code field, and a
    // wrong type inside Result. Each must throw instead of leaving a default such as a zero
    // UserId.
    for (const char* body : {"not json", R"({"Code":"zero"})", R"({"Code":0,"Result":{"UserId":"seventy"}})"}) {
        EXPECT_THROW(Response::TakeOverCheckApiResponse::Parse(body), AnswerParseException) << body;
    }
    EXPECT_THROW(Response::HomeApiResponse::Parse(R"({"Code":0,"Result":{"Badge":{"Present":"four"}}})"),
                 AnswerParseException);
}

TEST(AccountRecordsTest, TheAccountAndMasterParsersFallBackToAnEmptyAnswerMarkedUnreadable) {
    // Created before the parse so that errors written while parsing are captured.
    TestSupport::LogCapture log;
    // Unlike the parsers in the test above, this one must not throw: the caller gets an answer of
    // the right type and has to ask IsUnreadable() before using it.
    const auto user =
        Response::UserApiResponse::Parse(R"({"Code":0,"Result":{"User":{"Password":"p4ss","UserId":7}}})");
    ASSERT_TRUE(std::dynamic_pointer_cast<Response::UserApiResponse>(user));
    EXPECT_TRUE(user->IsUnreadable());
    EXPECT_FALSE(log.Contains(Engine::LogType::Error, "p4ss")) << "the body is logged with its password masked";

    // A truncated array leaves Result without a value, yet JsonData still holds the raw text
    // exactly as received.
    const auto master = Response::MasterApiResponse::Parse("[1,2");
    const auto typed = std::dynamic_pointer_cast<Response::MasterApiResponse>(master);
    ASSERT_TRUE(typed);
    EXPECT_TRUE(typed->IsUnreadable());
    EXPECT_FALSE(typed->Result.HasValue());
    EXPECT_EQ(typed->JsonData, "[1,2");
}

TEST(AccountRecordsTest, AMasterAnswerKeepsItsResultForTheTableThatAsked) {
    const auto answer = std::dynamic_pointer_cast<Response::MasterApiResponse>(Response::MasterApiResponse::Parse(
        R"({"Code":0,"MasterVersionSum":31,"Result":{"Chapters":[{"ChapterId":1,"Name":"序章"}],"Unknown":[]}})"));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->IsUnreadable());
    EXPECT_EQ(answer->MasterVersionSum, 31);
    ASSERT_TRUE(answer->Result.HasValue());
    App::IMasterTable* chapters = App::MasterTableRegistry::Find("Chapters");
    ASSERT_NE(chapters, nullptr);
    // The whole Result is handed over and the table picks out its own member: "Chapters" is
    // imported and the unrelated "Unknown" does no harm.
    ASSERT_TRUE(chapters->Import(answer->Result));
    EXPECT_EQ(chapters->GetListJson(), R"([{"ChapterId":1,"Name":"序章"}])");
    // The table belongs to the registry and outlives this test, so the imported row is removed
    // again.
    chapters->DeleteData();

    // A missing Result and a null one both count as readable answers without data, which keeps
    // them apart from the unreadable case.
    for (const char* body : {R"({"Code":0})", R"({"Code":0,"Result":null})"}) {
        const auto empty =
            std::dynamic_pointer_cast<Response::MasterApiResponse>(Response::MasterApiResponse::Parse(body));
        ASSERT_TRUE(empty) << body;
        EXPECT_FALSE(empty->IsUnreadable()) << body;
        EXPECT_FALSE(empty->Result.HasValue()) << body;
    }

    // The result record names every table of the loader (and the shop costs,
    // which are never downloaded).
    const auto& members = Response::MasterApiResponseData::MemberNames();
    // A table added to the load list without a matching member in the result record fails here,
    // with its name in the message.
    for (std::string_view name : App::MasterTableRegistry::LoadListNames()) {
        EXPECT_NE(std::find(members.begin(), members.end(), name), members.end()) << name;
    }
    EXPECT_NE(std::find(members.begin(), members.end(), "ShopPrizeItemCostSettings"), members.end());
}

TEST(AccountRecordsTest, TheKeptVersionListReadsBackWhatWasWritten) {
    Response::MasterVersionApiResponse answer;
    answer.Code = 0;
    // Result is empty on a fresh answer and has to be created before VersionList can be reached
    // through it.
    answer.Result.emplace();
    answer.Result->VersionList = {{"Units", 3}, {"Stages", 12}};
    const auto back = Response::MasterVersionApiResponse::FromJson(answer.ToJson());
    ASSERT_TRUE(back && back->Result);
    ASSERT_EQ(back->Result->VersionList.size(), 2u);
    EXPECT_EQ(back->Result->VersionList[1].Name, "Stages");
    EXPECT_EQ(back->Result->VersionList[1].Version, 12);

    TestSupport::LogCapture log;
    // A number where the list belongs yields an empty return value and a logged error, not an
    // exception.
    EXPECT_FALSE(Response::MasterVersionApiResponse::FromJson("{\"Result\":{\"VersionList\":7}}"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "master version list"));
}

// A stand-in for the login bonus dialog's model.
struct BonusModel {
    // LoginBonusList receives just the model type, so a model must be constructible from one
    // LoginBonusData.
    explicit BonusModel(const Response::LoginBonusData& data) : id(data.LoginBonusId), priority(data.Priority) {}
    int id;
    int priority;
};

TEST(LoginDataTest, BonusesComeHighestPriorityFirstAndEqualOnesInAnswerOrder) {
    using Quarn::Domain::User::LoginData;
    LoginData data;
    // Before the first answer there is no list at all, which differs from the present but empty
    // list checked at the end.
    EXPECT_FALSE(data.LoginBonusList<BonusModel>());

    std::vector<Response::LoginBonusData> answer(4);
    // Ids 1 to 4 get priorities 1, 5, 5, 3, so the expected order is 2, 3, 4, 1. Ids 2 and 3 tie
    // at 5, which makes the result depend on equal entries keeping their order.
    const int priorities[] = {1, 5, 5, 3};
    for (int i = 0; i < 4; ++i) {
        answer[static_cast<std::size_t>(i)].LoginBonusId = i + 1;
        answer[static_cast<std::size_t>(i)].Priority = priorities[i];
    }
    data.ReflectionResponseData(answer);
    const auto models = data.LoginBonusList<BonusModel>();
    ASSERT_TRUE(models);
    std::vector<int> ids;
    for (const BonusModel& model : *models) ids.push_back(model.id);
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(data.ResponseDataList->front().LoginBonusId, 1) << "the kept list keeps the answer's order";

    data.ReflectionResponseData(std::nullopt);
    EXPECT_EQ(data.LoginBonusList<BonusModel>()->size(), 4u) << "an answer without a list keeps the kept one";
    // An empty list, unlike a missing one, does replace the four kept bonuses.
    data.ReflectionResponseData(std::vector<Response::LoginBonusData>{});
    ASSERT_TRUE(data.LoginBonusList<BonusModel>());
    EXPECT_TRUE(data.LoginBonusList<BonusModel>()->empty());
}

// The badge, the unit and piece lists and the master tables are process-wide instances. Resetting
// them both before and after each test keeps leftovers from deciding a result here and keeps these
// rows out of other tests.
class BadgeTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() {
        auto& badge = Quarn::Domain::User::Badge::Instance();
        badge.SetIsShowMissionBadge(false);
        badge.SetPresentCount(0);
        badge.SetIsShowCharaBadge(false);
        badge.SetIsShowGachaBadge(false);
        Quarn::Domain::User::UnitList::Instance()->Clear();
        Quarn::Domain::User::UnitPieceList::Instance()->Clear();
        Quarn::Domain::MasterModel::UnitExchangeSettings::GetInstance().DeleteData();
        Quarn::Domain::MasterModel::Units::GetInstance().DeleteData();
    }
    static void Owned(int unitId) {
        Quarn::Api::Response::User::Unit unit;
        unit.Id = "u" + std::to_string(unitId);
        unit.UnitId = unitId;
        Quarn::Domain::User::UnitList::Instance()->Update(std::vector<Quarn::Api::Response::User::Unit>{unit});
    }
    static void Pieces(int unitId, int amount) {
        Quarn::Domain::User::UnitPieceList::Instance()->Update(
            std::vector<Quarn::Api::Response::User::UnitPiece>{{unitId, amount}});
    }
    static void Exchangeable(int unitId) {
        // The view points into a temporary string that lives until the end of this statement, long
        // enough for the call; don't move the view into a variable of its own.
        Quarn::Domain::MasterModel::UnitExchangeSettings::GetInstance().LoadLocalData(
            std::string_view("[{\"UnitId\":" + std::to_string(unitId) + "}]"));
    }
    static void MasterUnit(int unitId, bool shown) {
        Quarn::Domain::MasterModel::Units::GetInstance().LoadLocalData(std::string_view(
            "[{\"UnitId\":" + std::to_string(unitId) + ",\"ImageName\":\"1\",\"SkeletonImageName\":\"1\"," +
            "\"IsShow\":" + (shown ? "1" : "0") + "}]"));
    }

    // Being a member declared ahead of the use case, the capture is in place before SetUp runs and
    // outlasts the use case.
    TestSupport::LogCapture log;
    Quarn::Domain::Badge::Usecase::UpdateBadgeUseCase useCase;
};

TEST_F(BadgeTest, TheHomeBadgeSetsMissionPresentAndGachaButNeverTheUnitBadge) {
    auto& badge = Quarn::Domain::User::Badge::Instance();
    useCase.UpdateCharaBadge(false);
    // All three flags are true, so the unit badge staying false shows that the home answer doesn't
    // touch it.
    useCase.UpdateHomeBadge(Response::HomeBadge{7, true, true, true});
    EXPECT_TRUE(badge.IsShowMissionBadge());
    EXPECT_EQ(badge.PresentCount(), 7);
    EXPECT_TRUE(badge.IsShowGachaBadge());
    EXPECT_FALSE(badge.IsShowCharaBadge());

    // The second answer shows that these values are overwritten in both directions, not just
    // switched on.
    useCase.UpdateHomeBadge(Response::HomeBadge{0, false, false, false});
    EXPECT_FALSE(badge.IsShowMissionBadge());
    EXPECT_EQ(badge.PresentCount(), 0);
    EXPECT_FALSE(badge.IsShowGachaBadge());
}

TEST_F(BadgeTest, AUnitCanBeHadForItsPiecesFromOneHundredAndFiftyUnlessItIsListedAsOwned) {
    struct Case {
        const char* what;
        int pieces;   // 0: none held
        bool setting; // an exchange-settings row
        int owned;    // 0 not owned, 1 owned and shown, 2 owned but not shown
        bool expected;
    };
    const Case cases[] = {
        {"150 pieces", 150, true, 0, true},
        {"149 pieces", 149, true, 0, false},
        {"no pieces", 0, true, 0, false},
        {"no exchange setting", 500, false, 0, false},
        {"owned and shown", 500, true, 1, false},
        {"owned, not shown: the pieces decide", 150, true, 2, true},
        {"owned, not shown, too few", 10, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole table, so every row needs its own reset. Otherwise "no
        // exchange setting" would inherit the setting of the row before it and, with 500 pieces,
        // come out true.
        Reset();
        if (c.pieces > 0) Pieces(1001, c.pieces);
        if (c.setting) Exchangeable(1001);
        // Rows with owned 0 get no master unit either, so "150 pieces" also shows that the
        // exchange doesn't depend on one. With owned 2 the master row is written with IsShow 0.
        if (c.owned > 0) {
            MasterUnit(1001, c.owned == 1);
            Owned(1001);
        }
        EXPECT_EQ(useCase.CanExchangeUnit(1001), c.expected);
    }
}

TEST_F(BadgeTest, PieceIdsSetTheUnitBadgeWhenOneQualifiesAndNeverClearIt) {
    auto& badge = Quarn::Domain::User::Badge::Instance();
    // Just 1001 can qualify: 1002 has the pieces but no setting, and 1003 has neither. The second
    // Pieces call must add to the list, not replace it, or 1001 would lose its 200.
    Exchangeable(1001);
    Pieces(1001, 200);
    Pieces(1002, 200);

    useCase.GetUnitPieceIds({});
    EXPECT_FALSE(badge.IsShowCharaBadge());
    useCase.GetUnitPieceIds({1002, 1003});
    EXPECT_FALSE(badge.IsShowCharaBadge()) << "1002 has no exchange setting";
    // The qualifying id comes last, so the search must go on past 1002.
    useCase.GetUnitPieceIds({1002, 1001});
    EXPECT_TRUE(badge.IsShowCharaBadge());
    // No id qualifies here, yet the badge stays set; clearing it takes an explicit
    // UpdateCharaBadge(false).
    useCase.GetUnitPieceIds({1002});
    EXPECT_TRUE(badge.IsShowCharaBadge()) << "kept";
    useCase.UpdateCharaBadge(false);
    EXPECT_FALSE(badge.IsShowCharaBadge());
}

} // namespace
