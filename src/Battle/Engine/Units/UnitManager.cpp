/*
 * Holds the two lists of living and fallen units on the lane and carries each unit from spawn to
 * removal. Start wires spawners, judge, wave events and the sort, then the bastion is created once
 * the battle scene reports itself initialized, either at the end of Start or from a later Update.
 * A spawner's unit passes through OnUnitSpawned, which lists it, places it and subscribes to its
 * death, and RemoveUnit takes it off its list again. The front position and limit queries read
 * those same lists, so they depend on the list order and on the kept edges being told of each
 * insert and erase.
 */
#include "src/Battle/Engine/Units/UnitManager.h"

#include "src/App/Sound/SoundManager.h"
#include "src/Battle/Engine/Configs/UnitConfig.h"
#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Event/IEventObserver.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Judge/DefenseLine.h"
#include "src/Battle/Engine/Judge/IBattleJudge.h"
#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/Projectile/ProjectileWeaponManager.h"
#include "src/Battle/Engine/Scene/BattleSceneManager.h"
#include "src/Battle/Engine/Statistics/IStatistics.h"
#include "src/Battle/Engine/Time/IUpdater.h"
#include "src/Battle/Engine/Time/UpdateType.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/AllySpawner.h"
#include "src/Battle/Engine/Units/BastionInstanceProvider.h"
#include "src/Battle/Engine/Units/EnemySpawner.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"
#include "src/Battle/Engine/Units/LanePhysics.h"
#include "src/Battle/Engine/Units/UnitBase.h"
#include "src/Battle/Engine/Units/UnitInstancePlacer.h"
#include "src/Battle/Engine/Units/UnitInstanceProvider.h"
#include "src/Battle/Engine/View/Chara/Bastion.h"
#include "src/Battle/Presentation/Model/IBattleStage.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace AppBattle::Units {

namespace {

using Configs::UnitConfig;
using Quarn::Domain::Usecase::LimitDistance;

// What the judge, the assault situation and the front positions read.
class RegistryReader final : public IUnitRegistry {
public:
    // Keeps a plain reference, so the manager must outlive this reader. The manager owns it and
    // withdraws it from IUnitRegistry in OnDestroy.
    explicit RegistryReader(const UnitManager& manager) : m_manager(manager) {}
    bool IsInitialized() const override { return m_manager.IsInitialized(); }
    std::int32_t SurvivingEnemyCount(bool bossesOnly) const override {
        return m_manager.GetSurvivingEnemiesCount(bossesOnly);
    }
    bool HasUnlimitedEnemy(bool bossesOnly) const override { return m_manager.ExistUnlimitEnemies(bossesOnly); }
    const DefenseLine* EnemyDefenseLine() const override { return m_manager.EnemyDefenseLine(); }
    std::vector<Placement> Allies() const override { return Placements(m_manager.Allies()); }
    std::vector<Placement> Enemies() const override { return Placements(m_manager.Enemies()); }
    // The same points as the lists hold, read off the units in place.
    float MaxAllyFrontPoint(float start) const override { return m_manager.MaxAllyFrontPoint(start); }
    float MinEnemyFrontPoint(float start) const override { return m_manager.MinEnemyFrontPoint(start); }

private:
    // Units already gone are skipped, so the result can be shorter than the list and its indices
    // need not match. A unit without individual data is reported as dead rather than left out,
    // with its points still filled in.
    static std::vector<Placement> Placements(const UnitManager::UnitList& units) {
        std::vector<Placement> placements;
        placements.reserve(units.size());
        for (const auto& unit : units) {
            if (!unit) continue;
            Placement placement;
            placement.State = unit->Individual() ? unit->Individual()->UnitState() : UnitState::STATE_DEAD;
            placement.FrontPoint = unit->GetFrontPoint();
            placement.CenterPoint = unit->GetCenterPoint();
            placements.push_back(placement);
        }
        return placements;
    }

    const UnitManager& m_manager;
};

// The first unit of the list that is not dead and its place, or null.
const UnitBase* FirstLivingUnit(const UnitManager::UnitList& units, std::size_t& at) {
    // "First" means list order, not a comparison of positions, so the answer is the front unit
    // only while the lists are kept sorted. When nobody is alive, `at` ends up equal to the list's
    // size and must not be used as an index.
    for (at = 0; at < units.size(); ++at) {
        const UnitBase* base = units[at].Get();
        if (base && base->Individual() && base->Individual()->UnitState() != UnitState::STATE_DEAD) return base;
    }
    return nullptr;
}

// The place of that unit, or null.
const Engine::Handle<UnitBase>* FirstLiving(const UnitManager::UnitList& units) {
    std::size_t at = 0;
    // The pointer leads into the list itself, so an insert, erase or sort can invalidate it.
    // Callers copy the handle at once.
    return FirstLivingUnit(units, at) ? &units[at] : nullptr;
}

// `start` and then `pick` of it and each listed unit's front point, through the
// list's kept edges where they stand; a unit already gone counts for nothing.
template <class Pick>
float FrontPointBeyond(UnitEdges& edges, const UnitManager::UnitList& units, float start, Pick pick) {
    // Both paths must give the same answer; the loop below serves when no edges are kept for this
    // list. With start 100, front points 80 and 140 and max as the pick, the result is 140; an
    // empty list gives back 100.
    if (const auto* kept = edges.Of(units)) {
        return edges.WithFrontReader([kept, start, pick](auto front) {
            float point = start;
            // Four edges a round: a frame asks for both sides' points.
#pragma GCC unroll 4
            for (const auto& edge : *kept) point = pick(point, front(edge));
            return point;
        });
    }
    for (const auto& unit : units) {
        if (const UnitBase* base = unit.Get()) start = pick(start, base->GetFrontPoint());
    }
    return start;
}

} // namespace

UnitManager::UnitManager() = default;

UnitManager::~UnitManager() {
    if (s_instance == this) s_instance = nullptr;
}

void UnitManager::RegisterTemplates() {
    // A second call finds the path registered and leaves the first template in place.
    if (Engine::Templates::IsRegistered(EnemyLineTemplatePath)) return;
    Engine::Templates::Register(std::string(EnemyLineTemplatePath), [](const Engine::Handle<Engine::GameObject>& root) {
        const auto rect = root->AddComponent<Engine::RectTransform>();
        // A thin upright bar from the lane's floor, the height of the lane.
        rect->SetSizeDelta({12.0f, 360.0f});
        const auto image = root->AddComponent<Engine::Image>();
        image->SetColor(Engine::Color{1.0f, 0.25f, 0.2f, 0.75f});
        root->AddComponent<DefenseLine>();
    });
}

void UnitManager::Awake() {
    s_instance = this;
    m_Registry = std::make_unique<RegistryReader>(*this);
    IUnitRegistry::SetInstance(m_Registry.get());
}

void UnitManager::OnDestroy() {
    m_EnemySpawned.Dispose();
    lanePhysics.reset();
    // Cleared only while it still points at this manager's reader, so a manager that has
    // registered itself in the meantime keeps its place. The same test guards s_instance.
    if (IUnitRegistry::Instance() == m_Registry.get()) IUnitRegistry::SetInstance(nullptr);
    if (s_instance == this) s_instance = nullptr;
}

std::shared_ptr<ISpawner> UnitManager::AllySpawner() const { return allySpawner; }

void UnitManager::SetEnemySpawner(std::shared_ptr<ISpawner> spawner) {
    // The old subscription goes first, otherwise units from a replaced spawner would still reach
    // OnUnitSpawned.
    m_EnemySpawned.Dispose();
    enemySpawner = std::move(spawner);
    // Before Start the spawner is only stored; Start calls this method again to subscribe to it. A
    // null spawner leaves the enemy side without a subscription.
    if (!m_Started || !enemySpawner) return;
    m_EnemySpawned =
        enemySpawner->OnSpawned().Subscribe([this](const Engine::Handle<UnitBase>& unit) { OnUnitSpawned(unit); });
}

std::shared_ptr<ISpawner> UnitManager::GetSpawner(Quarn::Domain::Units::Affiliation affiliation) const {
    // Anything other than Ally gets the enemy spawner.
    if (affiliation == Quarn::Domain::Units::Affiliation::Ally) return allySpawner;
    return enemySpawner;
}

void UnitManager::Start() {
    // The lane's physics steps first in every frame of the battle-start updater,
    // ahead of every unit view that moves on it.
    if (const auto battleStart = FindBattleService<IUpdater>(UpdateType::BattleStart)) {
        lanePhysics = std::make_unique<LanePhysics>(battleStart->OnUpdate());
    }

    instanceProvider = std::make_shared<UnitInstanceProvider>();
    m_Placer = std::make_shared<UnitInstancePlacer>(std::vector<Engine::Handle<Engine::RectTransform>>(unitParents));
    allySpawner = std::make_shared<Units::AllySpawner>(allies, instanceProvider);
    // Built before this manager listens to the wave start, so that the march
    // has ended for the spawner when it takes the wave's rows.
    if (!enemySpawner) enemySpawner = std::make_shared<Units::EnemySpawner>(enemies, instanceProvider);
    projectileWeaponManager = std::make_unique<Quarn::Presentation::Battle::View::ProjectileWeaponManager>(
        Engine::Handle<Engine::RectTransform>(projectileParent));

    eventObserver = FindBattleService<IEventObserver>();
    // The bus, judge and updater are used only when found; without one, its subscriptions are left
    // out and the rest of Start goes on.
    const auto eventBus = FindBattleService<IEventBus>();
    const auto judge = FindBattleService<IBattleJudge>();
    const auto updater = FindBattleService<IUpdater>(UpdateType::BattleStartAnimationComplete);
    statistics = FindBattleService<IStatistics>();

    if (eventBus) eventBus->OnWaveStart().Subscribe([this](std::int32_t wave) { OnWaveStart(wave); }).AddTo(*this);
    if (judge) {
        judge->OnJudged()
            .Subscribe([this](bool isWin) {
                if (!eventObserver) return;
                if (isWin) {
                    eventObserver->GameWinSubject().OnNext();
                } else {
                    eventObserver->GameLoseSubject().OnNext();
                }
            })
            .AddTo(*this);
        // A continued battle empties the lane of both sides' units and resets the enemy spawner.
        judge->OnContinue().Subscribe([this](Rx::Unit) { ResetSpawnedUnits(); }).AddTo(*this);
    }

    unitBaseSort = std::make_unique<UnitBaseSort>(allies, enemies, HomeEnemyFront, &m_AllyEdges, &m_EnemyEdges);
    if (updater) {
        // Re-sorts the lists on each tick of this updater. The callback reads the member rather
        // than a captured sorter, so it carries on with the one that Initialize puts in its place.
        updater->OnUpdate()
            .Subscribe([this](float) {
                if (unitBaseSort) unitBaseSort->SortUnitList();
            })
            .AddTo(*this);
    }

    // This subscription lasts as long as the manager, while the enemy one is held in
    // m_EnemySpawned because its spawner can be exchanged during the battle.
    allySpawner->OnSpawned()
        .Subscribe([this](const Engine::Handle<UnitBase>& unit) { OnUnitSpawned(unit); })
        .AddTo(*this);
    // Must be set before the next two calls: SetEnemySpawner would return without subscribing, and
    // InitializeOnceSceneIs would do nothing.
    m_Started = true;
    SetEnemySpawner(enemySpawner);
    InitializeOnceSceneIs();
}

void UnitManager::Update() { InitializeOnceSceneIs(); }

void UnitManager::InitializeOnceSceneIs() {
    // Called from Update as well, so the wait for the scene is a cheap poll that stops at this
    // test after the one initialization.
    if (!m_Started || m_InitializeCalled) return;
    const auto* scene = BattleSceneManager::Instance();
    if (!scene || !scene->IsInitialized()) return;
    // Once, even when it fails.
    m_InitializeCalled = true;
    Initialize();
}

void UnitManager::Initialize() {
    unitBaseSort = std::make_unique<UnitBaseSort>(allies, enemies, HomeEnemyFront, &m_AllyEdges, &m_EnemyEdges);
    CreateBastion();
    // Set even when no bastion could be made, so readers of IsInitialized must not take it as
    // proof that one exists.
    m_IsInitialized = true;
}

void UnitManager::CreateBastion() {
    if (unitParents.empty()) {
        Engine::Log::Error("UnitManager: no lane layer for the Bastion");
        return;
    }
    const auto bastion = BastionInstanceProvider().Create();
    if (!bastion) return;
    // The x position is half the bastion's width to the left of BastionInitPosition: a width of
    // 200 puts it 100 units lower.
    const float width = bastion->SelfRectTransform()->rect().width;
    BastionInstancePlacer(unitParents.front())
        .Place(bastion,
               Engine::Vector3{UnitConfig::BastionInitPosition - width * 0.5f, UnitConfig::UnitFootPosition, 0.0f});
    m_AllyBastion = bastion;
    if (auto* scene = BattleSceneManager::Instance())
        scene->Neighbours().SetAutoScrollTarget(bastion->SelfRectTransform());
}

void UnitManager::OnUnitSpawned(const Engine::Handle<UnitBase>& unit) {
    // A unit without data has no known side, so it is neither listed, placed nor announced.
    if (!unit || !unit->unitData()) return;
    const auto& data = unit->unitData();
    if (data->IsAlly()) {
        if (statistics) statistics->AddSortieAlly(data->UnitId());
        UnitBase::PlayVoice(data->UnitId(), Sound::BattleVoice::Spawn);
        UnitBase::PlayVoice(data->UnitId(), Sound::BattleVoice::SpawnWarcry);
        allies.push_back(unit);
    } else {
        UnitBase::PlayVoice(data->UnitId(), Sound::BattleVoice::Spawn);
        if (data->IsBoss()) {
            if (const auto sound = Sound::SoundManager::Instance()) sound->PlaySe(Sound::SE::BattleBossSpawn);
        }
        enemies.push_back(unit);
    }
    // The list has just changed, so the side's kept edges are told before anything below can ask
    // for a front point. RemoveUnit does the same after an erase.
    EdgesOf(data->IsAlly()).Written();
    // Placed after it is listed, always through index 0.
    if (m_Placer) m_Placer->Place(unit, 0);
    // Ends with the unit, so that a long battle piles up no listener.
    unit->OnDead()
        .Subscribe([manager = Engine::Handle<UnitManager>(this), unit](Rx::Unit) {
            // The handle is tested because a unit may die after the manager is gone.
            if (manager) manager->RemoveUnit(unit);
        })
        .AddTo(*unit);
    // Announced last, so listeners meet a unit that is already listed, placed and tied to its
    // removal on death.
    spawnedSubject.OnNext(unit);
}

void UnitManager::OnWaveStart(std::int32_t wave) {
    // A spawner of another type gets no wave update here, but the defence line is still attempted.
    if (const auto waves = WaveSpawner()) waves->UpdateSpawner(wave);
    TryCreateEnemyDefenseLine(wave);
}

// Creates the line only for the OverLine victory condition, on the last wave and with a lane layer
// present. With a MaxWave of 3, waves 1 and 2 return false and wave 3 builds it. The result tells
// whether a new line now stands.
bool UnitManager::TryCreateEnemyDefenseLine(std::int32_t iWave) {
    const auto& stage = BattleDataController::Instance().Stage();
    if (!stage || stage->VictoryCondition() != Quarn::Domain::MasterModel::VictoryCondition::OverLine ||
        iWave != stage->MaxWave() || unitParents.empty()) {
        return false;
    }
    // A line left from an earlier call is destroyed first, so that two never stand on the lane
    // together.
    if (m_EnemyDefenseLine) Engine::Object::Destroy(m_EnemyDefenseLine->gameObject());
    const auto instance =
        Engine::Instantiate(Engine::Resources::Load<Engine::GameObject>(std::string(EnemyLineTemplatePath)),
                            Engine::Handle<Engine::Transform>(unitParents.front()));
    const auto line = instance ? instance->GetComponent<DefenseLine>() : Engine::Handle<DefenseLine>();
    if (!line) {
        Engine::Log::Error("UnitManager: the defence line template \"Templates/Battle/EnemyLine\" is missing");
        if (instance) Engine::Object::Destroy(instance);
        return false;
    }
    // The line stands OverLineDistance beyond the bastion's x: a bastion at 50 and a distance of
    // 300 put it at 350.
    line->Initialize(Engine::Handle<Engine::Transform>(unitParents.front()),
                     BastionX() + static_cast<float>(stage->OverLineDistance()), UnitConfig::DefenseLinePosition,
                     false);
    m_EnemyDefenseLine = line;
    return true;
}

const DefenseLine* UnitManager::EnemyDefenseLine() const { return m_EnemyDefenseLine.Get(); }

// Returns true only if the unit was still listed, so a second call for the same unit returns
// false. A unit without data is looked for among the enemies.
bool UnitManager::RemoveUnit(const Engine::Handle<UnitBase>& iUnitBase) {
    if (!iUnitBase) return false;
    const bool ally = iUnitBase->unitData() && iUnitBase->unitData()->IsAlly();
    auto& list = ally ? allies : enemies;
    const auto found = std::find(list.begin(), list.end(), iUnitBase);
    const bool removed = found != list.end();
    if (removed) {
        list.erase(found);
        EdgesOf(ally).Written();
    }
    // Sent for any non-null unit, even one that was not found in its list.
    if (eventObserver) eventObserver->RemoveUnitSubject().OnNext();
    return removed;
}

// Pass a handle that is not itself an element of allies or enemies: RemoveUnit erases that
// element, and the handle is read again afterwards. A unit no longer listed is not destroyed here.
void UnitManager::DestoryUnitImmediate(const Engine::Handle<UnitBase>& unit) {
    if (RemoveUnit(unit)) Engine::Object::Destroy(unit->gameObject());
}

void UnitManager::ResetSpawnedUnits() {
    // Walks a copy because each call erases from the real list, which would upset both the loop
    // and the handle being passed.
    for (const UnitList snapshot = allies; const auto& unit : snapshot) DestoryUnitImmediate(unit);
    for (const UnitList snapshot = enemies; const auto& unit : snapshot) DestoryUnitImmediate(unit);
    if (enemySpawner) enemySpawner->Reset();
}

std::int32_t UnitManager::GetInCombatEnemiesCount(bool iIsBossOnly) const {
    // The plain count is the list's size, so a dead unit counts until RemoveUnit takes it off. The
    // boss count also includes dead bosses still listed, but skips handles whose unit is gone.
    if (!iIsBossOnly) return static_cast<std::int32_t>(enemies.size());
    return static_cast<std::int32_t>(std::count_if(enemies.begin(), enemies.end(), [](const auto& unit) {
        return unit && unit->unitData() && unit->unitData()->IsBoss();
    }));
}

std::int32_t UnitManager::GetSurvivingEnemiesCount(bool iIsBossOnly) const {
    const auto waves = WaveSpawner();
    // Adds those on the lane to those still to come: 3 listed and 5 unspawned give 8. Without a
    // wave spawner only the listed ones count.
    return GetInCombatEnemiesCount(iIsBossOnly) + (waves ? waves->GetUnspawnedCount(iIsBossOnly) : 0);
}

bool UnitManager::ExistUnlimitEnemies(bool iIsBossOnly) const {
    const auto waves = WaveSpawner();
    return waves && waves->ExistUnlimitEnemies(iIsBossOnly);
}

std::shared_ptr<Units::EnemySpawner> UnitManager::WaveSpawner() const {
    // Null when the enemy spawner is unset or of another type, which is why each caller tests the
    // result.
    return std::dynamic_pointer_cast<Units::EnemySpawner>(enemySpawner);
}

Engine::Handle<UnitBase> UnitManager::GetFrontAlly() const {
    const auto* front = FirstLiving(allies);
    return front ? *front : Engine::Handle<UnitBase>();
}

Engine::Handle<UnitBase> UnitManager::GetFrontEnemy() const {
    const auto* front = FirstLiving(enemies);
    return front ? *front : Engine::Handle<UnitBase>();
}

float UnitManager::GetFrontPositionAlly() const { return LimitReader(*this).FrontAllyX(); }

float UnitManager::GetFrontPositionEnemy() const { return LimitReader(*this).FrontEnemyX(); }

float UnitManager::FindFrontPositionAllyOrBastion() const {
    // What FrontAllyX() and BastionX() read, with each unit looked up once.
    if (const Engine::RectTransform* ally = FindFrontAllyRect()) return AllyXOrBastion(*ally);
    return BastionXOrLowest();
}

const Engine::RectTransform* UnitManager::FindFrontRect(const UnitList& units, FrontUnit& kept) {
    std::size_t at = 0;
    const UnitBase* front = FirstLivingUnit(units, at);
    if (!front) return nullptr;
    // Remembered only when the living front is the list's first entry, together with both change
    // counters as they stand now. If entry 0 is dead and entry 1 lives, entry 1's rect is returned
    // but `kept` stays as it was.
    if (at == 0) kept = {units.front(), front->FoundRect(), IndividualUnitData::LivingChanges(), UnitBase::DataChanges()};
    return &front->RectRef();
}

void UnitManager::FrontAllyOrBastionReader::Find() {
    const UnitManager* manager = Instance();
    m_Manager = manager;
    m_AllyRect = manager ? FrontRect(manager->allies, manager->m_FrontAlly) : nullptr;
    // Set even when no manager or ally was found, so that a null rect counts as an answer too.
    m_Known = true;
}

float UnitManager::BastionXOrLowest() const {
    const Quarn::View::Chara::Bastion* bastion = m_AllyBastion.Get();
    // Without a bastion the lowest float stands in, a value that any real position exceeds.
    return bastion ? bastion->RectRef().anchoredPosition().x : LowestFloat;
}

float UnitManager::MaxAllyFrontPoint(float start) const {
    // `start` acts as a floor here and as a ceiling in MinEnemyFrontPoint, and comes back
    // unchanged when no unit goes beyond it.
    return FrontPointBeyond(m_AllyEdges, allies, start, [](float a, float b) { return std::max(a, b); });
}

float UnitManager::MinEnemyFrontPoint(float start) const {
    return FrontPointBeyond(m_EnemyEdges, enemies, start, [](float a, float b) { return std::min(a, b); });
}

LimitDistance UnitManager::GetLimitDistanceAlly() const { return LimitReader(*this).Ally(); }

LimitDistance UnitManager::GetLimitDistanceEnemy() const { return LimitReader(*this).Enemy(); }

LimitDistance UnitManager::GetLimitDistanceBastion() const { return LimitReader(*this).Bastion(); }

float UnitManager::LimitReader::ReadFront(const UnitList& units, FrontUnit& front, Kept& kept, float none) {
    // `known` is separate from the rect because null is a valid finding, a side with no living
    // unit. Testing the rect instead would repeat the search on every read.
    if (!kept.known) {
        kept.rect = FrontRect(units, front);
        kept.known = true;
    }
    return Keep(kept, none);
}

float UnitManager::LimitReader::ReadBastion() {
    // Without a Bastion (its model failed to load) nothing holds the allies back.
    if (!m_Bastion.known) {
        const Quarn::View::Chara::Bastion* bastion = m_Manager.m_AllyBastion.Get();
        m_Bastion.rect = bastion ? &bastion->RectRef() : nullptr;
        m_Bastion.known = true;
    }
    return Keep(m_Bastion, LowestFloat);
}

} // namespace AppBattle::Units
