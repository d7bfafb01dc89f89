#pragma once
// The battle scene's registry of the units on the lane: the living allies and
// enemies (front-most first after each game-time frame's sort), the spawners
// that put units on the lane, the Bastion's view and the enemy defence line of
// a line-crossing stage. It answers where each side's front is and how far
// each side may move, and turns the judge's verdict into the game-win or
// game-lose event.
//
// A component on the battle scene's unit layer object, whose builder sets the
// lane layers (unitParents, at least one; the first also holds the Bastion and
// the defence line) and the projectile layer. When it starts it builds the
// creation helpers, subscribes to the battle's services and runs the lane's
// physics on battle time (LanePhysics); once the battle scene manager has
// initialised it creates the Bastion. One lives at a time (Instance()); while
// it lives it is also, through a reader of its own, the registry that the judge
// and the front positions read (IUnitRegistry::Instance()).
// Main thread only.

#include "src/Battle/Engine/Configs/UnitConfig.h"
#include "src/Battle/Engine/Skill/Affiliation.h"
#include "src/Battle/Engine/Units/ISpawner.h"
#include "src/Battle/Engine/Units/IUnitRegistry.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"
#include "src/Battle/Engine/Units/LimitDistance.h"
#include "src/Battle/Engine/Units/UnitBaseSort.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/rx/Subject.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

class DefenseLine;

namespace Quarn::View::Chara {
class Bastion;
} // namespace Quarn::View::Chara

namespace Quarn::Presentation::Battle::View {
class ProjectileWeaponManager;
} // namespace Quarn::Presentation::Battle::View

namespace AppBattle {
class IEventObserver;
class IStatistics;
} // namespace AppBattle

namespace AppBattle::Units {

class AllySpawner;
class EnemySpawner;
class LanePhysics;
class UnitBase;
class UnitInstancePlacer;
class UnitInstanceProvider;

class UnitManager final : public Engine::Component {
public:
    static constexpr std::string_view EnemyLineTemplatePath = "Templates/Battle/EnemyLine";
    static constexpr float HomeEnemyFront = 0.0f;
    static constexpr float LowestFloat = std::numeric_limits<float>::lowest();
    static constexpr float HighestFloat = std::numeric_limits<float>::max();

    using UnitList = std::vector<Engine::Handle<UnitBase>>;

    UnitManager();
    ~UnitManager() override;

    // The live unit manager, or null.
    static UnitManager* Instance() { return s_instance; }
    // Registers the built-in template "Templates/Battle/EnemyLine" (a defence
    // line); a second call does nothing.
    static void RegisterTemplates();

    // Set by the scene's builder before the component starts.
    std::vector<Engine::Handle<Engine::RectTransform>> unitParents;
    Engine::Handle<Engine::RectTransform> projectileParent;

    Engine::Handle<Quarn::View::Chara::Bastion> AllyBastion() const { return m_AllyBastion; }
    const DefenseLine* EnemyDefenseLine() const;
    Engine::Handle<DefenseLine> EnemyDefenseLineHandle() const { return m_EnemyDefenseLine; }
    const UnitList& Allies() const { return allies; }
    const UnitList& Enemies() const { return enemies; }
    std::shared_ptr<ISpawner> AllySpawner() const;
    std::shared_ptr<ISpawner> EnemySpawner() const { return enemySpawner; }
    // Replaces the enemy waves' spawner (built when the manager starts): the
    // units it reports are registered from then on. Only the manager's own kind
    // takes the waves' rows and answers for the enemies still to come.
    void SetEnemySpawner(std::shared_ptr<ISpawner> spawner);
    Rx::Observable<Engine::Handle<UnitBase>> OnSpawned() const { return spawnedSubject; }
    bool IsInitialized() const { return m_IsInitialized; }
    const std::shared_ptr<UnitInstancePlacer>& Placer() const { return m_Placer; }
    // The battle's projectile driver over projectileParent; null before the start.
    const Quarn::Presentation::Battle::View::ProjectileWeaponManager* ProjectileWeapons() const {
        return projectileWeaponManager.get();
    }

    // The ally spawner for Ally, the enemy spawner for everything else.
    std::shared_ptr<ISpawner> GetSpawner(Quarn::Domain::Units::Affiliation affiliation) const;

    // Builds a fresh sort and the Bastion, then counts as initialised.
    void Initialize();

    std::int32_t GetInCombatEnemiesCount(bool iIsBossOnly) const;
    std::int32_t GetSurvivingEnemiesCount(bool iIsBossOnly) const;
    bool ExistUnlimitEnemies(bool iIsBossOnly) const;

    // The first unit of the side that is not dead, or null.
    Engine::Handle<UnitBase> GetFrontAlly() const;
    Engine::Handle<UnitBase> GetFrontEnemy() const;
    // Its anchored x; the lowest float with no ally, the highest with no enemy.
    float GetFrontPositionAlly() const;
    float GetFrontPositionEnemy() const;
    // The front ally's x, or the Bastion's with no ally. Inline while the
    // front ally found last stands (below); looked for again otherwise.
    float GetFrontPositionAllyOrBastion() const {
        if (const Engine::RectTransform* ally = KeptFrontAllyRect()) return AllyXOrBastion(*ally);
        return FindFrontPositionAllyOrBastion();
    }
    // The largest front point of the allies and the smallest of the enemies,
    // each compared with `start`; a unit already gone counts for nothing.
    float MaxAllyFrontPoint(float start) const;
    float MinEnemyFrontPoint(float start) const;

    Quarn::Domain::Usecase::LimitDistance GetLimitDistanceAlly() const;
    Quarn::Domain::Usecase::LimitDistance GetLimitDistanceEnemy() const;
    Quarn::Domain::Usecase::LimitDistance GetLimitDistanceBastion() const;

private:
    // The front unit kept of a side (below).
    struct FrontUnit;

public:
    // The front positions and limits over a stretch in which no unit comes,
    // goes or dies and the lists keep their order, such as a pass of clamps
    // that only move units: each side's front unit and the Bastion are found
    // when first asked for and kept, and so is their x until Moved() says that a
    // unit has moved, so a clamp that moves one of them and says so shows in the
    // next answer. A front unit or Bastion without a rectangle throws
    // NullReferenceException on every ask.
    class LimitReader {
    public:
        explicit LimitReader(const UnitManager& manager) : m_Manager(manager) {}

        float FrontAllyX() {
            return m_Ally.hasX ? m_Ally.x : ReadFront(m_Manager.allies, m_Manager.m_FrontAlly, m_Ally, LowestFloat);
        }
        float FrontEnemyX() {
            return m_Enemy.hasX ? m_Enemy.x
                                : ReadFront(m_Manager.enemies, m_Manager.m_FrontEnemy, m_Enemy, HighestFloat);
        }
        // The lowest float without a Bastion.
        float BastionX() { return m_Bastion.hasX ? m_Bastion.x : ReadBastion(); }
        Quarn::Domain::Usecase::LimitDistance Ally() {
            const float bastion = BastionX();
            const float min =
                bastion == LowestFloat ? LowestFloat : bastion - Configs::UnitConfig::DISTANCE_KEEP_VALUE_FOR_SLOW_UNIT;
            return Quarn::Domain::Usecase::LimitDistance(FrontEnemyX(), min);
        }
        Quarn::Domain::Usecase::LimitDistance Enemy() {
            return Quarn::Domain::Usecase::LimitDistance(HighestFloat, FrontAllyX());
        }
        Quarn::Domain::Usecase::LimitDistance Bastion() {
            // lowest - 1400 stays the lowest float in single precision.
            return Quarn::Domain::Usecase::LimitDistance(
                HighestFloat, FrontAllyX() - Configs::UnitConfig::DO_NOT_LEAVE_DISTANCE_KEEP_VALUE_FOR_BASTION);
        }
        // A unit has moved: the x values are read again at the next ask (the
        // units in front stay the ones found).
        void Moved() {
            m_Ally.hasX = false;
            m_Enemy.hasX = false;
            m_Bastion.hasX = false;
        }

    private:
        struct Kept {
            const Engine::RectTransform* rect = nullptr;
            float x = 0.0f;
            bool known = false;
            bool hasX = false;
        };
        static float Keep(Kept& kept, float none) {
            kept.x = kept.rect ? kept.rect->anchoredPosition().x : none;
            kept.hasX = true;
            return kept.x;
        }
        // The front unit of `units` as the registry keeps it in `front`.
        static float ReadFront(const UnitList& units, FrontUnit& front, Kept& kept, float none);
        float ReadBastion();

        const UnitManager& m_Manager;
        Kept m_Ally;
        Kept m_Enemy;
        Kept m_Bastion;
    };

    // GetFrontPositionAllyOrBastion() of the live registry over a stretch in
    // which no unit comes, goes, dies or is given a sheet, the allies keep
    // their order and the Bastion stays, such as the frame step's pass between
    // the calls that could change any of them: the front ally's rectangle is
    // found at the first ask and kept, and its x (or the Bastion's behind it)
    // read at every ask, so that the units walking within the stretch show in
    // the next answer. Forget() ends the stretch: the next ask finds the front
    // ally again. Asked only while a registry lives (Instance()).
    class FrontAllyOrBastionReader {
    public:
        float X() {
            // A front ally kept, the common case, is one found in the stretch.
            if (m_AllyRect) [[likely]] return m_Manager->AllyXOrBastion(*m_AllyRect);
            if (!m_Known) [[unlikely]] {
                Find();
                if (m_AllyRect) return m_Manager->AllyXOrBastion(*m_AllyRect);
            }
            return m_Manager ? m_Manager->BastionXOrLowest() : LowestFloat;
        }
        // Whether the reader keeps a front ally found in the stretch, which
        // it found through the live registry.
        bool KeepsFrontAlly() const { return m_AllyRect != nullptr; }
        void Forget() {
            m_Known = false;
            m_AllyRect = nullptr;
        }

    private:
        // A front ally without a rectangle throws NullReferenceException,
        // as every ask of GetFrontPositionAllyOrBastion() would, and the next
        // ask looks again.
        [[gnu::noinline]] void Find();

        const UnitManager* m_Manager = nullptr;
        // Null without a living ally, and while the front is to be found.
        const Engine::RectTransform* m_AllyRect = nullptr;
        bool m_Known = false;
    };

    // Takes the unit off its side's list (false when it is gone or was not
    // there) and publishes RemoveUnit either way for a unit that exists.
    bool RemoveUnit(const Engine::Handle<UnitBase>& iUnitBase);
    // RemoveUnit, then destroys the unit's object when it was removed.
    void DestoryUnitImmediate(const Engine::Handle<UnitBase>& unit);

    // Whether the defence line was made (the last wave of a line-crossing stage).
    bool TryCreateEnemyDefenseLine(std::int32_t iWave);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Initialize, the first time the battle scene manager has initialised.
    void InitializeOnceSceneIs();
    void CreateBastion();
    void OnUnitSpawned(const Engine::Handle<UnitBase>& unit);
    void OnWaveStart(std::int32_t wave);
    void ResetSpawnedUnits();
    // The enemy spawner when it is the waves' own, else null.
    std::shared_ptr<Units::EnemySpawner> WaveSpawner() const;
    float BastionX() const { return LimitReader(*this).BastionX(); }
    // The edges of the allies' list or the enemies'.
    UnitEdges& EdgesOf(bool allySide) const { return allySide ? m_AllyEdges : m_EnemyEdges; }
    const Engine::RectTransform* KeptFrontAllyRect() const { return KeptFrontRect(allies, m_FrontAlly); }
    // The front ally's x on its rectangle, or the Bastion's while it is the
    // lowest float.
    float AllyXOrBastion(const Engine::RectTransform& ally) const {
        const float x = ally.anchoredPosition().x;
        if (x != LowestFloat) return x;
        return BastionXOrLowest();
    }
    // GetFrontPositionAllyOrBastion() without the kept front ally, keeping it
    // when the ally found heads the list; the Bastion's x or the lowest float.
    [[gnu::noinline]] float FindFrontPositionAllyOrBastion() const;
    // The first living unit's rectangle, kept as the front unit when it heads
    // the list, or null without one; NullReferenceException for a unit
    // without a rectangle.
    static const Engine::RectTransform* FindFrontRect(const UnitList& units, FrontUnit& kept);
    const Engine::RectTransform* FindFrontAllyRect() const { return FindFrontRect(allies, m_FrontAlly); }
    // The kept front unit's rectangle while it stands, else the one found anew.
    static const Engine::RectTransform* FrontRect(const UnitList& units, FrontUnit& kept) {
        const Engine::RectTransform* rect = KeptFrontRect(units, kept);
        return rect ? rect : FindFrontRect(units, kept);
    }
    [[gnu::noinline]] float BastionXOrLowest() const;

    Engine::Handle<Quarn::View::Chara::Bastion> m_AllyBastion;
    Engine::Handle<DefenseLine> m_EnemyDefenseLine;
    UnitList allies;
    UnitList enemies;
    std::shared_ptr<Units::AllySpawner> allySpawner;
    // The enemy waves' spawner.
    std::shared_ptr<ISpawner> enemySpawner;
    Rx::Disposable m_EnemySpawned;
    Rx::Subject<Engine::Handle<UnitBase>> spawnedSubject;
    // The unit of a side that GetFrontPositionAllyOrBastion() or the limits
    // last found living at the head of its list, with its rectangle: it stays
    // the front unit while it heads the list, no rules state has changed
    // whether it counts as living (IndividualUnitData::LivingChanges()) and no
    // unit has had its sheet set or ended (UnitBase::DataChanges()).
    struct FrontUnit {
        Engine::Handle<UnitBase> unit;
        const Engine::RectTransform* rect = nullptr;
        std::uint64_t living = 0;
        std::uint64_t units = 0;
    };
    mutable FrontUnit m_FrontAlly;
    mutable FrontUnit m_FrontEnemy;
    // The rectangle of the front unit of `units` found last while it stands,
    // or null when it is to be looked for again.
    static const Engine::RectTransform* KeptFrontRect(const UnitList& units, const FrontUnit& kept) {
        if (kept.rect && !units.empty() && units.front() == kept.unit &&
            kept.living == IndividualUnitData::LivingChanges() && kept.units == UnitBase::DataChanges()) {
            return kept.rect;
        }
        return nullptr;
    }
    // What the front points of each list's units read, for the sort and the
    // front positions, told of each write to their list (a unit added or
    // taken off; the spawners only read the lists).
    mutable UnitEdges m_AllyEdges{UnitEdges::Writes::Told};
    mutable UnitEdges m_EnemyEdges{UnitEdges::Writes::Told};
    std::unique_ptr<UnitBaseSort> unitBaseSort;
    std::shared_ptr<UnitInstanceProvider> instanceProvider;
    bool m_IsInitialized = false;
    std::shared_ptr<UnitInstancePlacer> m_Placer;
    std::unique_ptr<Quarn::Presentation::Battle::View::ProjectileWeaponManager> projectileWeaponManager;
    std::shared_ptr<IEventObserver> eventObserver;
    std::shared_ptr<IStatistics> statistics;
    std::unique_ptr<LanePhysics> lanePhysics;
    // What the judge and the front positions read of this registry.
    std::unique_ptr<IUnitRegistry> m_Registry;
    bool m_Started = false;
    bool m_InitializeCalled = false;

    static inline UnitManager* s_instance = nullptr;
};

} // namespace AppBattle::Units
