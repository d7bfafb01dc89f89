/*
 * Fills process-wide state first and builds the battle on top of it: the constructor loads the
 * master tables, registers the models and hooks the voice output, and StartLane then starts a
 * battle that uses them. StartLane must come before the spawn helpers, which go through the lane's
 * manager or the spawner double it installs. A test then spawns units, holds or places them
 * through their handles, and steps frames to see what the lane makes of it. The tables and the
 * voice output outlive a single test, so the destructor takes them back.
 */
#pragma once
// A battle scene whose own unit manager runs the lane, with models for the
// units of the master rows below and for the Bastion, an enemy spawner double
// that builds enemies with the real unit creation, and the units' voices
// recorded. Frames step the manual clock; Frames(n, dt) steps other lengths.
//
// Allies: 1001 melee rarity 5, 1002 ranged rarity 4, 1003 melee rarity 3, 1009
// without a model.
// Enemies: 50001 melee, 50002 ranged. Melee units resist knock-back and hit
// for 10; every unit walks at 60 a game second and flies 300 × 100.

#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Event/IEventObserver.h"
#include "src/Battle/Engine/UnitData/BattleEnemyData.h"
#include "src/Battle/Engine/UnitData/BattleUnitData.h"
#include "src/Battle/Engine/Units/ISpawner.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"
#include "src/Battle/Engine/Units/UnitBase.h"
#include "src/Battle/Engine/Units/UnitInstanceProvider.h"
#include "src/Battle/Engine/Units/UnitManager.h"
#include "src/Battle/Engine/View/Chara/AbstractUnit.h"
#include "src/Battle/Engine/View/Chara/Bastion.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/Unit/UnitDataFactory.h"
#include "tests/support/BattleSceneFixture.h"
#include "tests/support/BattleUnitModel.h"
#include "tests/support/ServicesTestSupport.h"

#include "engine/rx/Subject.h"
#include "engine/skeletal/SkeletonData.h"
#include "engine/skeletal/SkeletonDataAsset.h"
#include "engine/skeletal/SkeletonTemplates.h"
#include "engine/storage/DataPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace LaneTest {

// A unit model: 60 × 120 with a fire point, both facing skins and the motions.
inline constexpr const char* kModel = TestSupport::kBattleUnitModel;

// An attacker of fixed strength that never strikes critically.
class FixedAttacker final : public Quarn::Domain::Usecase::IAttackable {
public:
    FixedAttacker(float attack, Quarn::Domain::Usecase::AttackType type) : m_attack(attack), m_type(type) {}
    // Inside the class the plain name AttackType means this method, so the enum is written with
    // its full namespace wherever it is used as a type.
    Quarn::Domain::Usecase::AttackType AttackType() const override { return m_type; }
    float Attack() const override { return m_attack; }
    // Rates of one leave the strength as given, and with no critical chance a hit made with 10 is
    // worked out from exactly 10.
    PartRate AttackUpToMeleeRate() const override { return PartRate::One(); }
    PartRate AttackUpToRangedRate() const override { return PartRate::One(); }
    PartRate CriticalProbability() const override { return PartRate::Zero(); }
    Rx::Observable<Rx::Unit> OnPreAttack() const override { return m_preAttack; }

private:
    float m_attack;
    Quarn::Domain::Usecase::AttackType m_type;
    // Nothing sends on this subject, so a subscriber to OnPreAttack is never called for this
    // attacker.
    Rx::Subject<Rx::Unit> m_preAttack;
};

// The enemy waves' spawner as the lane sees it: builds with the real creation.
class EnemySpawnerDouble final : public AppBattle::Units::ISpawner {
public:
    bool IsLimited() const override { return false; }
    Rx::Observable<Engine::Handle<AppBattle::Units::UnitBase>> OnSpawned() const override { return spawned; }
    Rx::Observable<Rx::Unit> OnSpawnFailed() const override { return failed; }
    // Announces the new unit before returning, so the subscribers to OnSpawned have run by the
    // time the caller uses the handle. A failed creation returns false without sending on
    // `failed`; a test that wants that signal has to send it itself.
    bool TrySpawn(const std::shared_ptr<AppBattle::IBattleUnitData>& data,
                  Engine::Handle<AppBattle::Units::UnitBase>& instance) override {
        // The caller's handle is overwritten even when the creation fails.
        instance = provider.Create(data);
        if (instance) spawned.OnNext(instance);
        return static_cast<bool>(instance);
    }
    // Only counts the call; units already spawned are left as they are.
    void Reset() override { ++resets; }

    AppBattle::Units::UnitInstanceProvider provider;
    Rx::Subject<Engine::Handle<AppBattle::Units::UnitBase>> spawned;
    Rx::Subject<Rx::Unit> failed;
    int resets = 0;
};

class LaneFixture : public TestSupport::BattleSceneFixture {
protected:
    using UnitHandle = Engine::Handle<AppBattle::Units::UnitBase>;

    LaneFixture() {
        // Set in the constructor so that it already holds when googletest calls SetUp.
        useRegistryDouble = false;
        // A model missing from the built-in templates is looked for among the stored bundles.
        Engine::DataPaths::SetPersistentDataPath(m_data.Path());
        // InitialRarity has to match a Rarity row of the same unit below, because AllySheet asks
        // for the unit at that rarity: 1001 has 5 in both tables. Unit 1009 names an image that
        // gets no template further down, which is what leaves it without a model.
        Load("Units", R"([
            {"Id": 1, "UnitId": 1001, "Name": "A1001", "InitialRarity": 5, "UnitGroupId": 1, "ImageName": "1001", "IsShow": 1},
            {"Id": 2, "UnitId": 1002, "Name": "A1002", "InitialRarity": 4, "UnitGroupId": 2, "ImageName": "1002", "IsShow": 1},
            {"Id": 3, "UnitId": 1003, "Name": "A1003", "InitialRarity": 3, "UnitGroupId": 3, "ImageName": "1003", "IsShow": 1},
            {"Id": 4, "UnitId": 1009, "Name": "A1009", "InitialRarity": 3, "UnitGroupId": 9, "ImageName": "1009", "IsShow": 1}
        ])");
        // A walk speed of 60 gives round numbers: a frame of a sixtieth of a second moves a unit
        // by 1. The resistance is far above the attack of 10, so that ordinary hits do not throw a
        // unit and tests force the flights they need.
        Load("UnitRarityStatuses", R"([
            {"Id": 1, "UnitId": 1001, "Rarity": 5, "Cost": 3, "WalkSpeed": 60, "MaxHp": 1000, "Attack": 10,
             "KnockBackResist": 1000000, "KnockBackDistance": 300, "KnockBackHeight": 100, "AttackRangeType": 1},
            {"Id": 2, "UnitId": 1002, "Rarity": 4, "Cost": 3, "WalkSpeed": 60, "MaxHp": 1000, "Attack": 10,
             "KnockBackResist": 1000000, "KnockBackDistance": 300, "KnockBackHeight": 100, "AttackRangeType": 2,
             "ShotAttackWaitTime": 1, "ShotAttackCoolTime": 1, "ShotRelativePosition": 100},
            {"Id": 3, "UnitId": 1003, "Rarity": 3, "Cost": 3, "WalkSpeed": 60, "MaxHp": 1000, "Attack": 10,
             "KnockBackResist": 1000000, "KnockBackDistance": 300, "KnockBackHeight": 100, "AttackRangeType": 1},
            {"Id": 4, "UnitId": 1009, "Rarity": 3, "Cost": 3, "WalkSpeed": 60, "MaxHp": 1000, "Attack": 10,
             "AttackRangeType": 1}
        ])");
        // At 10 a hit, 100000 hit points last for 10000 hits, so an enemy does not die by accident
        // during a test.
        Load("UnitEnemies", R"([
            {"Id": 1, "UnitId": 50001, "UnitGroupId": 501, "Name": "E50001", "WalkSpeed": 60, "MaxHp": 100000,
             "Attack": 10, "AttackRangeType": 1, "KnockBackResist": 1000000, "KnockBackDistance": 300,
             "KnockBackHeight": 100, "ImageName": "5001"},
            {"Id": 2, "UnitId": 50002, "UnitGroupId": 502, "Name": "E50002", "WalkSpeed": 60, "MaxHp": 100000,
             "Attack": 10, "AttackRangeType": 2, "KnockBackResist": 1000000, "KnockBackDistance": 300,
             "KnockBackHeight": 100, "ImageName": "5002", "ShotAttackWaitTime": 1, "ShotAttackCoolTime": 1}
        ])");
        // The number at the end of each chara path is the ImageName of a row above; a new unit
        // that needs a model needs its path here too.
        for (const char* path : {"Templates/CharaMotion/chara_1001", "Templates/CharaMotion/chara_1002",
                                 "Templates/CharaMotion/chara_1003", "Templates/CharaMotion/chara_5001",
                                 "Templates/CharaMotion/chara_5002", "Templates/Bastion/bastion_1"}) {
            Engine::SkeletonTemplates::Register(
                path, std::make_shared<Engine::SkeletonDataAsset>(Engine::SkeletonData::Load(kModel, "chara"),
                                                                  std::vector<std::shared_ptr<Engine::Sprite>>{}));
        }
        // The callback is static and holds this fixture's pointer, so it must not outlive the
        // fixture.
        AppBattle::Units::UnitBase::SetVoiceOutput(
            [this](int unitId, Sound::BattleVoice voice) { voices.emplace_back(unitId, voice); });
    }

    ~LaneFixture() override {
        // Cleared first: the members, `voices` among them, are destroyed right after this body,
        // and a later voice would write to a vector that is gone.
        AppBattle::Units::UnitBase::SetVoiceOutput({});
        // The registry is shared by the tests of the process, so rows left here would show up in
        // the next one. A table added to the constructor belongs in this list as well.
        for (const char* table : {"Units", "UnitRarityStatuses", "UnitEnemies"}) {
            App::MasterTableRegistry::Find(table)->DeleteData();
        }
    }

    // Returns void because the ASSERT macros need it. A failure leaves only this function and the
    // constructor runs on, but googletest then does not run the test's body.
    static void Load(const char* table, const std::string& json) {
        App::IMasterTable* found = App::MasterTableRegistry::Find(table);
        ASSERT_NE(found, nullptr) << table;
        ASSERT_TRUE(found->LoadLocalData(json)) << table;
    }

    // A battle of `maxWave` waves with the lane's unit manager and its Bastion,
    // run to the battle proper: the game-time frames run. A hold-out stage by
    // default, so that the empty lane decides nothing.
    void StartLane(
        Quarn::Domain::MasterModel::VictoryCondition condition = Quarn::Domain::MasterModel::VictoryCondition::TimeOver,
        int maxWave = 1, bool toBattleProper = true) {
        auto stage = TestSupport::MakeStage(maxWave, condition, 1, 100000);
        stage->SetOverLineDistance(1500);
        StartBattle(stage);
        Step();
        // A failed check leaves StartLane only: the calling test goes on, with enemySpawner, bus
        // and observer still null.
        ASSERT_NE(Lane(), nullptr);
        ASSERT_TRUE(Lane()->IsInitialized());
        enemySpawner = std::make_shared<EnemySpawnerDouble>();
        // The double is installed before any enemy is made, since a subject does not repeat
        // earlier values to a later subscriber.
        Lane()->SetEnemySpawner(enemySpawner);
        bus = BattleLocator()->Resolve<AppBattle::IEventBus>();
        observer = BattleLocator()->Resolve<AppBattle::IEventObserver>();
        if (toBattleProper) ToBattleProper();
    }

    static AppBattle::Units::UnitManager* Lane() { return AppBattle::Units::UnitManager::Instance(); }

    static std::shared_ptr<AppBattle::IBattleUnitData> AllySheet(int unitId) {
        // An id without a row falls back to rarity 1; 1003 gets its 3 from the table.
        const auto row = Quarn::Domain::MasterModel::Units::Get(unitId);
        return std::make_shared<AppBattle::BattleUnitData>(
            Quarn::Domain::Chara::UnitDataFactory::GetUnit(unitId, 1, row ? row->InitialRarity : 1, 1, false));
    }
    static std::shared_ptr<AppBattle::IBattleUnitData> EnemySheet(int unitId) {
        return std::make_shared<AppBattle::BattleEnemyData>(
            Quarn::Domain::Chara::UnitDataFactory::GetEnemyUnit(Quarn::Domain::MasterModel::UnitEnemies::Get(unitId),
                                                                1),
            AppBattle::BattleEnemyData::EnemyParameter{});
    }

    // A failed spawn is recorded without stopping the test, so the handle may come back empty.
    // Each call makes a new sheet, so two units of one id do not share theirs.
    UnitHandle SpawnAlly(int unitId) {
        UnitHandle unit;
        EXPECT_TRUE(Lane()->AllySpawner()->TrySpawn(AllySheet(unitId), unit));
        return unit;
    }
    // Goes to the double directly, not through the manager, so enemySpawner must have been set by
    // StartLane.
    UnitHandle SpawnEnemy(int unitId) {
        UnitHandle unit;
        EXPECT_TRUE(enemySpawner->TrySpawn(EnemySheet(unitId), unit));
        return unit;
    }

    static Engine::Handle<Quarn::View::Chara::AbstractUnit> View(const UnitHandle& unit) {
        return unit->GetComponent<Quarn::View::Chara::AbstractUnit>();
    }
    static float X(const UnitHandle& unit) { return unit->SelfRectTransform()->anchoredPosition().x; }
    // Keeps the height and changes only x. The lane's limits act in the next frame: an ally placed
    // 500 behind the Bastion stands there until a step brings it to 400 behind.
    static void PlaceAt(const UnitHandle& unit, float x) {
        const auto rect = unit->SelfRectTransform();
        rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
    }
    // Holds the unit still (it dashes when made).
    static void Hold(const UnitHandle& unit) { unit->Individual()->ChangeUnitState(UnitState::STATE_WAIT); }

    // n frames of dt seconds of real time.
    void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the tick, so that the frame sees the new time. The length is
            // real time: at game speed 2, a dt of 0.01 is 0.02 game seconds.
            m_clock.Advance(dt);
            m_runtime->Tick();
        }
    }

    // Built before the constructor's body runs, which already needs its path.
    TestSupport::ServicesTempFolder m_data;
    std::shared_ptr<EnemySpawnerDouble> enemySpawner;
    std::shared_ptr<AppBattle::IEventBus> bus;
    std::shared_ptr<AppBattle::IEventObserver> observer;
    // Unit id and voice in the order they were given out, for allies and enemies alike.
    std::vector<std::pair<int, Sound::BattleVoice>> voices;
};

} // namespace LaneTest
