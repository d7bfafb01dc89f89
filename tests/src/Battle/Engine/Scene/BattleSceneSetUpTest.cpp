// The set-up of a battle scene: the preloading as the scene manager runs it
// (which backgrounds, icons and models it asks for and in which order, what it
// waits for, and that the real loaders leave the models in the template cache),
// and a set-up that fails, which leaves nothing of the battle running and goes
// back to the quest selection.

#include "src/App/SceneManager/SceneTransition.h"
#include "src/Battle/Presentation/Initializer/BattleSceneInitializer.h"
#include "src/Battle/Presentation/Model/BattleEnemy.h"
#include "src/Data/Template/SceneObjectManager.h"
#include "src/Data/Unit/UnitData.h"
#include "tests/src/Battle/Engine/Units/LaneFixture.h"
#include "tests/support/BattleQuestDoubles.h"

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/skeletal/SkeletonGraphic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Quarn::Domain::MasterModel::VictoryCondition;

std::shared_ptr<Engine::Sprite> MakeSprite(const std::string& name) {
    auto texture = std::make_shared<Engine::Texture2D>(name, 1, 1, std::vector<std::uint8_t>(4, 255));
    return std::make_shared<Engine::Sprite>(name, std::move(texture), Engine::SpriteRect{0, 0, 1, 1});
}

// Records every load it is asked for. Answers at once unless `lazy`; then the
// test answers the loads in flight with AnswerAll. A background part is found
// when its sprite name is in `backgrounds`; every model is found and made as an
// object of its own.
class RecordingPreloadLoader final : public AppBattle::IBattlePreloadLoader {
public:
    void LoadBattleBg(const std::string& battleBgName, int part, OnSprite onFinish) override {
        if (failBackground) throw std::runtime_error("the background loader broke");
        const std::string name = battleBgName + "_" + std::to_string(part);
        const bool found = backgrounds.count(name) > 0;
        Begin("bg " + name, [onFinish, found, name] { onFinish(found ? MakeSprite(name) : nullptr); });
    }
    void LoadCharaIcon(int imageId, OnSprite onFinish) override {
        Begin("icon " + std::to_string(imageId), [onFinish] { onFinish(MakeSprite("icon")); });
    }
    void LoadModel(int skeletonImageId, bool isEnemy, OnModel onFinish) override {
        Begin(std::string(isEnemy ? "enemy " : "ally ") + std::to_string(skeletonImageId), [this, onFinish] {
            const auto model = Engine::GameObject::Create("WarmedModel");
            models.push_back(model);
            onFinish(model);
        });
    }
    void ReleaseUnusedAssets() override { Begin("release", {}); }

    // Answers every load in flight, in the order they began.
    void AnswerAll() {
        auto answering = std::move(inFlight);
        inFlight.clear();
        for (auto& answer : answering) answer();
    }

    bool lazy = false;
    bool failBackground = false;
    std::set<std::string> backgrounds;
    std::vector<std::string> started;
    // The loads in flight at each AnswerAll, by their names.
    std::vector<std::vector<std::string>> batches;
    std::vector<Engine::Handle<Engine::GameObject>> models;
    std::vector<std::function<void()>> inFlight;

private:
    void Begin(std::string name, std::function<void()> answer) {
        started.push_back(name);
        if (!answer) return;
        if (!lazy) {
            answer();
            return;
        }
        if (batches.empty() || inFlight.empty()) batches.emplace_back();
        batches.back().push_back(std::move(name));
        inFlight.push_back(std::move(answer));
    }
};

std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel> CellOf(int unitId) {
    return std::make_shared<TestSupport::FakeUnitCell>(
        Quarn::Domain::Chara::UnitDataFactory::GetUnit(unitId, 1, 3, 1, false));
}

// The lane fixture's units and enemies: allies 1001 and 1003 and enemies
// 50001 and 50002 have models (image ids 1001, 1003, 5001, 5002).
class BattleScenePreloadTest : public LaneTest::LaneFixture {
protected:
    BattleScenePreloadTest() {
        useRegistryDouble = true;
        preloadLoader = loader;
        BattleDataController::Instance().SetTeam(deck);
        // The enemy rows name 50001 three times and 50002 once.
        BattleDataController::StageEnemyList enemies;
        int rowId = 1;
        for (const int enemyId : {50001, 50002, 50001, 50001}) {
            auto enemy = std::make_shared<Quarn::Domain::Battle::Model::BattleEnemy>();
            enemy->SetId(rowId++);
            enemy->SetEnemyId(enemyId);
            enemy->SetSpawnWave(1);
            enemy->SetSpawnLimit(1);
            enemies.push_back(std::move(enemy));
        }
        stageEnemies = std::move(enemies);
    }
    ~BattleScenePreloadTest() override { BattleDataController::Instance().SetTeam(nullptr); }

    static std::shared_ptr<Quarn::Domain::Battle::Model::BattleStage> Stage(int id, std::string battleBgName) {
        auto stage = TestSupport::MakeStage(1, VictoryCondition::TimeOver);
        stage->SetId(id);
        stage->SetBattleBgName(std::move(battleBgName));
        return stage;
    }

    std::vector<std::string> Backgrounds() const {
        std::vector<std::string> found;
        for (const auto& name : loader->started)
            if (name.rfind("bg ", 0) == 0) found.push_back(name);
        return found;
    }

    std::shared_ptr<RecordingPreloadLoader> loader = std::make_shared<RecordingPreloadLoader>();
    // Slot 1: 1001; slot 2 empty; slot 3: a unit of id 0; slot 4: 1003.
    const std::shared_ptr<TestSupport::FakeTeamDeck> deck = TestSupport::SixCellDeck(
        {CellOf(1001), std::make_shared<TestSupport::FakeUnitCell>(nullptr),
         std::make_shared<TestSupport::FakeUnitCell>(std::make_shared<Quarn::Domain::Chara::UnitData>()),
         CellOf(1003)});
};

TEST_F(BattleScenePreloadTest, TheBackgroundFallsBackOnlyWhenTheStageNamesNoneOrNoneOfItsPartsIsThere) {
    struct Case {
        const char* name;
        std::string battleBgName;
        std::set<std::string> available;
        std::vector<std::string> loaded;
    };
    const Case cases[] = {
        {"no background name", "", {}, {"bg battle_bg_7_1", "bg battle_bg_7_2", "bg battle_bg_7_3"}},
        {"only part 2 there", "forest", {"forest_2"}, {"bg forest_1", "bg forest_2", "bg forest_3"}},
        {"no part there",
         "forest",
         {},
         {"bg forest_1", "bg forest_2", "bg forest_3", "bg battle_bg_7_1", "bg battle_bg_7_2", "bg battle_bg_7_3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loader->started.clear();
        loader->backgrounds = c.available;
        StartBattle(Stage(7, c.battleBgName));
        EXPECT_EQ(Backgrounds(), c.loaded);
    }
}

TEST_F(BattleScenePreloadTest, UnitsAndEnemiesLoadOneAfterAnotherInTheirOrderWithRepeatsAndTheAssetsAreReleased) {
    loader->backgrounds = {"forest_1"};
    StartBattle(Stage(7, "forest"));
    const std::vector<std::string> expected = {
        "bg forest_1", "bg forest_2", "bg forest_3",               // the background
        "icon 1001",   "ally 1001",   "icon 1003",   "ally 1003",  // slots 1 and 4; 2 and 3 skipped
        "enemy 5001",  "enemy 5002",  "enemy 5001",  "enemy 5001", // a model per enemy row
        "release"};
    EXPECT_EQ(loader->started, expected);
    Step();
    for (const auto& model : loader->models) EXPECT_FALSE(model) << "each warmed-up model is destroyed";
}

TEST_F(BattleScenePreloadTest, TheBattleStaysPausedWhileItWaitsForEachLoadAndTheInitializerGoesAfterwards) {
    loader->lazy = true;
    FillHandOff(Stage(7, "forest"));
    LoadBattleScene();
    ASSERT_FALSE(HasFatalFailure());
    for (int frame = 0; frame < 100 && !manager->IsInitialized(); ++frame) {
        EXPECT_TRUE(manager->BattlePause());
        EXPECT_TRUE(Engine::Object::FindObjectOfType<AppBattle::BattleSceneInitializer>());
        // A frame with nothing answered moves nothing on.
        const std::size_t started = loader->started.size();
        Step();
        EXPECT_EQ(loader->started.size(), started);
        loader->AnswerAll();
        Step();
    }
    ASSERT_TRUE(manager->IsInitialized());
    EXPECT_FALSE(manager->BattlePause());
    EXPECT_FALSE(Engine::Object::FindObjectOfType<AppBattle::BattleSceneInitializer>());
    const std::vector<std::vector<std::string>> batches = {
        {"bg forest_1", "bg forest_2", "bg forest_3"},                // side by side
        {"bg battle_bg_7_1", "bg battle_bg_7_2", "bg battle_bg_7_3"}, // none of the stage's was there
        {"icon 1001", "ally 1001"},                                   // a unit's icon and model side by side
        {"icon 1003", "ally 1003"},
        {"enemy 5001"},
        {"enemy 5002"},
        {"enemy 5001"},
        {"enemy 5001"}};
    EXPECT_EQ(loader->batches, batches);
    EXPECT_EQ(loader->started.back(), "release");
}

TEST_F(BattleScenePreloadTest,
       TheRealLoadersLeaveTheModelsInTheTemplateCacheAndRefuseABackgroundNameThatLeavesTheStore) {
    preloadLoader = nullptr;
    const auto templates = SceneObjectManager::Instance();
    ASSERT_TRUE(templates);
    // A background name from the master data that would step out of the bundle store.
    StartBattle(Stage(7, "../../outside"));
    EXPECT_TRUE(m_log.Contains(Engine::LogType::Error, "is not a bundle name the client stores; refused."));
    // chara_1001, chara_1003, chara_5001 and chara_5002; the Bastion comes later.
    EXPECT_EQ(templates->CachedCount(), 4u);
    Step();
    EXPECT_TRUE(Engine::Object::FindObjectsOfType<Engine::SkeletonGraphic>().size() <= 1u)
        << "no warmed-up model is left on the field (the Bastion may be)";
}

TEST_F(BattleScenePreloadTest, ASetUpThatFailsLeavesNothingOfTheBattleRunningAndGoesBackToTheQuestSelection) {
    struct Case {
        const char* name;
        bool duplicateDeckUnit;
        bool preloadingFails;
        std::string reason;
    };
    const Case cases[] = {
        {"a deck naming a unit twice (the locator's install)", true, false, "Key: 1001"},
        {"a preloading that throws (the initialiser)", false, true, "the background loader broke"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        BattleDataController::Instance().SetTeam(
            c.duplicateDeckUnit ? TestSupport::SixCellDeck({CellOf(1001), CellOf(1001)}) : deck);
        loader->failBackground = c.preloadingFails;
        std::vector<SceneTransition::eSceneName> loads;
        auto preLoad = SceneTransition::Instance()->preLoadLevel().Subscribe(
            [&](SceneTransition::eSceneName scene) { loads.push_back(scene); });

        FillHandOff(Stage(7, "forest"));
        LoadBattleScene();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(manager->IsSetUpFailed());
        EXPECT_NE(manager->SetUpFailure().find(c.reason), std::string::npos) << manager->SetUpFailure();
        EXPECT_TRUE(m_log.Contains(Engine::LogType::Error, "the battle could not be set up"));
        EXPECT_FALSE(manager->IsInitialized());
        EXPECT_FALSE(BattleLocator()) << "the half-built battle's services went with its locator";
        EXPECT_FALSE(Engine::Object::FindObjectOfType<AppBattle::Units::UnitManager>()) << "the lane sleeps";

        ASSERT_TRUE(StepUntil([&] { return !loads.empty(); }, 10));
        EXPECT_FALSE(Engine::Object::FindObjectOfType<AppBattle::BattleSceneInitializer>());
        EXPECT_EQ(loads, std::vector<SceneTransition::eSceneName>{SceneTransition::eSceneName::QuestSelect});
        Step(5);
        EXPECT_EQ(loads.size(), 1u) << "one leave";
        preLoad.Dispose();
        Engine::Object::Destroy(SceneTransition::Instance()->gameObject());
        Step();
    }
}

} // namespace
