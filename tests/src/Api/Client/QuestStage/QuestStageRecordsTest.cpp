// The answers of the running event, the day's survival rules and the reward-up
// campaigns, as the quest screens' repositories request them from the API server
// on loopback and read them into their records.

#include "tests/src/Api/Client/LoopbackClientsFixture.h"

#include "src/Api/Client/Common/EndpointRequest.h"
#include "src/Api/Client/QuestStage/EventStageApiResponse.h"
#include "src/Api/Client/QuestStage/StageResultEffectApiResponse.h"
#include "src/Api/Client/QuestStage/SurvivalApiResponse.h"

namespace FeatureClientsB {
namespace {

using Quarn::Api::ResponsePointer;
using Quarn::Api::Response::EventStageApiResponse;
using Quarn::Api::Response::StageResultEffectApiResponse;
using Quarn::Api::Response::SurvivalApiResponse;
using Quarn::Domain::MasterModel::ItemType;
namespace EndpointRequest = Quarn::Api::EndpointRequest;

// Holds the steps the record tests share, so that each test is left with reading its fixture's
// values. Every Fetch also checks the request on the wire.
class QuestStageRecordsTest : public ClientsTest {
protected:
    // The answer of a GET of the endpoint, read by the parser.
    ResponsePointer Fetch(UrlDefine::Kind kind, Quarn::ApiBase::Response::JsonResponseParser parser,
                          const std::string& path, const std::string& fixture) {
        // The answer is set up before the request is queued, so the server already has it when the
        // request arrives.
        Reply(path, Fixture(fixture));
        ResponsePointer answer;
        // The callback writes to a local by reference, so the pump has to finish before this
        // function returns. If no callback comes, the result stays null, which is why the tests
        // check the pointer before reading through it.
        EXPECT_TRUE(EndpointRequest::Queue(
            kind, std::nullopt, [&](const ResponsePointer& a) { answer = a; }, {}, Quarn::Api::ApiType::None,
            std::move(parser)));
        PumpUntilIdle();
        const auto requests = api->Requests();
        EXPECT_FALSE(requests.empty());
        // EXPECT does not stop, and ASSERT cannot be used in a function that returns a value, so
        // this test guards back() against an empty list.
        if (!requests.empty()) {
            EXPECT_EQ(requests.back().method, "GET");
            // Looks at the last request, because a test may fetch more than once. The full target
            // is compared, so an unexpected query would fail here.
            EXPECT_EQ(requests.back().target, "/v1/" + path);
            ExpectIdentityHeaders(requests.back());
        }
        return answer;
    }
};

TEST_F(QuestStageRecordsTest, TheEventLineupReadsTheMasterRowsOfItsStages) {
    // Fetch returns the common response pointer; AnswerAs turns it into the record the parser
    // made. Each level is then checked before use, since the lineup sits behind two more pointers.
    const auto answer = EndpointRequest::AnswerAs<EventStageApiResponse>(
        Fetch(UrlDefine::Kind::Event, EventStageApiResponse::Parse, "Stage/Event", "event_stage.json"));
    ASSERT_TRUE(answer && answer->Result && answer->Result->Lineup);
    const auto& lineup = *answer->Result->Lineup;
    EXPECT_EQ(lineup.Id, 12);
    EXPECT_EQ(lineup.EventId, 3);
    EXPECT_EQ(lineup.Name, "春の防衛戦");
    EXPECT_EQ(lineup.StageEndDate, "2024-05-08 23:59:59");
    EXPECT_EQ(lineup.Priority, 100);

    ASSERT_EQ(lineup.Stages.size(), 2u);
    // The key is built from three columns of the row, so this one comparison shows that all three
    // were read.
    EXPECT_EQ(lineup.Stages[0]->GetPrimaryKey(), (App::TupleKey<int, int, int>(3, 1, 1)));
    EXPECT_EQ(lineup.Stages[0]->ResetCostDiamond, 50);
    EXPECT_EQ(lineup.Stages[1]->VictoryCondition, Quarn::Domain::MasterModel::VictoryCondition::BossAssault);
    EXPECT_EQ(lineup.Stages[1]->ChallengeLimit, 0) << "a missing member keeps its default";
    ASSERT_EQ(lineup.StageEnemies.size(), 1u);
    EXPECT_EQ(lineup.StageEnemies[0]->EnemyId, 50010);
    EXPECT_EQ(lineup.StageEnemies[0]->SpawnWaitTime, 1500);
    ASSERT_EQ(lineup.StageScenarioSettings.size(), 1u);
    EXPECT_EQ(lineup.StageScenarioSettings[0]->ScenarioKey, "event03_01_before");
    ASSERT_EQ(lineup.BossStages.size(), 1u);
    EXPECT_EQ(lineup.BossStages[0]->ChallengeLimit, 3);
    // The null row counts towards the size. Code that walks this list must test each pointer
    // before using it.
    ASSERT_EQ(lineup.BossStageEnemies.size(), 2u);
    EXPECT_TRUE(lineup.BossStageEnemies[0]->IsBoss);
    EXPECT_EQ(lineup.BossStageEnemies[1], nullptr) << "a null row stays null, for the import to drop";
    EXPECT_TRUE(lineup.Badge.GachaBox);
    EXPECT_FALSE(lineup.Badge.Mission);
}

TEST_F(QuestStageRecordsTest, TheSurvivalRulesReadTheDaysLimitAndTheStageRewards) {
    const auto answer = EndpointRequest::AnswerAs<SurvivalApiResponse>(
        Fetch(UrlDefine::Kind::SurvivalInformation, SurvivalApiResponse::Parse, "Stage/Survival/Information",
              "survival.json"));
    ASSERT_TRUE(answer && answer->Result);
    EXPECT_EQ(answer->Result->DayChallengeLimit, 3);
    const auto& rewards = answer->Result->StageRewards;
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[0].ItemType, ItemType::SurvivalMedal);
    EXPECT_EQ(rewards[0].Amount, 30);
    EXPECT_EQ(rewards[1].ItemType, ItemType::Coin);
    // Still below 2,147,483,647, the largest signed 32-bit value, so it has to come through whole.
    EXPECT_EQ(rewards[1].Amount, 2'000'000'000);
    EXPECT_EQ(rewards[2].StageMode, 2);
    EXPECT_EQ(rewards[2].StageId, 5);
    // Compared as a number because the enum has no name for 99. The parser keeps the raw value
    // instead of rejecting the whole answer, so a switch over ItemType needs to cope with values
    // outside the enum.
    EXPECT_EQ(static_cast<int>(rewards[2].ItemType), 99) << "a kind the client does not know is carried";
    EXPECT_EQ(rewards[2].ItemId, 7);
}

TEST_F(QuestStageRecordsTest, TheRewardUpCampaignsReadByStageKind) {
    const auto answer = EndpointRequest::AnswerAs<StageResultEffectApiResponse>(
        Fetch(UrlDefine::Kind::StageResultEffect, StageResultEffectApiResponse::Parse, "Stage/ResultEffect",
              "stage_result_effect.json"));
    ASSERT_TRUE(answer && answer->Result);
    // A reference into the answer, which stays valid through the second fetch below because answer
    // still owns the record.
    const auto& info = answer->Result->StageResultEffectInfo;
    ASSERT_EQ(info.StageResultEffect.size(), 1u);
    EXPECT_EQ(info.StageResultEffect[0].StageMode, 2);
    EXPECT_EQ(info.StageResultEffect[0].EffectType, 2);
    EXPECT_EQ(info.StageResultEffect[0].EffectRate, 15000);
    EXPECT_EQ(info.StageResultEffect[0].Info, "ハード限定");
    ASSERT_EQ(info.SpecialStageResultEffect.size(), 1u);
    EXPECT_EQ(info.SpecialStageResultEffect[0].EndDate, "2024-05-03 23:59:59");
    // Campaigns are kept in a separate list for each kind of stage. Only the size check makes the
    // reads of element 0 valid, so it comes first for every list.
    ASSERT_EQ(info.EventStageResultEffect.size(), 1u);
    EXPECT_EQ(info.EventStageResultEffect[0].EventId, 3);
    EXPECT_EQ(info.EventStageResultEffect[0].EffectRate, 5000);
    ASSERT_EQ(info.SurvivalStageResultEffect.size(), 1u);
    EXPECT_EQ(info.SurvivalStageResultEffect[0].StageResultEffectId, 44);
    EXPECT_EQ(info.SurvivalStageResultEffect[0].EffectType, 4);
    EXPECT_EQ(info.SurvivalStageResultEffect[0].ConditionType, 1);
    EXPECT_EQ(info.SurvivalStageResultEffect[0].Title, "メダル+50%");

    // Arrays left out or null are empty: no campaign runs there.
    const auto none = EndpointRequest::AnswerAs<StageResultEffectApiResponse>(
        Fetch(UrlDefine::Kind::StageResultEffect, StageResultEffectApiResponse::Parse, "Stage/ResultEffect",
              "stage_result_effect_none.json"));
    // The record itself must still be there; just its lists are empty, so a reader can loop over
    // them without a null check.
    ASSERT_TRUE(none && none->Result);
    EXPECT_TRUE(none->Result->StageResultEffectInfo.StageResultEffect.empty());
    EXPECT_TRUE(none->Result->StageResultEffectInfo.EventStageResultEffect.empty());
    EXPECT_TRUE(none->Result->StageResultEffectInfo.SurvivalStageResultEffect.empty());
}

// An answer that is not the record (a text where a number belongs) is not handed
// on: the connector treats it as a failed transfer and asks the player.
TEST_F(QuestStageRecordsTest, AnUnreadableAnswerReachesNoCallback) {
    // Valid JSON with a success code, so the failure can only come from the parser meeting "three"
    // where it reads a number.
    Reply("Stage/Survival/Information", R"({"Code":200,"Result":{"DayChallengeLimit":"three"}})");
    int succeeded = 0;
    // Queued directly instead of through Fetch, because this test counts callbacks and waits for a
    // dialog rather than for an answer.
    EndpointRequest::Queue(
        UrlDefine::Kind::SurvivalInformation, std::nullopt, [&](const ResponsePointer&) { ++succeeded; }, {},
        Quarn::Api::ApiType::None, SurvivalApiResponse::Parse);
    PumpUntilDialogs(1);
    EXPECT_EQ(succeeded, 0);
    // A yes/no dialog, so the player gets a choice and not just a notice.
    EXPECT_EQ(modal->Last().kind, ApiTests::DialogKind::ErrorYesNo);
}

} // namespace
} // namespace FeatureClientsB
