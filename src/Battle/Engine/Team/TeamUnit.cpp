#include "src/Battle/Engine/Team/TeamUnit.h"

#include "src/Battle/Engine/CharaSkill/BattleCharaSkill.h"
#include "src/Battle/Engine/Scene/BattleSceneManager.h"
#include "src/Battle/Engine/Skill/IGroup.h"
#include "src/Battle/Engine/Team/HandlerServices.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/EnemySkills.h"
#include "src/Battle/Engine/Units/SideSpawns.h"
#include "src/Battle/Engine/Units/UnitBase.h"
#include "src/Battle/Engine/Units/UnitManager.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

namespace AppBattle::Units {

namespace {

bool OpeningEnded() {
    const auto* scene = BattleSceneManager::Instance();
    return scene != nullptr && scene->State() == BattleSceneManager::OpeningState::End;
}

// Whether a handler still told of the pool's points holds the readiness, the
// points reaching `cost`, and has published it: then an update would store and
// publish nothing. One no longer told holds it for good.
template <class Handler>
bool HoldsAt(const Handler* handler, std::int32_t points, std::int32_t cost) noexcept {
    return handler == nullptr || handler->Holds(points >= cost);
}

// Hands the pool's points to a handler still told of them, unless it holds its
// readiness. An error ends its updates for good and is logged. True when the
// handler was updated.
template <class Handler>
bool TellPoints(Handler*& handler, const SortieCostPoints& points, std::int32_t cost) noexcept {
    if (HoldsAt(handler, points.costPoint(), cost)) return false;
    try {
        handler->UpdateReadyCost(points.costPoint());
    } catch (...) {
        handler = nullptr;
        Rx::detail::ReportUnhandled(std::current_exception());
    }
    return true;
}

// Narrows [from, to) to the points at which a handler still told holds its
// readiness at `cost`: a ready one from the cost up, one not ready below it,
// one whose readiness is not yet published at none.
template <class Handler>
void NarrowToHolding(const Handler* handler, std::int32_t cost, std::int32_t& from, std::int32_t& to) noexcept {
    if (handler == nullptr) return;
    if (handler->Holds(true)) {
        from = std::max(from, cost);
    } else if (handler->Holds(false)) {
        to = std::min(to, cost);
    } else {
        from = 1;
        to = 0;
    }
}

} // namespace

TeamUnit::TeamUnit(Quarn::Domain::Units::Affiliation affiliation, std::shared_ptr<IBattleUnitData> unitData,
                   std::int32_t index)
    : m_Sortie(std::make_unique<BattleCharaSortie>(affiliation, unitData, index)), m_Index(index),
      m_UnitData(std::move(unitData)), m_Affiliation(affiliation) {
    if (m_UnitData) {
        if (const auto group = m_UnitData->SkillGroup()) {
            for (const auto& definition : group->Skills()) {
                if (!definition.IsReleased()) continue;
                // The definition lives in its group, which the alias keeps alive.
                std::shared_ptr<const Quarn::Domain::Skill::Skill> source(group, &definition);
                skills.push_back(
                    std::make_shared<BattleCharaSkill>(EnemySkills::CreateSkill(m_UnitData, std::move(source))));
            }
        }
    }
    m_Reinforce = std::make_unique<BattleCharaReinforce>(m_UnitData);
    m_Heal = std::make_unique<BattleCharaHeal>(m_UnitData);
    ResistEvent();
}

TeamUnit::~TeamUnit() {
    m_Subscriptions.Dispose();
    // The handler holds a plain pointer to this slot, so it is cleared before the slot's members
    // go.
    m_Sortie->SetSlot(nullptr);
}

void TeamUnit::ResistEvent() {
    // One watch of the pool for the three handlers, which each had one of
    // their own, one after the other, in this order.
    m_SortieHearsPool = m_Sortie.get();
    m_ReinforceHearsPool = m_Reinforce.get();
    m_HealHearsPool = m_Heal.get();
    WatchPool<&TeamUnit::UpdateReadyCosts>(m_Affiliation, m_Subscriptions, this);
    RunOnceWhen(m_Subscriptions, UnitManagerReady, [this] { WatchSpawns(); });
    RunOnceWhen(m_Subscriptions, OpeningEnded, [this] { UpdateSortieState(true); });

    // The deploy handler's readiness comes every charging frame: it calls the
    // slot directly, ahead of its stream's subscribers.
    m_Sortie->SetSlot(this);
    const auto readiness = [this](const bool&) { UpdateSortieState(false); };
    m_Subscriptions.Add(m_Reinforce->OnChangeStateCanReinforce().Subscribe(readiness));
    m_Subscriptions.Add(m_Heal->OnChangeStateCanHeal().Subscribe(readiness));

    const auto succeeded = [this](const Rx::Unit&) { succeedSortieOrReinforceSubject.OnNext(Rx::Unit()); };
    m_Subscriptions.Add(m_Sortie->OnSucceedSortie().Subscribe(succeeded));
    m_Subscriptions.Add(m_Reinforce->OnSucceedReinforce().Subscribe(succeeded));
    m_Subscriptions.Add(m_Heal->OnSucceedHeal().Subscribe(succeeded));
}

void TeamUnit::WatchSpawns() {
    const auto* manager = UnitManager::Instance();
    if (manager == nullptr || !m_UnitData) return;
    const std::int32_t unitId = m_UnitData->UnitId();
    m_Subscriptions.Add(
        SideSpawns(*manager, m_Affiliation).Subscribe([this, unitId](const Engine::Handle<UnitBase>& unit) {
            if (!unit || unit->unitData()->UnitId() != unitId) return;
            // The flag changes first, because the update below uses it to choose both the handler
            // to ask and the state to publish.
            ChangeSortiedFlag(true);
            UpdateSortieState(false);
            // The death subscription belongs to the unit, not to m_Subscriptions, so it can
            // outlast the slot. The token is tested before this is touched.
            const std::weak_ptr<bool> alive = m_Alive;
            // A unit tells its death once: the subscription needs no limit.
            unit->OnDead()
                .Subscribe([this, alive](const Rx::Unit&) {
                    if (alive.expired()) return;
                    ChangeSortiedFlag(false);
                    UpdateCanSortieOrReinforce(false);
                    // Dead is published directly, as UpdateSortieState would report CanSortie or
                    // DontSortie. It holds only until the next readiness signal publishes one of
                    // those.
                    changeSortieStateSubject.OnNext(SortieState::Dead);
                })
                .AddTo(*unit);
        }));
}

void TeamUnit::UpdateReadyCosts(const SortieCostPoints& points) {
    // The handlers of an empty cell are never ready: they would store and
    // publish nothing.
    if (!m_UnitData) return;
    // Each handler is ready while the points reach one of the sheet's costs:
    // the pool publishes every frame, but a readiness changes only when the
    // points cross its cost, so a handler is told only then. A sheet's costs
    // follow its reinforce level (the unit's cost and the rates are fixed for
    // the battle): they are read again at a new level.
    const std::int32_t level = m_UnitData->ReinforceLevel().Level;
    if (!m_KeptCosts.kept || m_KeptCosts.level != level) KeepCosts(level);
    // Most values cross none of the costs: no handler is told, so each would
    // see these same points and costs at its turn. Those within the quiet
    // points are known to, without asking the handlers.
    const std::int32_t held = points.costPoint();
    if (held >= m_QuietPoints.from && held < m_QuietPoints.to) return;
    if (HoldsAt(m_SortieHearsPool, held, m_KeptCosts.sortie) &&
        HoldsAt(m_ReinforceHearsPool, held, m_KeptCosts.reinforce) && HoldsAt(m_HealHearsPool, held, m_KeptCosts.heal)) {
        KeepQuietPoints();
        return;
    }
    TellHandlers(points);
}

void TeamUnit::KeepCosts(std::int32_t level) {
    m_KeptCosts = {true, level, m_UnitData->SortieCost(), m_UnitData->ReinforceLevel().LevelUpCost(),
                   m_UnitData->HealCost()};
    ForgetQuietPoints();
}

void TeamUnit::KeepQuietPoints() {
    std::int32_t from = std::numeric_limits<std::int32_t>::min();
    std::int32_t to = std::numeric_limits<std::int32_t>::max();
    NarrowToHolding(m_SortieHearsPool, m_KeptCosts.sortie, from, to);
    NarrowToHolding(m_ReinforceHearsPool, m_KeptCosts.reinforce, from, to);
    NarrowToHolding(m_HealHearsPool, m_KeptCosts.heal, from, to);
    m_QuietPoints = {from, to};
}

void TeamUnit::TellHandlers(const SortieCostPoints& points) {
    // Each reads the points, and the costs, as they are when its turn comes: a
    // readiness the reinforce handler publishes may lead to a spend, or a
    // reinforce step, before the heal looks (a step spends from the pool,
    // whose value then comes here at once and keeps the new level's costs).
    // Quiet points found meanwhile, by a value that came during an update,
    // may miss what the update wrote after it: they are forgotten after each.
    ForgetQuietPoints();
    if (TellPoints(m_SortieHearsPool, points, m_KeptCosts.sortie)) ForgetQuietPoints();
    if (TellPoints(m_ReinforceHearsPool, points, m_KeptCosts.reinforce)) ForgetQuietPoints();
    if (TellPoints(m_HealHearsPool, points, m_KeptCosts.heal)) ForgetQuietPoints();
}

// Takes the same branches as IsNowReadyCost; change both together, or the icon would show
// readiness for a different action than the tap performs. The result comes from the chosen
// handler, and a sortied slot never falls back to deploying.
bool TeamUnit::TrySortieOrReinforce() {
    if (!m_IsSortied) return m_Sortie->SortieUnit();
    if (!m_UnitData) return false;
    if (!m_UnitData->ReinforceLevel().IsMaxLevel()) return m_Reinforce->TryReinforce();
    return m_Heal->TryHeal();
}

bool TeamUnit::IsNowReadyCost() const {
    if (!m_IsSortied) return m_Sortie->CanSortie();
    if (!m_UnitData) return false;
    if (!m_UnitData->ReinforceLevel().IsMaxLevel()) return m_Reinforce->CanReinforce();
    return m_Heal->CanHeal();
}

void TeamUnit::UpdateCanSortieOrReinforce(bool isForced) {
    const bool ready = IsNowReadyCost();
    // If the stored and new readiness are both false, a forced call publishes false and an
    // unforced one stays silent. The new value is stored after publishing, so a listener should
    // use the value it receives rather than IsReadyCost.
    if (isForced || ready != m_IsReadyCost) changeStateCanSortieOrReinforceSubject.OnNext(ready);
    m_IsReadyCost = ready;
}

void TeamUnit::UpdateSortieState(bool isForced) {
    UpdateCanSortieOrReinforce(isForced);
    // Told on every readiness value of the handlers: skipped while nobody hears it.
    if (!changeSortieStateSubject.HasObservers()) return;
    if (m_IsSortied) {
        // CanReinforce also stands for a possible heal once the unit is at its top level. Unlike
        // the readiness, the state is published even when it repeats.
        changeSortieStateSubject.OnNext(m_IsReadyCost ? SortieState::CanReinforce : SortieState::DontReinforce);
    } else {
        changeSortieStateSubject.OnNext(m_IsReadyCost ? SortieState::CanSortie : SortieState::DontSortie);
    }
}

void TeamUnit::OnSortieReadiness(bool) {
    // Every charging frame comes here: while nobody hears the state and the
    // readiness stands, the update would publish and change nothing.
    if (!changeSortieStateSubject.HasObservers() && IsNowReadyCost() == m_IsReadyCost) return;
    UpdateSortieState(false);
}

void TeamUnit::ChangeSortiedFlag(bool isSortied) {
    // Stored before publishing, so a listener that calls IsSortied or TrySortieOrReinforce already
    // sees the new flag.
    m_IsSortied = isSortied;
    changeSortiedFlagSubject.OnNext(isSortied);
}

} // namespace AppBattle::Units
