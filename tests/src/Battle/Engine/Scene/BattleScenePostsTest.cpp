// A whole battle scene ending in its result: the scene manager hands its own
// judge, Bastion, watchers and hand-off to the result submission, which posts
// through the real battle result client to a loopback API server.

#include "tests/src/Battle/Engine/Scene/ResultPostExpectations.h"

#include "src/Api/Connector/APIConnector.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/Battle/Engine/Bastion/IBastion.h"
#include "src/Battle/Presentation/Model/IBattleResult.h"
#include "src/Data/Supporter/SupporterData.h"
#include "src/Domain/Team/Model/ITeamDeckModel.h"
#include "tests/src/Battle/Engine/Units/LaneFixture.h"
#include "tests/support/BattleQuestDoubles.h"

#include "engine/net/WebRequest.h"
#include "engine/rx/CompositeDisposable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ClientsATests::FieldList;
using Kind = TestSupport::QuestDouble::Type;
using Quarn::Domain::MasterModel::VictoryCondition;

// Six cells: 1001, the supporter 1003 in the second, four empty.
class SupportedDeck final : public Quarn::Domain::Team::Model::ITeamDeckModel {
public:
    using Cells = std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>>;
    // The supporter object goes both into the second cell and into m_Supporter, so Supporter() and
    // TeamCellModels() name the same unit. Its place, counted from 1, is the slot 2 the posts are
    // expected to carry.
    SupportedDeck() {
        m_Supporter = TestSupport::MakeSupporter(3);
        m_Cells.push_back(std::make_shared<TestSupport::FakeUnitCell>(
            Quarn::Domain::Chara::UnitDataFactory::GetUnit(1001, 1, 5, 1, false)));
        m_Cells.push_back(std::make_shared<TestSupport::FakeUnitCell>(m_Supporter));
        while (m_Cells.size() < 6) m_Cells.push_back(std::make_shared<TestSupport::FakeUnitCell>(nullptr));
    }
    const Cells& TeamCellModels() const override { return m_Cells; }
    std::shared_ptr<const Quarn::Domain::Chara::ISupporterData> Supporter() const override { return m_Supporter; }

private:
    Cells m_Cells;
    std::shared_ptr<Quarn::Domain::Chara::SupporterData> m_Supporter;
};

class BattleScenePostsTest : public LaneTest::LaneFixture {
protected:
    // The API base URL must point at the loopback server, and that server's certificate must be
    // accepted, before a battle posts. These settings, the connector's neighbours and the
    // hand-off's team are reached through static calls, so the destructor has to undo them.
    BattleScenePostsTest() {
        Engine::WebRequest::SetExtraCaFile(ApiTests::Certificate().CaFile());
        App::Settings::Install(ApiTests::BuildSettingsWith({{"ApiBaseUrl", m_Api.Url("")}}));
        UrlDefine::ClearUrlDic();
        GlobalData& global = GlobalData::Get();
        global.localUserData.set_user_id("1001");
        global.localUserData.set_uuid("uuid-of-the-device");
        global.localUserData.set_uuid_check("hash-of-the-uuid");
        Quarn::Api::APIConnector::SetNeighbours(m_ConnectorNeighbours);
        // Both paths give the same answer, which is why one expected coin count of 1800 fits the
        // story and the survival case alike.
        const std::string answer = ClientsATests::Fixture("battle_result.json");
        for (const char* path : {"/v1/Stage/BattleResult", "/v1/Stage/Survival/BattleResult"}) {
            m_Api.Handle("POST", path, [answer](const TestSupport::LoopbackRequest&) {
                return TestSupport::LoopbackReply{200, answer};
            });
        }
        BattleDataController::Instance().SetTeam(std::make_shared<SupportedDeck>());
    }
    // Runs while the members still exist: the subscriptions end first, then the shared hand-off
    // and connector let go of this fixture's objects before those are destroyed.
    ~BattleScenePostsTest() override {
        m_Subscriptions.Dispose();
        BattleDataController::Instance().SetTeam(nullptr);
        Quarn::Api::APIConnector::SetNeighbours(nullptr);
        m_Api.Release();
        Engine::WebRequest::SetExtraCaFile(std::string());
        App::Settings::Uninstall();
    }

    // Steps until an end dialog has opened (and any post has been answered).
    bool StepToEndDialog() {
        return StepUntil(
            [&] {
                for (const auto& name : calls.Names()) {
                    // rfind with position 0 tests for a prefix only: "dialog.Result 2" and
                    // "survival.Result 0" match, a name holding "dialog." further on does not.
                    if (name.rfind("dialog.", 0) == 0 || name.rfind("survival.", 0) == 0) return true;
                }
                return false;
            },
            4000);
    }

    TestSupport::LoopbackServer m_Api{ApiTests::Certificate()};
    ApiTests::EventLog m_Events;
    // Built from m_Events, so it has to stay declared below it; members are initialised in
    // declaration order.
    std::shared_ptr<ApiTests::RecordingNeighbours> m_ConnectorNeighbours =
        std::make_shared<ApiTests::RecordingNeighbours>(m_Events);
    Rx::CompositeDisposable m_Subscriptions;
};

// Plays three battles one after another on one fixture and one server. What the recorders gathered
// must therefore be reset or counted from a mark in each round.
TEST_F(BattleScenePostsTest, TheScenesOutcomeBastionAndDeckReachTheServerAndTheEndDialog) {
    struct Case {
        const char* name;
        Kind kind;
        // A stage of 3 s: held out on a TimeOver stage (a win), run out on an Assault stage (a loss).
        VictoryCondition condition;
        // Hits the Bastion takes when it is made.
        int hits;
        // Empty means that the battle must post nothing, as after a story loss; otherwise the part
        // of the path after "/v1/".
        std::string path;
        FieldList fields;
        std::string dialog;
        int loseAnalytics;
    };
    // Cells 1 and 2 hold 1001 and the supporter. After the survival loss only 1001 is listed in
    // LockMembers, while the supporter is reported by IsLockBattleSupport and its own two fields.
    const Case cases[] = {
        {"a story win with the Bastion at 2 HP",
         Kind::Story,
         VictoryCondition::TimeOver,
         1,
         "Stage/BattleResult",
         {{"ClearRank", "2"}, {"BattleSupporterFriendId", "124000777"}, {"BattleSupporterSlot", "2"}},
         "dialog.Result 2",
         0},
        {"a story loss", Kind::Story, VictoryCondition::Assault, 0, "", {}, "dialog.Lose", 1},
        {"a survival loss",
         Kind::Survival,
         VictoryCondition::Assault,
         0,
         "Stage/Survival/BattleResult",
         {{"ClearRank", "1"},
          {"BossValues", ""},
          {"LockMembers", "1001"},
          {"BattleSupporterFriendId", "124000777"},
          {"BattleSupporterSlot", "2"},
          {"IsLockBattleSupport", "1"}},
         "survival.Result 0",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the dialog of the previous battle would satisfy StepToEndDialog at once.
        calls.calls.clear();
        analytics->loses = 0;
        // The server keeps earlier requests. The story win posts one and the story loss none, so
        // the survival case starts at 1 and expects exactly one request beyond it.
        const std::size_t before = m_Api.Requests().size();
        quest->type = c.kind;
        StartBattle(TestSupport::MakeStage(1, c.condition, 1, 3));
        // A fatal failure inside a helper returns from that helper only, so the test has to stop
        // itself here.
        ASSERT_FALSE(HasFatalFailure());
        // Needs the locator of the battle just started, and must be in place before the Bastion is
        // made, or the hits would be missed. One hit leaves 2 HP, seen again in ClearRank 2 and
        // "dialog.Result 2".
        m_Subscriptions.Add(BattleLocator()->Resolve<AppBattle::IEventBus>()->OnCreatedBastion().Subscribe(
            [hits = c.hits](const AppBattle::BastionPtr& bastion) {
                for (int i = 0; i < hits; ++i) bastion->Damage();
            }));
        ToBattleProper();
        ASSERT_TRUE(StepToEndDialog());

        ClientsATests::ExpectPosted(m_Api.Requests(), before, c.path, c.fields);
        if (!c.path.empty()) {
            ASSERT_TRUE(neighbours->endResult);
            EXPECT_EQ(neighbours->endResult->Coin(), 1800) << "the answer's result, translated";
        }
        EXPECT_NE(calls.Find(c.dialog), nullptr) << c.dialog;
        EXPECT_EQ(analytics->loses, c.loseAnalytics);
        // Clear ends this battle's subscription but leaves the container usable for the next
        // round; Dispose, as in the destructor, would end it for good.
        m_Subscriptions.Clear();
    }
}

} // namespace
