// A whole battle scene at saturation, headless on a manual clock: six allies
// (three melee, three firing 3-shot volleys) played by the auto deploy and the
// auto strategy, against three unlimited enemy rows held at the lane's cap of
// 50 living enemies, with passive All-target auras on both sides and active
// skills firing every few seconds. One benchmark iteration steps one game
// second (60 frames of 1/60 s); a run is 180 game seconds.
//
// Counters:
// - x_real_time: game seconds per wall second, on this one thread.
// - allocs_per_frame: heap allocations per frame over the last 60 game seconds.
// - allocs_per_spawn, allocs_per_death, allocs_per_skill and allocs_quiet_frame:
//   the allocations of the last 60 game seconds fitted, frame by frame, to the
//   spawns, deaths and skill executions of each frame (least squares).
// - allocs_spawn_call, allocs_death_call: after the run, the allocations of
//   ten spawn calls and ten fatal hits themselves, with what they set off at
//   once (the frames that remove the fallen are not counted).
// - live_blocks_*, objects_*, projectiles_*: the heap blocks held, the scene's
//   game objects and the projectile layer's pooled instances after the 120 s
//   warm-up and at the end; flat when nothing leaks per spawn or per shot.
//
// QUARN_BENCH_ALLOC_SITES=N prints after the run the N most frequent call
// stacks of the quiet frames' allocations in the measured seconds, as module
// and offset (addr2line -f -C -e bench_battle turns them into names); with
// QUARN_BENCH_ALLOC_EVERY_FRAME=1 as well, those of every measured frame, the
// spawns', deaths' and skills' included. The tracing slows those seconds down,
// so x_real_time means nothing then.

#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/Application/Tutorial/ITutorialSystem.h"
#include "src/Application/Tutorial/Locator/Locator.h"
#include "src/Battle/Engine/AutoMode/IAutoSortie.h"
#include "src/Battle/Engine/AutoMode/IAutoStrategy.h"
#include "src/Battle/Engine/BattleSkill/ExecuteResult.h"
#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Event/IEventObserver.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Judge/IBattleJudge.h"
#include "src/Battle/Engine/Locator/Locator.h"
#include "src/Battle/Engine/Phase/IPhaseProgress.h"
#include "src/Battle/Engine/PlayMode/IPlayMode.h"
#include "src/Battle/Engine/Scene/BattleScene.h"
#include "src/Battle/Engine/Scene/BattleSceneManager.h"
#include "src/Battle/Engine/Skill/IGroup.h"
#include "src/Battle/Engine/Skill/Skill.h"
#include "src/Battle/Engine/SortieCost/ISortieCost.h"
#include "src/Battle/Engine/Team/ITeam.h"
#include "src/Battle/Engine/UnitData/IUnitDataProvider.h"
#include "src/Battle/Engine/Units/ISpawner.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"
#include "src/Battle/Engine/Units/UnitBase.h"
#include "src/Battle/Engine/Units/UnitManager.h"
#include "src/Battle/Headless/HeadlessNeighbours.h"
#include "src/Battle/Presentation/Model/BattleEnemy.h"
#include "src/Battle/Presentation/Model/BattleStage.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "src/Data/MasterModel/Stage/StoryStageTables.h"
#include "src/Data/Unit/UnitDataFactory.h"
#include "tests/support/BattleQuestDoubles.h"
#include "tests/support/BattleUnitModel.h"

#include "bench/support/CountingAllocator.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/skeletal/SkeletonData.h"
#include "engine/skeletal/SkeletonDataAsset.h"
#include "engine/skeletal/SkeletonTemplates.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <stdlib.h>

namespace {

constexpr int kFramesPerSecond = 60;
// The benchmark's fixed iteration count as well, at one game second each. It has to exceed
// kWarmUpSeconds, or no frame would be measured.
constexpr int kGameSeconds = 180;
constexpr int kWarmUpSeconds = 120;
// The last 60 game seconds at 60 frames each, so 3,600 frames; the constructor reserves room for
// that many records.
constexpr int kMeasuredFrames = (kGameSeconds - kWarmUpSeconds) * kFramesPerSecond;
constexpr double kFrame = 1.0 / kFramesPerSecond;

// Allies 2001, 2003, 2005 melee; 2002, 2004, 2006 fire volleys of three arcs.
// 2001 holds an attack aura over the whole team, 2006 a slowing aura over every
// enemy; 2002, 2003, 2004 and 2005 fire active skills every 2 to 5 s.
// Enemies: 20050001 melee with an active skill on the whole team every 5 s, 20050002
// ranged, 20050003 melee with a damage-cut aura over every enemy.
const std::vector<std::pair<const char*, const char*>> kMasterRows = {
    {"Stages", R"([{"ChapterId": 1, "StageId": 1, "StageMode": 1}])"},
    {"Units", R"([
        {"Id": 1, "UnitId": 2001, "Name": "A1", "InitialRarity": 3, "UnitGroupId": 1, "SkillGroupId": 801, "ImageName": "2001", "IsShow": 1},
        {"Id": 2, "UnitId": 2002, "Name": "A2", "InitialRarity": 3, "UnitGroupId": 2, "SkillGroupId": 802, "ImageName": "2002", "IsShow": 1},
        {"Id": 3, "UnitId": 2003, "Name": "A3", "InitialRarity": 3, "UnitGroupId": 3, "SkillGroupId": 803, "ImageName": "2003", "IsShow": 1},
        {"Id": 4, "UnitId": 2004, "Name": "A4", "InitialRarity": 3, "UnitGroupId": 4, "SkillGroupId": 804, "ImageName": "2004", "IsShow": 1},
        {"Id": 5, "UnitId": 2005, "Name": "A5", "InitialRarity": 3, "UnitGroupId": 5, "SkillGroupId": 805, "ImageName": "2005", "IsShow": 1},
        {"Id": 6, "UnitId": 2006, "Name": "A6", "InitialRarity": 3, "UnitGroupId": 6, "SkillGroupId": 806, "ImageName": "2006", "IsShow": 1}
    ])"},
    {"UnitRarityStatuses", R"([
        {"Id": 1, "UnitId": 2001, "Rarity": 3, "Cost": 100, "WalkSpeed": 60, "MaxHp": 6000, "Attack": 140,
         "KnockBackAttack": 5, "KnockBackResist": 400, "KnockBackDistance": 60, "KnockBackHeight": 20, "AttackRangeType": 1},
        {"Id": 2, "UnitId": 2002, "Rarity": 3, "Cost": 120, "WalkSpeed": 50, "MaxHp": 3000, "Attack": 60,
         "KnockBackAttack": 2, "KnockBackResist": 200, "KnockBackDistance": 60, "KnockBackHeight": 20, "AttackRangeType": 2,
         "ShotAttackWaitTime": 1, "ShotAttackCoolTime": 1, "ShotRelativePosition": 300, "ShotCount": 3,
         "ShotAttenuationValue": 60, "ShotType": 1, "ShotSpeed": 12, "ShotAngle": 40, "ShotDistance": 360, "ShotImageName": "arrow"},
        {"Id": 3, "UnitId": 2003, "Rarity": 3, "Cost": 100, "WalkSpeed": 60, "MaxHp": 6000, "Attack": 120,
         "KnockBackAttack": 5, "KnockBackResist": 400, "KnockBackDistance": 60, "KnockBackHeight": 20, "AttackRangeType": 1},
        {"Id": 4, "UnitId": 2004, "Rarity": 3, "Cost": 120, "WalkSpeed": 50, "MaxHp": 3000, "Attack": 60,
         "KnockBackAttack": 2, "KnockBackResist": 200, "KnockBackDistance": 60, "KnockBackHeight": 20, "AttackRangeType": 2,
         "ShotAttackWaitTime": 1, "ShotAttackCoolTime": 1, "ShotRelativePosition": 300, "ShotCount": 3,
         "ShotAttenuationValue": 60, "ShotType": 1, "ShotSpeed": 12, "ShotAngle": 40, "ShotDistance": 360, "ShotImageName": "arrow"},
        {"Id": 5, "UnitId": 2005, "Rarity": 3, "Cost": 100, "WalkSpeed": 60, "MaxHp": 6000, "Attack": 120,
         "KnockBackAttack": 5, "KnockBackResist": 400, "KnockBackDistance": 60, "KnockBackHeight": 20, "AttackRangeType": 1},
        {"Id": 6, "UnitId": 2006, "Rarity": 3, "Cost": 120, "WalkSpeed": 50, "MaxHp": 3000, "Attack": 60,
         "KnockBackAttack": 2, "KnockBackResist": 200, "KnockBackDistance": 60, "KnockBackHeight": 20, "AttackRangeType": 2,
         "ShotAttackWaitTime": 1, "ShotAttackCoolTime": 1, "ShotRelativePosition": 300, "ShotCount": 3,
         "ShotAttenuationValue": 60, "ShotType": 1, "ShotSpeed": 12, "ShotAngle": 40, "ShotDistance": 360, "ShotImageName": "arrow"}
    ])"},
    {"UnitEnemies", R"([
        {"Id": 1, "UnitId": 20050001, "UnitGroupId": 501, "SkillGroupId": 601, "Name": "E1", "WalkSpeed": 70, "MaxHp": 2500,
         "Attack": 25, "AttackRangeType": 1, "KnockBackAttack": 3, "KnockBackResist": 100, "KnockBackDistance": 80,
         "KnockBackHeight": 30, "ImageName": "5001"},
        {"Id": 2, "UnitId": 20050002, "UnitGroupId": 502, "Name": "E2", "WalkSpeed": 60, "MaxHp": 1500, "Attack": 15,
         "AttackRangeType": 2, "KnockBackAttack": 2, "KnockBackResist": 100, "KnockBackDistance": 80, "KnockBackHeight": 30,
         "ImageName": "5002", "ShotAttackWaitTime": 1, "ShotAttackCoolTime": 2, "ShotRelativePosition": 250,
         "ShotCount": 1, "ShotType": 2, "ShotSpeed": 10, "ShotDistance": 300, "ShotImageName": "bolt"},
        {"Id": 3, "UnitId": 20050003, "UnitGroupId": 503, "SkillGroupId": 603, "Name": "E3", "WalkSpeed": 50, "MaxHp": 4000,
         "Attack": 30, "AttackRangeType": 1, "KnockBackAttack": 4, "KnockBackResist": 300, "KnockBackDistance": 80,
         "KnockBackHeight": 30, "ImageName": "5003"}
    ])"},
    {"Effects", R"([
        {"Id": 1, "EffectId": 1, "Name": "attack up", "ImageName": "e1"},
        {"Id": 2, "EffectId": 5, "Name": "damage cut", "ImageName": "e5"},
        {"Id": 3, "EffectId": 13, "Name": "attack down", "ImageName": "e13"},
        {"Id": 4, "EffectId": 14, "Name": "slow", "ImageName": "e14"},
        {"Id": 5, "EffectId": 16, "Name": "damage", "ImageName": "e16"},
        {"Id": 6, "EffectId": 17, "Name": "heal", "ImageName": "e17"},
        {"Id": 7, "EffectId": 18, "Name": "avoid", "ImageName": "e18"}
    ])"},
    {"SkillGroups", R"([
        {"Id": 1, "SkillGroupId": 801, "SkillNumber": 1, "SkillId": 901},
        {"Id": 2, "SkillGroupId": 802, "SkillNumber": 1, "SkillId": 902},
        {"Id": 3, "SkillGroupId": 803, "SkillNumber": 1, "SkillId": 903},
        {"Id": 4, "SkillGroupId": 804, "SkillNumber": 1, "SkillId": 904},
        {"Id": 5, "SkillGroupId": 805, "SkillNumber": 1, "SkillId": 905},
        {"Id": 6, "SkillGroupId": 806, "SkillNumber": 1, "SkillId": 906}
    ])"},
    {"Skills", R"([
        {"Id": 1, "SkillId": 901, "EffectGroupId": 1, "Name": "rally", "CoolTime": 0, "SkillTarget1": 1, "SkillTarget2": 2},
        {"Id": 2, "SkillId": 902, "EffectGroupId": 2, "Name": "weaken", "CoolTime": 3000, "SkillTarget1": 2, "SkillTarget2": 2},
        {"Id": 3, "SkillId": 903, "EffectGroupId": 3, "Name": "mend", "CoolTime": 4000, "SkillTarget1": 1, "SkillTarget2": 3, "SkillTargetValue": 3},
        {"Id": 4, "SkillId": 904, "EffectGroupId": 4, "Name": "burst", "CoolTime": 5000, "IsFirstCoolTime": 1, "SkillTarget1": 2, "SkillTarget2": 4, "SkillTargetValue": 5},
        {"Id": 5, "SkillId": 905, "EffectGroupId": 5, "Name": "guard", "CoolTime": 2000, "SkillTarget1": 1, "SkillTarget2": 1},
        {"Id": 6, "SkillId": 906, "EffectGroupId": 6, "Name": "mire", "CoolTime": 0, "SkillTarget1": 2, "SkillTarget2": 2}
    ])"},
    {"EffectGroups", R"([
        {"Id": 1, "EffectGroupId": 1, "EffectId": 1, "EffectValue": 1000},
        {"Id": 2, "EffectGroupId": 2, "EffectId": 13, "EffectValue": 1500, "EffectEndType": 1, "EffectEndValue": 2000},
        {"Id": 3, "EffectGroupId": 3, "EffectId": 17, "EffectValue": 800, "EffectEndType": 1, "EffectEndValue": 500},
        {"Id": 4, "EffectGroupId": 4, "EffectId": 16, "EffectValue": 200, "EffectEndType": 1, "EffectEndValue": 500},
        {"Id": 5, "EffectGroupId": 5, "EffectId": 18, "EffectValue": 2000, "EffectEndType": 2, "EffectEndValue": 3},
        {"Id": 6, "EffectGroupId": 6, "EffectId": 14, "EffectValue": 1000}
    ])"},
    {"EnemySkillGroups", R"([
        {"Id": 1, "SkillGroupId": 601, "SkillNumber": 1, "SkillId": 701},
        {"Id": 2, "SkillGroupId": 603, "SkillNumber": 1, "SkillId": 703}
    ])"},
    {"EnemySkills", R"([
        {"Id": 1, "SkillId": 701, "EffectGroupId": 11, "Name": "howl", "CoolTime": 5000, "SkillTarget1": 1, "SkillTarget2": 2},
        {"Id": 2, "SkillId": 703, "EffectGroupId": 13, "Name": "shield wall", "CoolTime": 0, "SkillTarget1": 2, "SkillTarget2": 2}
    ])"},
    {"EnemyEffectGroups", R"([
        {"Id": 1, "EffectGroupId": 11, "EffectId": 13, "EffectValue": 500, "EffectEndType": 1, "EffectEndValue": 2000},
        {"Id": 2, "EffectGroupId": 13, "EffectId": 5, "EffectValue": 300}
    ])"},
    {"BattleBases", R"([{"Level": 1, "ChargePoint": 60, "MaxPoint": 600, "CostPoint": 0},
                        {"Level": 2, "ChargePoint": 90, "MaxPoint": 1000, "CostPoint": 300},
                        {"Level": 3, "ChargePoint": 120, "MaxPoint": 1500, "CostPoint": 600}])"},
    {"BattleBaseChargePointRates",
     R"([{"Level": 0, "ChargePointRate": 10000}, {"Level": 1, "ChargePointRate": 10000}])"},
    {"BattleBaseMaxPointRates", R"([{"Level": 0, "MaxPointRate": 10000}, {"Level": 1, "MaxPointRate": 10000}])"},
    {"BattleStrategyAttacks", R"([{"Id": 0, "Level": 0, "Attack": 200}, {"Id": 1, "Level": 1, "Attack": 200}])"},
    {"BattleStrategyAttackCharges",
     R"([{"Id": 0, "Level": 0, "ChargeTime": 20}, {"Id": 1, "Level": 1, "ChargeTime": 20}])"},
};

// Each id needs its rows in Units and UnitRarityStatuses above. FillHandOff makes one team cell
// per entry, in this order.
constexpr std::array<int, 6> kAllyIds = {2001, 2002, 2003, 2004, 2005, 2006};

// Ends the whole process, not just one benchmark, so the code after a failed check is not reached
// and may rely on what was checked.
void Fail(const std::string& what) {
    std::cerr << "bench_battle: " << what << "\n";
    std::abort();
}

// Gives the same answers at any time: the tutorial is over and none is playing.
class NoTutorial final : public Quarn::Application::Tutorial::ITutorialSystem {
public:
    bool IsEnded() override { return true; }
    bool IsPlaying() override { return false; }
};

// Drops each request to open a dialog and reports none as open. GetModal hands back an empty
// handle, so a caller has to test it before use.
class NoModal final : public Quarn::Common::Modal::IModalSystem {
public:
    void Open(std::shared_ptr<Quarn::Common::Modal::Parameters>, bool) override {}
    bool Exists(const std::type_info&) override { return false; }
    bool Any() override { return false; }
    Engine::Handle<Quarn::Common::Modal::ModalBase> GetModal(const std::type_info&) override { return {}; }
};

// Makes one enemy row for wave 1 at level 1. Only the row id, the enemy and the wait differ
// between rows; the spawn limit of 0 is what makes a row unlimited.
std::shared_ptr<Quarn::Domain::Battle::Model::BattleEnemy> EnemyRow(int id, int enemyId, int waitSeconds) {
    auto row = std::make_shared<Quarn::Domain::Battle::Model::BattleEnemy>();
    row->SetId(id);
    row->SetEnemyId(enemyId);
    row->SetEnemyLevel(1);
    row->SetSkillLevel1(1);
    row->SetSpawnWave(1);
    row->SetSpawnFirstCondition(Quarn::Domain::MasterModel::SpawnConditionType::Default);
    row->SetSpawnFirstConditionValue(0);
    row->SetSpawnWaitTime(waitSeconds);
    row->SetSpawnLimit(0);
    return row;
}

// Least squares of y over the columns of x (with an intercept first); the
// normal equations solved by elimination, a column that never varies left at 0.
std::array<double, 4> Fit(const std::vector<std::array<double, 4>>& x, const std::vector<double>& y) {
    // Four equations, one per row: the first four columns hold the summed products of the inputs
    // with each other, the fifth their products with y. With no samples everything stays 0 and so
    // does the result.
    double a[4][5] = {};
    for (std::size_t row = 0; row < x.size(); ++row) {
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) a[i][j] += x[row][i] * x[row][j];
            a[i][4] += x[row][i] * y[row];
        }
    }
    std::array<double, 4> beta{};
    std::array<bool, 4> used{};
    // Gauss-Jordan elimination. Each column takes as its pivot the largest entry among the rows
    // not used yet, which keeps rounding errors small. Rows are not swapped; `used` marks those
    // that have served as a pivot.
    for (int col = 0; col < 4; ++col) {
        int pivot = -1;
        for (int r = 0; r < 4; ++r) {
            if (!used[r] && std::abs(a[r][col]) > 1e-9 && (pivot < 0 || std::abs(a[r][col]) > std::abs(a[pivot][col])))
                pivot = r;
        }
        // No usable pivot is left when the column is zero throughout, as when no unit died in any
        // frame, or when it follows from earlier columns. Skipping it leaves its coefficient at 0
        // and avoids dividing by almost nothing.
        if (pivot < 0) continue;
        used[pivot] = true;
        // Clears the column from all the other rows, including those used earlier, so that no back
        // substitution is needed afterwards.
        for (int r = 0; r < 4; ++r) {
            if (r == pivot) continue;
            const double f = a[r][col] / a[pivot][col];
            for (int c = 0; c < 5; ++c) a[r][c] -= f * a[pivot][c];
        }
    }
    // The first entry of a used row that is not near zero is now its pivot, and the right side
    // divided by it is the coefficient. Take two frames, one with 10 allocations and no event, one
    // with 14 and a spawn: the rows start as 2 1 | 24 and 1 1 | 14 and end as 2 0 | 20 and 0 0.5 |
    // 2, which gives 10 for a quiet frame and 4 per spawn.
    for (int r = 0; r < 4; ++r) {
        for (int col = 0; col < 4; ++col) {
            if (used[r] && std::abs(a[r][col]) > 1e-9) {
                beta[col] = a[r][4] / a[r][col];
                break;
            }
        }
    }
    return beta;
}

// Owns one running battle from set-up to clean-up. The constructor leaves the scene just past its
// opening, Second plays it on and records frames, and Take and ProbeDeathsAndSpawns read it out.
// The master tables, preferences, log sink, service locators and hand-off it fills are shared by
// the whole process, so two of these must not live at the same time.
class SaturatedBattle {
public:
    // The order matters: tables, templates, services and the hand-off are filled before the scene
    // is loaded, because the scene draws on them, and the event counters are attached once the
    // lane exists. A check that fails here aborts through Fail.
    SaturatedBattle() : m_runtime(std::make_unique<Engine::Runtime>(m_clock)) {
        // mkdtemp overwrites the six X in place, so this has to be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/quarn-bench-battle-XXXXXX";
        if (!::mkdtemp(folder)) Fail("cannot make a temporary folder");
        m_folder = folder;
        // The store lies in the new temporary folder, so each run starts with empty preferences
        // and leaves none for the next.
        m_preferences = std::make_unique<Engine::PreferenceStore>((m_folder / "preferences.db").string());
        Engine::PlayerPrefs::Bind(m_preferences.get());
        Engine::DataPaths::SetPersistentDataPath(m_folder.string());
        // Counts the entries and drops their text. The callback holds `this`, so the destructor
        // has to replace the sink before the object is gone.
        Engine::Log::SetSink([this](Engine::LogType, std::string_view) { ++logEntries; });

        for (const auto& [table, json] : kMasterRows) {
            App::IMasterTable* found = App::MasterTableRegistry::Find(table);
            if (!found || !found->LoadLocalData(json)) Fail(std::string("cannot load the ") + table + " rows");
        }
        // One template for each ImageName in the unit and enemy rows, prefixed with chara_, and
        // one for the bastion. All ten load the same test skeleton and carry no sprites. A new
        // image name in the rows needs its path added here.
        for (const char* path : {"Templates/CharaMotion/chara_2001", "Templates/CharaMotion/chara_2002",
                                 "Templates/CharaMotion/chara_2003", "Templates/CharaMotion/chara_2004",
                                 "Templates/CharaMotion/chara_2005", "Templates/CharaMotion/chara_2006",
                                 "Templates/CharaMotion/chara_5001", "Templates/CharaMotion/chara_5002",
                                 "Templates/CharaMotion/chara_5003", "Templates/Bastion/bastion_1"}) {
            Engine::SkeletonTemplates::Register(path,
                                                std::make_shared<Engine::SkeletonDataAsset>(
                                                    Engine::SkeletonData::Load(TestSupport::kBattleUnitModel, "chara"),
                                                    std::vector<std::shared_ptr<Engine::Sprite>>{}));
        }

        // These names get callbacks that do nothing, so none of those screens is built here.
        for (const char* name : {"Title", "QuestSelect", "Home"}) {
            Engine::SceneManager::RegisterScene(name, [](Engine::Scene) {});
        }
        // The callback hands out the member and does not make new neighbours, so that IsJudged
        // later asks the same object the scene was given.
        AppBattle::BattleScene::Register([this] { return m_neighbours; });
        auto appLocator = ServiceLocator::Create<App::Locator>();
        appLocator->Register<Quarn::Common::Modal::IModalSystem>(std::make_shared<NoModal>());
        auto tutorialLocator = ServiceLocator::Create<Quarn::Application::Tutorial::Locator::Locator>();
        tutorialLocator->Register<Quarn::Application::Tutorial::ITutorialSystem>(std::make_shared<NoTutorial>());

        FillHandOff();
        Engine::SceneManager::LoadScene("Battle");
        // The scene gets one frame after loading before its manager is looked up.
        Step();
        m_manager = Engine::Object::FindObjectOfType<AppBattle::BattleSceneManager>();
        if (!m_manager) Fail("the battle scene has no scene manager");
        // No frame is stepped between starting the coroutine and the check, so Initialize has to
        // reach its end within StartCoroutine. If it came to wait for a later frame, the check
        // would abort the run.
        m_manager->StartCoroutine(m_manager->Initialize());
        if (!m_manager->IsInitialized()) Fail("the battle scene did not initialise");
        Step();
        if (!Lane() || !Lane()->IsInitialized()) Fail("the lane did not start");

        const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<AppBattle::Locator>();
        m_judge = locator->Resolve<AppBattle::IBattleJudge>();
        const auto bus = locator->Resolve<AppBattle::IEventBus>();
        // The three counters below add to m_now, which Second clears before each frame; events
        // during the opening are therefore counted but thrown away. The callbacks hold `this`, and
        // m_subscriptions lets the destructor detach them.
        bus->OnExecuteSkillSubject()
            .Subscribe([this](const Quarn::Domain::Battle::Skill::ExecuteResultPtr&) { ++m_now.skills; })
            .AddTo(m_subscriptions);
        bus->OnDeadUnit()
            .Subscribe([this](const std::shared_ptr<AppBattle::IBattleUnitData>&) { ++m_now.deaths; })
            .AddTo(m_subscriptions);
        Lane()
            ->OnSpawned()
            .Subscribe([this](const Engine::Handle<AppBattle::Units::UnitBase>&) { ++m_now.spawns; })
            .AddTo(m_subscriptions);
        // Auto mode is switched on before the opening is stepped, so it is in force from the start
        // of the warm-up.
        DriveAllies(*locator);
        // The opening: 2.5 s of waits and the two animations.
        for (int i = 0; i < 10 * kFramesPerSecond; ++i) {
            // At most 600 frames are tried, so an opening that hangs ends in the message below and
            // not in an endless loop.
            if (m_manager->State() == AppBattle::BattleSceneManager::OpeningState::End) break;
            Step();
        }
        if (m_manager->State() != AppBattle::BattleSceneManager::OpeningState::End) Fail("the opening did not end");
        // Reserved before the warm-up snapshot, so that recording 3,600 frames allocates nothing
        // later and does not move the live block counts apart.
        m_frames.reserve(kMeasuredFrames);
    }

    ~SaturatedBattle() {
        // Detached first, so that nothing the teardown sets off reaches the counters.
        m_subscriptions.Dispose();
        ServiceLocator::ServiceLocatorProvider::UnRegister<ServiceLocator::IServiceLocator>();
        // The runtime goes while the tables, the preferences and the log sink are still in place,
        // since the objects it tears down may still use them.
        m_runtime.reset();
        for (const auto& entry : App::MasterTableRegistry::Entries()) entry.Instance().DeleteData();
        auto& handOff = BattleDataController::Instance();
        handOff.SetTeam(nullptr);
        // Unbound before the store is freed, or PlayerPrefs would be left with a dangling pointer.
        Engine::PlayerPrefs::Bind(nullptr);
        m_preferences.reset();
        Engine::Log::SetSink({});
        std::error_code ignored;
        // This form reports errors through the code and not by a file system exception, which must
        // not leave a destructor. A folder that cannot be removed is left behind. The store inside
        // it has been freed by now.
        std::filesystem::remove_all(m_folder, ignored);
    }

    // One game second; `measured` records each frame's allocations and events.
    // With `trace`, the call stacks of the allocations of the frames without a
    // spawn, death or skill execution are kept (see PrintSites), and with
    // `traceEvery` as well those of every frame.
    void Second(bool measured, bool trace = false, bool traceEvery = false) {
        for (int i = 0; i < kFramesPerSecond; ++i) {
            // Cleared for each frame, so that the counts belong to this one Step.
            m_now = {};
            // Whether a frame is quiet shows only after it has run. So with tracing on each frame
            // is traced, and the stacks of one that had an event are dropped again, back to this
            // mark.
            const std::size_t mark = BenchSupport::SiteMark();
            BenchSupport::TraceSites(trace);
            // Only Step lies between the two readings. The record is pushed after the second one,
            // so the bookkeeping is not charged to the frame.
            const long before = BenchSupport::Allocations();
            Step();
            const long allocations = BenchSupport::Allocations() - before;
            BenchSupport::TraceSites(false);
            if (!traceEvery && (m_now.spawns || m_now.deaths || m_now.skills)) BenchSupport::RewindSites(mark);
            // Stops at the reserved capacity and does not grow, so the vector cannot allocate
            // during the measured seconds.
            if (measured && m_frames.size() < m_frames.capacity()) m_frames.push_back({allocations, m_now});
        }
    }

    // Holds the counts of a single frame in m_now and Frame, and the totals over the measured
    // frames in BM_SaturatedBattle.
    struct Events {
        int spawns = 0;
        int deaths = 0;
        int skills = 0;
    };
    // One sample for Fit: the events are its inputs and the allocations its result.
    struct Frame {
        long allocations;
        Events events;
    };

    // What the scene holds at one moment. One is taken after the warm-up and one at the end, and
    // growth shows as the difference between them.
    struct Snapshot {
        long liveBlocks;
        std::size_t objects;
        std::size_t projectiles;
        std::size_t enemies;
        std::size_t allies;
    };
    Snapshot Take() const {
        // Braces evaluate their items from left to right, so the live blocks are read before the
        // object search builds its result list; in another order that list would be counted too. A
        // lane without a projectile parent counts as 0 projectiles.
        return {BenchSupport::LiveBlocks(), Engine::Object::FindObjectsOfType<Engine::Transform>(true).size(),
                Lane()->projectileParent ? Lane()->projectileParent->childCount() : 0, Lane()->Enemies().size(),
                Lane()->Allies().size()};
    }

    // Heap allocations of the death and of the spawn calls themselves, each
    // with the reactions it sets off at once, averaged over `count` enemies:
    // first `count` enemies are felled (the frames that remove them follow),
    // then as many are spawned on the room they left.
    struct Probe {
        // Both averages are taken over the calls that succeeded and stay at 0.0 when there were
        // none.
        double perDeath = 0.0;
        double perSpawn = 0.0;
    };
    // Changes the battle, since enemies are felled and 180 more frames are run. It therefore has
    // to come after the last measured second and after the final snapshot.
    Probe ProbeDeathsAndSpawns(int count) {
        Probe probe;
        int felled = 0;
        long allocations = 0;
        // The victims are picked into a list of their own first, so that the lane's list is not
        // being walked while its units fall. Fewer than `count` are taken if fewer are alive.
        std::vector<Engine::Handle<AppBattle::Units::UnitBase>> victims;
        for (const auto& unit : Lane()->Enemies()) {
            if (unit && !unit->IsDead() && static_cast<int>(victims.size()) < count) victims.push_back(unit);
        }
        for (const auto& unit : victims) {
            // Fetched before the first reading, so that this lookup is not counted.
            const auto individual = unit->Individual();
            const long before = BenchSupport::Allocations();
            // Dealing exactly the HP that is left makes the hit fatal, however worn down the enemy
            // already is.
            individual->ReceiveDamage(individual->Hp());
            allocations += BenchSupport::Allocations() - before;
            ++felled;
        }
        probe.perDeath = felled ? double(allocations) / felled : 0.0;
        // Three game seconds in which the lane removes the fallen. Without them a lane at its cap
        // would have no room for the spawns below.
        for (int i = 0; i < 3 * kFramesPerSecond; ++i) Step();

        const auto provider = ServiceLocator::ServiceLocatorProvider::Resolve<AppBattle::Locator>()
                                  ->Resolve<AppBattle::IUnitDataProvider>();
        int spawned = 0;
        allocations = 0;
        for (int i = 0; i < count; ++i) {
            // 1 + i % 3 goes round the row ids 1, 2 and 3 from FillHandOff: of ten spawns, row 1
            // gets four and the other two get three each. The sheet is fetched outside the counted
            // part.
            const auto sheet = provider->GetEnemy(1 + i % 3);
            Engine::Handle<AppBattle::Units::UnitBase> unit;
            const long before = BenchSupport::Allocations();
            const bool made = Lane()->EnemySpawner()->TrySpawn(sheet, unit);
            const long spent = BenchSupport::Allocations() - before;
            // A refused spawn ends the probe. What it allocated is left out, so the average covers
            // only spawns that put a unit on the lane.
            if (!made || !unit) break;
            allocations += spent;
            ++spawned;
        }
        probe.perSpawn = spawned ? double(allocations) / spawned : 0.0;
        return probe;
    }

    const std::vector<Frame>& Frames() const { return m_frames; }
    // Either sign is enough: the judge's own verdict, or an end dialog open on the neighbours.
    bool IsJudged() const { return m_judge->IsJudged() || m_neighbours->IsEndDialogOpen(); }
    // Raised by the log sink from the constructor on, so entries from the set-up and the opening
    // are included, not just those of the measured seconds.
    long logEntries = 0;

private:
    // Looked up on each use and not stored. The result can be null while no lane is up; the
    // constructor checks this once and the later callers rely on it.
    static AppBattle::Units::UnitManager* Lane() { return AppBattle::Units::UnitManager::Instance(); }

    // The clock moves first, so that the tick sees the new time. Each step is 1/60 s of game time
    // however long the tick takes: a slow machine lowers x_real_time but does not lengthen a
    // frame.
    void Step() {
        m_clock.Advance(kFrame);
        m_runtime->Tick();
    }

    void FillHandOff() {
        auto stage = std::make_shared<Quarn::Domain::Battle::Model::BattleStage>();
        stage->SetStageId(1);
        stage->SetMaxWave(1);
        stage->SetVictoryCondition(Quarn::Domain::MasterModel::VictoryCondition::TimeOver);
        // The limit has to lie beyond the run, because a battle judged within its 180 game seconds
        // makes BM_SaturatedBattle report an error.
        stage->SetLimitTime(100000);
        stage->SetOverLineDistance(1500);
        // ProbeDeathsAndSpawns asks for the ids 1 to 3 again, so adding or renumbering a row means
        // changing its cycle too.
        BattleDataController::StageEnemyList enemies{EnemyRow(1, 20050001, 1), EnemyRow(2, 20050002, 1),
                                                     EnemyRow(3, 20050003, 1)};
        std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>> cells;
        for (const int id : kAllyIds) {
            // UnitRarityStatuses above holds each ally at rarity 3 alone, so a unit asked for at
            // another rarity would find no status row there.
            cells.push_back(std::make_shared<TestSupport::FakeUnitCell>(
                Quarn::Domain::Chara::UnitDataFactory::GetUnit(id, 1, 3, 1, false)));
        }
        // One instance serves the whole process and carries the stage and the team over to the
        // scene, so both are set before LoadScene. The destructor takes the team out again.
        auto& handOff = BattleDataController::Instance();
        handOff.SetStage(stage, enemies, nullptr, nullptr);
        handOff.SetTeam(std::make_shared<TestSupport::FakeTeamDeck>(std::move(cells)));
    }

    // The allies as the player's auto mode plays them: the installed deploy
    // slots, auto deploy and auto strategy, with the play mode's switches on.
    static void DriveAllies(const AppBattle::Locator& locator) {
        // Each of these checks aborts with the name of the missing part, so no figures come from a
        // run in which the allies could not be played.
        if (!Keyed<AppBattle::Units::ITeam>(locator)) Fail("the installer registered no ally team");
        if (!Unkeyed<AppBattle::AutoMode::IAutoSortie>(locator)) Fail("the installer registered no auto deploy");
        if (!Unkeyed<AppBattle::AutoMode::IAutoStrategy>(locator)) Fail("the installer registered no auto strategy");
        // Resolved without the helpers below, so a missing play mode surfaces as the locator's
        // exception and not as a message from Fail.
        const auto playMode = locator.Resolve<AppBattle::PlayMode::IPlayMode>();
        playMode->AutoSortie().Switch(true);
        playMode->AutoStrategy().Switch(true);
    }

    // Turns the locator's exception for a missing key into null, so that DriveAllies can say what
    // is missing; other exceptions pass through. This form asks for the registration made under
    // the ally side.
    template <class T>
    static std::shared_ptr<T> Keyed(const AppBattle::Locator& locator) {
        try {
            return locator.Resolve<T>(Quarn::Domain::Units::Affiliation::Ally);
        } catch (const Engine::KeyNotFoundException&) {
            return nullptr;
        }
    }
    // The same for a service registered without a key.
    template <class T>
    static std::shared_ptr<T> Unkeyed(const AppBattle::Locator& locator) {
        try {
            return locator.Resolve<T>();
        } catch (const Engine::KeyNotFoundException&) {
            return nullptr;
        }
    }

    // Declared first, so the seed is in force before the runtime and the scene are built and until
    // both are gone. Being fixed, it starts the shared random numbers from the same point in each
    // run.
    Engine::Random::ScopedShared m_seeded{41};
    // Has to stay ahead of m_runtime: members are built in the order of declaration, and the
    // runtime is given this clock when it is made.
    Engine::ManualClock m_clock;
    std::unique_ptr<Engine::Runtime> m_runtime;
    std::filesystem::path m_folder;
    std::unique_ptr<Engine::PreferenceStore> m_preferences;
    // Declared before m_neighbours, which is handed this stream when it is constructed.
    std::ostringstream m_endDialogs;
    std::shared_ptr<Quarn::Headless::HeadlessNeighbours> m_neighbours =
        std::make_shared<Quarn::Headless::HeadlessNeighbours>(m_endDialogs);
    Engine::Handle<AppBattle::BattleSceneManager> m_manager;
    std::shared_ptr<AppBattle::IBattleJudge> m_judge;
    // Counts for the frame being stepped. The event callbacks write it, and Second copies it into
    // m_frames.
    Events m_now;
    std::vector<Frame> m_frames;
    Rx::CompositeDisposable m_subscriptions;
};

void BM_SaturatedBattle(benchmark::State& state) {
    // Built ahead of the loop, so the set-up and the opening do not count towards x_real_time.
    SaturatedBattle battle;
    int second = 0;
    // Filled once, when the warm-up ends; until then all its counts are 0.
    SaturatedBattle::Snapshot warm{};
    // QUARN_BENCH_ALLOC_SITES=N prints, after the run, the N most frequent
    // call stacks of the quiet frames' allocations in the measured seconds.
    const char* sites = std::getenv("QUARN_BENCH_ALLOC_SITES");
    // Tracing stays off if the variable is unset, 0 or not a number, since strtol gives 0 for such
    // text.
    const long siteCount = sites ? std::strtol(sites, nullptr, 10) : 0;
    const char* every = std::getenv("QUARN_BENCH_ALLOC_EVERY_FRAME");
    const bool traceEvery = every && std::string_view(every) == "1";
    for (auto _ : state) {
        // `second` is the number of seconds already played: 0 to 119 are the warm-up and 120 to
        // 179 are measured, which makes 60 calls of 60 frames.
        battle.Second(second >= kWarmUpSeconds, siteCount > 0 && second >= kWarmUpSeconds, traceEvery);
        ++second;
        // Met once, with 120 seconds played and before the first measured one. Timing is paused
        // because counting the scene's objects is not part of the battle.
        if (second == kWarmUpSeconds) {
            state.PauseTiming();
            warm = battle.Take();
            state.ResumeTiming();
        }
    }
    // Taken before the probe below, which fells and spawns enemies and would shift these figures.
    const auto end = battle.Take();
    if (siteCount > 0) BenchSupport::PrintSites(std::cerr, static_cast<std::size_t>(siteCount));
    // Once decided, the battle no longer holds the load this benchmark is about, so its figures
    // are marked as an error. The check comes before the probe, whose extra deaths and frames are
    // not part of the run.
    if (battle.IsJudged()) state.SkipWithError("the battle was decided before its 180 s");
    const auto probe = battle.ProbeDeathsAndSpawns(10);

    std::vector<std::array<double, 4>> x;
    std::vector<double> y;
    long allocations = 0;
    SaturatedBattle::Events totals;
    for (const auto& frame : battle.Frames()) {
        // The order of the columns fixes what the results mean: fit[0] belongs to the constant
        // 1.0, the cost of a frame without events, and fit[1] to fit[3] belong to spawns, deaths
        // and skills.
        x.push_back({1.0, double(frame.events.spawns), double(frame.events.deaths), double(frame.events.skills)});
        y.push_back(double(frame.allocations));
        allocations += frame.allocations;
        totals.spawns += frame.events.spawns;
        totals.deaths += frame.events.deaths;
        totals.skills += frame.events.skills;
    }
    const auto fit = Fit(x, y);
    // Falls back to 1 when no frame was recorded, so that the division below cannot be by zero.
    const double frames = battle.Frames().empty() ? 1.0 : double(battle.Frames().size());

    // An iteration is one game second, so iterations per wall second is the speed: 180 of them in
    // 6 s would give 30. The rate is taken over wall time because of UseRealTime below.
    state.counters["x_real_time"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = double(allocations) / frames;
    state.counters["allocs_quiet_frame"] = fit[0];
    // A fitted figure covers what an event adds to its whole frame. The two _call figures from the
    // probe cover just the call and what it sets off at once, so the two kinds need not agree.
    state.counters["allocs_per_spawn"] = fit[1];
    state.counters["allocs_per_death"] = fit[2];
    state.counters["allocs_spawn_call"] = probe.perSpawn;
    state.counters["allocs_death_call"] = probe.perDeath;
    state.counters["allocs_per_skill"] = fit[3];
    state.counters["spawns_60s"] = totals.spawns;
    state.counters["deaths_60s"] = totals.deaths;
    state.counters["skills_60s"] = totals.skills;
    state.counters["live_blocks_warm"] = double(warm.liveBlocks);
    state.counters["live_blocks_end"] = double(end.liveBlocks);
    state.counters["objects_warm"] = double(warm.objects);
    state.counters["objects_end"] = double(end.objects);
    state.counters["projectiles_warm"] = double(warm.projectiles);
    state.counters["projectiles_end"] = double(end.projectiles);
    state.counters["enemies_end"] = double(end.enemies);
    state.counters["allies_end"] = double(end.allies);
    state.counters["log_entries"] = double(battle.logEntries);
}
// The count has to be fixed: the library would otherwise choose its own, while the warm-up, the
// snapshot and the measured seconds are all reckoned in iterations.
BENCHMARK(BM_SaturatedBattle)->Iterations(kGameSeconds)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
