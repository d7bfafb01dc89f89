// Announcement banners in a battle scene on the lane: which events queue which
// texts, the names and counts filled in, and the queue played one banner after
// another on real frames, also while the battle is paused.

#include "src/Battle/Engine/SystemInformation/BattleSystemInformation.h"
#include "src/Battle/Engine/Bastion/IBastion.h"
#include "src/Battle/Engine/SortieCost/ISortieCost.h"
#include "src/Battle/Engine/Statistics/IStatistics.h"
#include "src/Battle/Engine/SystemInformation/BattleSystemInformationModel.h"
#include "src/Battle/Engine/SystemInformation/BattleSystemInformationPlayer.h"
#include "src/Battle/Engine/UnitData/IUnitDataProvider.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "tests/src/Battle/Engine/Units/LaneFixture.h"
#include "tests/support/BattleQuestDoubles.h"

#include "tests/engine/ui/TextFixture.h"

#include "engine/core/Object.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/rx/FrameClock.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Quarn::Domain::Battle::Model::BattleSystemInformationModel;
using Quarn::Domain::Battle::Model::InfomationTriggerCondition;
using Quarn::Domain::Battle::UseCase::BattleSystemInformationPlayer;
using Quarn::Domain::Battle::UseCase::IBattleSystemInformationUseCase;
using Quarn::Domain::MasterModel::VictoryCondition;
using Quarn::Presentation::Battle::View::BattleSystemInformation;

// A bastion with hit points fixed at construction, out of a maximum of 3. Damage and
// ChangeUnitState do nothing, so the value a test sends with a damage event is the value the
// banner code reads.
class BastionDouble final : public AppBattle::IBastion {
public:
    explicit BastionDouble(int hp) : hp(hp) {}
    Rx::Observable<::UnitState> OnChangeState() const override { return state; }
    Rx::Observable<Rx::Unit> OnDamage() const override { return damage; }
    Rx::Observable<Rx::Unit> OnDead() const override { return dead; }
    std::int32_t NowHp() const override { return hp; }
    std::int32_t MaxHp() const override { return 3; }
    void ChangeUnitState(::UnitState) override {}
    void Damage() override {}

    int hp;
    Rx::Subject<::UnitState> state;
    Rx::Subject<Rx::Unit> damage, dead;
};

// The few columns of a stage-enemy row that the banners depend on. Start turns each entry into a
// full row.
struct Enemy {
    int enemyId;
    int wave;
    bool isBoss;
    bool isNamed;
};

// Runs a battle and logs its banners. Start builds the scene and hooks Record to the frame clock,
// Record notes each banner as it begins, and Played steps frames until the queue is empty and
// hands over what was noted.
class BannerTest : public LaneTest::LaneFixture {
protected:
    ~BannerTest() override {
        // The recorder's callback captures this fixture, so it is cut first. The team and the
        // table are shared by the process and are put back for the tests that follow.
        recorder.Dispose();
        BattleDataController::Instance().SetTeam(nullptr);
        App::MasterTableRegistry::Find("BattleBases")->DeleteData();
    }

    // A battle of `condition` over `enemies` (stage-enemy ids from 1 in list
    // order), the lane's unit manager running, the opening not yet played.
    void Start(VictoryCondition condition, const std::vector<Enemy>& enemies, int limitTime = 180) {
        std::vector<std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStageEnemy>> rows;
        // Starting at 1 gives a stage without enemies one wave too.
        int maxWave = 1;
        int id = 1;
        for (const Enemy& e : enemies) {
            auto row = std::make_shared<Quarn::Domain::Battle::Model::BattleEnemy>();
            row->SetId(id++);
            row->SetEnemyId(e.enemyId);
            row->SetSpawnWave(e.wave);
            row->SetSpawnLimit(1);
            row->SetIsBoss(e.isBoss);
            row->SetIsNamed(e.isNamed);
            rows.push_back(std::move(row));
            maxWave = std::max(maxWave, e.wave);
        }
        // The stage has to be set before the scene loads and the manager initializes, because the
        // battle is built from it.
        BattleDataController::Instance().SetStage(TestSupport::MakeStage(maxWave, condition, 1, limitTime),
                                                  std::move(rows), nullptr, nullptr);
        Engine::SceneManager::LoadScene("Battle");
        Step();
        manager = Engine::Object::FindObjectOfType<AppBattle::BattleSceneManager>();
        ASSERT_TRUE(manager);
        manager->StartCoroutine(manager->Initialize());
        Step();
        ASSERT_TRUE(Lane() && Lane()->IsInitialized());
        // Replaces the lane's enemy spawner before the battle proper, so that a test can spawn
        // enemies with sheets of its own making.
        enemySpawner = std::make_shared<LaneTest::EnemySpawnerDouble>();
        Lane()->SetEnemySpawner(enemySpawner);
        bus = BattleLocator()->Resolve<AppBattle::IEventBus>();
        observer = BattleLocator()->Resolve<AppBattle::IEventObserver>();
        // The cast down to the concrete player gives the tests its Executor and its Reserve.
        player = std::dynamic_pointer_cast<BattleSystemInformationPlayer>(
            BattleLocator()->Resolve<IBattleSystemInformationUseCase>());
        ASSERT_TRUE(player);
        view = Engine::Object::FindObjectOfType<BattleSystemInformation>();
        ASSERT_TRUE(view);
        // Hooked up last, since Record reads the player and the view on each frame.
        recorder = Rx::FrameClock::Subscribe([this] { Record(); });
    }

    // Takes the banner view out of the scene: banners are used up unseen.
    void RemoveView() {
        Engine::Object::Destroy(view->gameObject());
        // The step lets the removal take effect. From then on the handle tests as false and Record
        // leaves out its checks of the view.
        Step();
    }

    // The banners that started since the last call, stepping frames until the
    // queue is empty.
    std::vector<std::string> Played(int limit = 5000) {
        // The limit keeps a queue that never empties from hanging the run. The test then fails on
        // the list it compares.
        for (int frame = 0; frame < limit && !player->Executor().Done(); ++frame) Step();
        auto out = std::move(played);
        // A moved-from vector has no guaranteed content, so it is cleared before new banners are
        // noted. The start frames in starts are left alone, and a test that measures gaps clears
        // them itself if earlier banners are in there.
        played.clear();
        return out;
    }

    // Every frame, after the queue's own step: a banner that has just started
    // is recorded, and shown on the view when there is one.
    void Record() {
        const auto& now = player->Executor().NowExecution();
        if (!now) {
            // The queue uses its records again, so a later banner may sit at the address of an
            // earlier one. Forgetting the address on an idle frame keeps such a banner from being
            // taken for one already noted.
            last = nullptr;
            return;
        }
        if (now.get() == last) return;
        last = now.get();
        const auto* data = dynamic_cast<const BattleSystemInformationPlayer::Data*>(now.get());
        ASSERT_NE(data, nullptr);
        played.push_back(data->Message());
        // Kept as frame numbers. A difference times Frame gives the seconds between two starts.
        starts.push_back(static_cast<long>(Engine::Time::FrameCount()));
        if (view) {
            EXPECT_EQ(view->MessageText(), data->Message());
            EXPECT_TRUE(view->IsPlaying());
        }
    }

    std::shared_ptr<AppBattle::BattleEnemyData> EnemyWith(int enemyId, bool isBoss, bool isNamed) const {
        // The flags come from the parameters and not from the enemy's master row, so one id can
        // serve as boss, named or plain enemy. The sheet is not on the lane until a spawner is
        // given it.
        AppBattle::BattleEnemyData::EnemyParameter param{};
        param.IsBoss = isBoss;
        param.IsNamed = isNamed;
        return std::make_shared<AppBattle::BattleEnemyData>(
            Quarn::Domain::Chara::UnitDataFactory::GetEnemyUnit(Quarn::Domain::MasterModel::UnitEnemies::Get(enemyId),
                                                                1),
            param);
    }

    std::shared_ptr<BattleSystemInformationPlayer> player;
    Engine::Handle<BattleSystemInformation> view;
    std::vector<std::string> played;
    std::vector<long> starts;
    // Compared as an address and never dereferenced, so it may outlive the record it came from.
    const void* last = nullptr;
    Rx::Disposable recorder;
};

TEST(BattleSystemInformationModel, TextsInTriggerOrderAndGoalsByCondition) {
    const BattleSystemInformationModel model;
    ASSERT_EQ(model.DataList().size(), 25u);
    // An entry's position must equal the number of its condition. A condition added in the middle
    // of the enum without its text at the same place breaks this.
    for (std::size_t i = 0; i < model.DataList().size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(model.DataList()[i].Condition), i);
    }
    EXPECT_EQ(model.GetText(InfomationTriggerCondition::EnemyDeadCount), "{0}人撃破！");
    EXPECT_EQ(model.GetText(InfomationTriggerCondition::RemainingTimeOne), "敵援軍まで残りわずか！");
    EXPECT_EQ(model.GetText(VictoryCondition::Assault), "敵軍を全滅せよ！");
    EXPECT_EQ(model.GetText(VictoryCondition::BossAssault), "{0}を討ちとれ！");
    EXPECT_EQ(model.GetText(VictoryCondition::TimeOver), "刻限まで耐えきれ！");
    EXPECT_EQ(model.GetText(VictoryCondition::OverLine), "突破せよ！");
    // Values outside the enums are answered differently by the two overloads: a victory condition
    // gives a result that tests as false, a trigger condition gives an empty text.
    EXPECT_FALSE(model.GetText(static_cast<VictoryCondition>(9)));
    EXPECT_EQ(model.GetText(static_cast<InfomationTriggerCondition>(99)), "");
}

TEST_F(BannerTest, BossStageOpensWithOneBannerPerBossOnRealFrames) {
    // Three enemies but two bosses: the plain 50001 adds no goal banner. The goals follow the
    // order of the list, and the banner of the first wave comes last, in its stronger wording
    // because the wave has bosses.
    Start(VictoryCondition::BossAssault, {{50001, 1, true, false}, {50001, 1, false, false}, {50002, 1, true, true}});
    ToBattleProper();
    const auto shown = Played();
    EXPECT_EQ(shown, (std::vector<std::string>{"E50001を討ちとれ！", "E50002を討ちとれ！", "敵本隊と間も無く接敵！"}));
    // Each banner ran its whole animation before the next began.
    ASSERT_EQ(starts.size(), 3u);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        // A start is known only to the frame, so a gap may fall one frame short of the animation's
        // length.
        EXPECT_GE((starts[i] - starts[i - 1]) * Frame, BattleSystemInformation::AnimationSeconds - Frame);
    }
    EXPECT_FALSE(view->IsPlaying());
}

TEST_F(BannerTest, TenBannersOfOneFramePlayInOrderWhilePaused) {
    Start(VictoryCondition::TimeOver, {{50001, 1, false, false}});
    ToBattleProper();
    // Uses up the opening's banners so that the queue holds nothing but the ten reserved below.
    Played();
    manager->Pause();
    std::vector<std::string> reserved;
    for (int i = 0; i < 10; ++i) {
        reserved.push_back("banner {0} " + std::to_string(i)); // braces of a name stay text
        player->Reserve(reserved.back());
    }
    // Drops the start frames of the opening's banners, which would spoil the count of ten and the
    // first gap.
    starts.clear();
    EXPECT_EQ(Played(), reserved);
    ASSERT_EQ(starts.size(), 10u);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE((starts[i] - starts[i - 1]) * Frame, BattleSystemInformation::AnimationSeconds - Frame);
    }
    // The battle is still paused at the end, so the banners did not owe their progress to a
    // resumed game.
    EXPECT_TRUE(manager->BattlePause());
}

TEST_F(BannerTest, ShortStageWarnsOfTheLastMinuteAtOnceAndOnce) {
    Start(VictoryCondition::Assault, {{50001, 1, false, false}}, 60);
    RemoveView();
    // With a limit of 60 seconds the last minute has begun before the battle has, so the warning
    // comes ahead of the goal and the wave.
    EXPECT_EQ(Played(), (std::vector<std::string>{"敵援軍まで残りわずか！"}));
    ToBattleProper();
    Step(120);
    // Banners that began during the steps above were noted by Record and are still in this list. A
    // second warning would show up here.
    EXPECT_EQ(Played(), (std::vector<std::string>{"敵軍を全滅せよ！", "敵軍と接近！"}));
}

TEST_F(BannerTest, LongerStageWarnsOnceTheTimeDropsToAMinute) {
    Start(VictoryCondition::TimeOver, {{50001, 1, false, false}}, 63);
    RemoveView();
    ToBattleProper();
    // At 63 seconds the limit is above a minute, so the opening passes without the warning.
    EXPECT_EQ(Played(), (std::vector<std::string>{"刻限まで耐えきれ！", "敵軍と接近！"}));
    Step(60); // 61.x seconds left: not yet
    EXPECT_TRUE(Played().empty());
    // One more second takes the clock from 61.x to 60.x, and the warning is out by then.
    Step(60);
    EXPECT_EQ(Played(), (std::vector<std::string>{"敵援軍まで残りわずか！"}));
    // Two more seconds inside the last minute must not bring the warning back.
    Step(120);
    EXPECT_TRUE(Played().empty());
}

TEST_F(BannerTest, BattleEventsQueueTheirTextsWithoutAView) {
    // Four levels, all free, so that the sortie-point case can raise the level three times
    // whatever the pool holds.
    Load("BattleBases", R"([{"Level":1,"ChargePoint":10,"MaxPoint":100,"CostPoint":0},
                            {"Level":2,"ChargePoint":10,"MaxPoint":100,"CostPoint":0},
                            {"Level":3,"ChargePoint":10,"MaxPoint":100,"CostPoint":0},
                            {"Level":4,"ChargePoint":10,"MaxPoint":100,"CostPoint":0}])");
    // Unit 1001 has to be in the team, because the reinforce case asks the unit data provider for
    // its sheet.
    BattleDataController::Instance().SetTeam(TestSupport::SixCellDeck(
        std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>>{
            std::make_shared<TestSupport::FakeUnitCell>(
                Quarn::Domain::Chara::UnitDataFactory::GetUnit(1001, 1, 5, 1, false))}));
    // One wave of each kind: wave 1 has a plain enemy, wave 2 a named one, wave 3 a boss and a
    // named one. The wave cases below pick their text by these rows.
    Start(VictoryCondition::BossAssault,
          {{50001, 1, false, false}, {50002, 2, false, true}, {50001, 3, true, false}, {50002, 3, false, true}});
    RemoveView();
    // Empties the queue of whatever the start put there, so the first case sees just its own
    // texts.
    Played();

    // One trigger and the texts it must queue, in order. The label is printed when a case fails.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> banners;
    };
    // Sends a hit with the hit points that remain after it. The case below sends 2, 1, 0 and 3,
    // and these four hits queue two texts.
    const auto bastion = [this](int hp) {
        observer->DamagedBastionSubject().OnNext(std::make_shared<BastionDouble>(hp));
    };
    const auto pool = BattleLocator()->Resolve<AppBattle::ISortieCost>(Quarn::Domain::Units::Affiliation::Ally);
    const std::vector<Case> cases = {
        {"a wave with a boss and a named enemy",
         [&] { observer->WaveStartSubject().OnNext(3); },
         {"敵本隊と間も無く接敵！"}},
        {"a wave with a named enemy", [&] { observer->WaveStartSubject().OnNext(2); }, {"敵本隊と間も無く接敵！"}},
        {"a plain wave", [&] { observer->WaveStartSubject().OnNext(1); }, {"敵軍と接近！"}},
        {"a march", [&] { observer->MarchStartSubject().OnNext(1); }, {"一帯の敵兵を一掃！"}},
        {"Bastion hits",
         [&] { bastion(2), bastion(1), bastion(0), bastion(3); },
         {"自軍に攻め込む隙あり！", "自軍壊滅寸前！"}},
        {"deaths",
         [&] {
             observer->DeadUnitSubject().OnNext(AllySheet(1001));
             observer->DeadUnitSubject().OnNext(EnemyWith(50001, true, true));
             observer->DeadUnitSubject().OnNext(EnemyWith(50002, true, false));
             // Neither boss nor named: this death queues nothing, while the two before it show
             // that either mark is enough.
             observer->DeadUnitSubject().OnNext(EnemyWith(50002, false, false));
         },
         {"A1001軍一時撤退！", "E50001討伐！", "E50002討伐！"}},
        {"spawns",
         [&] {
             SpawnAlly(1001);
             UnitHandle unit;
             // The named flag decides first: an enemy that is both boss and named gets the text of
             // a named one, a boss without a name gets its own, and the plain enemy in third place
             // gets none.
             for (const auto& sheet : {EnemyWith(50001, true, true), EnemyWith(50001, true, false),
                                       EnemyWith(50002, false, false), EnemyWith(50002, false, true)})
                 enemySpawner->TrySpawn(sheet, unit);
         },
         {"A1001軍進軍開始！", "強敵出現！", "敵将出現！", "強敵出現！"}},
        {"sortie-point levels 2 to 4 of 4",
         [&] { pool->LevelUp(), pool->LevelUp(), pool->LevelUp(); },
         {"自軍の士気向上！", "自軍の士気最大！"}},
        {"a team unit reinforced step by step to the top",
         [&] {
             const auto sheet = BattleLocator()->Resolve<AppBattle::IUnitDataProvider>()->GetAlly(1001);
             // The call in the condition does the work and returns false at the top level. The
             // steps on the way stay silent, so the whole climb queues one text.
             while (sheet->TryReinforce()) {
             }
         },
         {"A1001軍の士気が最大まで上昇！"}},
        {"an item drop", [&] { observer->ItemDropSubject().OnNext(Engine::Vector3{}); }, {"戦利品獲得！"}},
    };
    // The cases share one battle and run in this order, so spawned units and raised levels carry
    // over. Emptying the queue after each case keeps its texts out of the next.
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(Played(), c.banners) << c.what;
    }
}

TEST_F(BannerTest, EveryTenthDefeatedEnemyAddsTheCountAfterItsOwnBanner) {
    Start(VictoryCondition::TimeOver, {{50001, 1, false, false}});
    RemoveView();
    Played();
    const auto statistics = BattleLocator()->Resolve<AppBattle::IStatistics>();
    std::vector<std::string> banners;
    // The deaths alternate between two ids, so after ten of them each id stands at 5. The banner
    // at the tenth therefore follows the sum over the ids and not the count of one.
    for (int death = 1; death <= 20; ++death) {
        // As a death on the lane: counted first, then announced.
        statistics->AddDeadEnemy(death % 2 == 0 ? 50001 : 50002);
        // The tenth enemy alone is named and has a banner of its own, which must come before the
        // count. The twentieth is plain and brings the count by itself.
        observer->DeadUnitSubject().OnNext(EnemyWith(50001, false, death == 10));
        for (auto& banner : Played()) banners.push_back(std::to_string(death) + ":" + banner);
    }
    EXPECT_EQ(banners, (std::vector<std::string>{"10:E50001討伐！", "10:10人撃破！", "20:20人撃破！"}));
}

TEST_F(BannerTest, ABannerAfterAnotherHasEndedTakesItsRecordAndShowsItsOwnTextAlone) {
    Start(VictoryCondition::TimeOver, {{50001, 1, false, false}});
    Played();
    // Longer than the texts that follow, so any remainder left in a record used again would show
    // up in them.
    player->Reserve("一帯の敵兵を一掃！一帯の敵兵を一掃！");
    Step();
    // Only the address is kept. The queue has finished with the record by the time it is compared.
    const auto* const record = player->Executor().NowExecution().get();
    EXPECT_EQ(Played(), (std::vector<std::string>{"一帯の敵兵を一掃！一帯の敵兵を一掃！"}));
    // A name filled in, then a plain text, in records the queue is done with.
    observer->DeadUnitSubject().OnNext(EnemyWith(50001, false, true));
    observer->MarchStartSubject().OnNext(1);
    Step();
    // The first banner after the idle time got the record of the one before. The march text queued
    // behind it needs a second record, since the first is still playing.
    EXPECT_EQ(player->Executor().NowExecution().get(), record);
    EXPECT_TRUE(view->IsPlaying());
    EXPECT_EQ(Played(), (std::vector<std::string>{"E50001討伐！", "一帯の敵兵を一掃！"}));
    EXPECT_FALSE(view->IsPlaying());
}

// The pixels of the banner's text colour in the upper or lower half of the screen.
int TextInk(const Engine::Framebuffer& frame, bool upper) {
    int count = 0;
    // Rows count from the top. At a height of 375 the halves meet at row 187, and the odd row goes
    // to the lower one.
    const int from = upper ? 0 : frame.height() / 2;
    const int to = upper ? frame.height() / 2 : frame.height();
    for (int y = from; y < to; ++y) {
        const std::uint8_t* row = frame.Row(y);
        for (int x = 0; x < frame.width(); ++x) {
            const std::uint8_t* p = row + x * 4;
            // The upper bound on blue keeps pure white from counting as text, since its blue of
            // 255 is above 220.
            if (p[0] > 200 && p[1] > 190 && p[2] > 130 && p[2] < 220) ++count;
        }
    }
    return count;
}

TEST_F(BannerTest, OnTheScreenTheTextShowsInTheUpperBandAndFadesAway) {
    // Resolution and font are set before the scene loads, so the banner is laid out and drawn with
    // them from the start.
    Engine::Screen::SetResolution(667, 375, false);
    Engine::Font::SetDefault(QuarnTest::TestFont());
    Start(VictoryCondition::TimeOver, {{50001, 1, false, false}});
    ASSERT_TRUE(Played().empty());
    player->Reserve("E50001討伐！");
    Step(60); // faded in and held
    ASSERT_TRUE(view->IsPlaying());
    const Engine::Framebuffer& shown = Engine::Renderer::RenderFrame();
    // Writing the picture is optional and has no part in the checks.
    if (const char* folder = std::getenv("QUARN_SHOTS")) {
        Engine::ScreenCapture::WritePng(shown, std::string(folder) + "/battle-banner.png");
    }
    // Both counts are taken before the next RenderFrame call, which may draw into the buffer this
    // reference points to.
    EXPECT_GT(TextInk(shown, true), 30);
    EXPECT_EQ(TextInk(shown, false), 0);

    EXPECT_EQ(Played(), (std::vector<std::string>{"E50001討伐！"}));
    // Gives the view one more frame after the queue has emptied, before the screen is checked for
    // leftovers.
    Step();
    EXPECT_FALSE(view->IsPlaying());
    EXPECT_EQ(TextInk(Engine::Renderer::RenderFrame(), true), 0);
}

} // namespace
