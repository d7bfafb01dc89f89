#include "src/Battle/Engine/Team/BattleCharaSortie.h"

#include "src/App/Sound/SoundManager.h"
#include "src/Battle/Engine/CharaSkill/BattleCharaSkill.h"
#include "src/Battle/Engine/Judge/IBattleJudge.h"
#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/Team/HandlerServices.h"
#include "src/Battle/Engine/Team/TeamUnit.h"
#include "src/Battle/Engine/Time/IUpdater.h"
#include "src/Battle/Engine/Time/UpdateType.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/SideSpawns.h"
#include "src/Battle/Engine/Units/UnitBase.h"
#include "src/Battle/Engine/Units/UnitManager.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace AppBattle {

BattleCharaSortie::BattleCharaSortie(Quarn::Domain::Units::Affiliation affiliation,
                                     std::shared_ptr<IBattleUnitData> unitData, std::int32_t slotNo)
    : m_SlotNo(slotNo), m_UnitData(std::move(unitData)), affiliation(affiliation) {
    // Full at the start: every unit can deploy at once.
    m_CurrentCoolTime = CoolTimeLength();
    RegisterEvent();
}

BattleCharaSortie::~BattleCharaSortie() { m_Subscriptions.Dispose(); }

void BattleCharaSortie::RegisterEvent() {
    if (const auto judge = FindBattleService<IBattleJudge>()) {
        m_Subscriptions.Add(judge->OnContinue().Subscribe([this](const Rx::Unit&) { Continue(); }));
    }
    if (m_UnitData) {
        if (const auto updater = FindBattleService<IUpdater>(UpdateType::BattleStartAnimationComplete)) {
            m_Subscriptions.Add(updater->OnUpdate().Subscribe([this](const float& dt) { UpdateSortieCharge(dt); }));
        }
    }

    // The deaths are watched from the first frame the unit manager is set up on.
    RunOnceWhen(m_Subscriptions, UnitManagerReady, [this] { WatchDeaths(); });
}

void BattleCharaSortie::UpdateReadyCost(std::int32_t points) {
    m_IsReadyCost = m_UnitData && points >= m_UnitData->SortieCost();
}

void BattleCharaSortie::WatchDeaths() {
    const auto* manager = Units::UnitManager::Instance();
    if (manager == nullptr || !m_UnitData) return;
    const std::int32_t unitId = m_UnitData->UnitId();
    m_Subscriptions.Add(
        Units::SideSpawns(*manager, affiliation).Subscribe([this, unitId](const Engine::Handle<Units::UnitBase>& unit) {
            if (!unit || unit->unitData()->UnitId() != unitId) return;
            const std::weak_ptr<bool> alive = m_Alive;
            // The cool time runs from the death, not from the deployment.
            unit->OnDead()
                .Subscribe([this, alive](const Rx::Unit&) {
                    if (!alive.expired()) m_CurrentCoolTime = 0.0f;
                })
                .AddTo(*unit);
        }));
}

float BattleCharaSortie::CoolTimeProgress() const {
    const float length = CoolTimeLength();
    return length > 0.0f ? m_CurrentCoolTime / length : 1.0f;
}

bool BattleCharaSortie::AlreadySortied() const { return m_UnitData && BattleCharaSkill::IsSortiedUnit(*m_UnitData); }

// The stored flags first: the field is scanned only when they hold.
bool BattleCharaSortie::CanSortie() const { return m_IsReadyCost && IsReadyCoolTime() && !AlreadySortied(); }

bool BattleCharaSortie::SortieUnit() {
    if (!CanSortie()) return false;
    const auto* manager = Units::UnitManager::Instance();
    const auto spawner = manager != nullptr ? manager->GetSpawner(affiliation) : nullptr;
    if (!spawner) return false;
    Engine::Handle<Units::UnitBase> instance;
    if (!spawner->TrySpawn(m_UnitData, instance)) return false;
    if (const auto sound = Sound::SoundManager::Instance()) sound->PlaySe(Sound::SE::YesOk);
    succeedSortieSubject.OnNext(Rx::Unit());
    return true;
}

void BattleCharaSortie::UpdateSortieCharge(float dt) {
    if (!m_UnitData) return;
    const float length = CoolTimeLength();
    // A subject nobody hears delivers nothing by itself; the progress is not
    // even worked out for one.
    if (m_CurrentCoolTime < length) {
        m_CurrentCoolTime = std::min(m_CurrentCoolTime + dt, length);
        if (updateCoolTimeProgressSubject.HasObservers()) updateCoolTimeProgressSubject.OnNext(CoolTimeProgress());
        changeStateOverCoolTimeSubject.OnNext(false);
    } else {
        changeStateOverCoolTimeSubject.OnNext(true);
    }
    const bool canSortie = m_IsReadyCost && m_CurrentCoolTime >= length;
    if (m_Slot != nullptr) {
        // What the slot's subscription would do: an error detaches it for good
        // and is logged, and the stream's subscribers are still told.
        try {
            m_Slot->OnSortieReadiness(canSortie);
        } catch (...) {
            m_Slot = nullptr;
            Rx::detail::ReportUnhandled(std::current_exception());
        }
    }
    changeStateCanSortieSubject.OnNext(canSortie);
}

} // namespace AppBattle
