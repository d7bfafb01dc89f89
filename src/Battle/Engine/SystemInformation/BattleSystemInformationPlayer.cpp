/*
 * Turns battle events into banner texts and feeds them to a sequential queue. RegisterEvent
 * subscribes to the services; each handler picks a trigger, takes a free record, writes the text
 * into it and queues it. When a record's turn comes, Execute hands the text to the presenter and
 * keeps the returned status, which Done then asks. Records are pooled in _records and are told
 * apart as free or busy by their reference count alone. Spawns and the remaining time are polled
 * each frame until their condition is met.
 */
#include "src/Battle/Engine/SystemInformation/BattleSystemInformationPlayer.h"

#include "src/Battle/Engine/Bastion/IBastion.h"
#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/Skill/Affiliation.h"
#include "src/Battle/Engine/SortieCost/ISortieCost.h"
#include "src/Battle/Engine/Statistics/IStatistics.h"
#include "src/Battle/Engine/SystemInformation/BattleSystemInformationPresenter.h"
#include "src/Battle/Engine/Time/IBattleTimer.h"
#include "src/Battle/Engine/UnitData/IUnitDataProvider.h"
#include "src/Battle/Engine/Units/SideSpawns.h"
#include "src/Battle/Presentation/Model/IBattleStage.h"
#include "src/Battle/Presentation/Model/IBattleStageEnemy.h"

#include "engine/base/Format.h"
#include "engine/rx/Observable.h"

#include <algorithm>

namespace Quarn::Domain::Battle::UseCase {

namespace {

using Model::InfomationTriggerCondition;
using Quarn::Domain::Units::Affiliation;

// The first remaining time, in whole seconds, that counts as the last minute.
constexpr std::int32_t kLastMinuteBelow = 61;
// Counted in bytes, not characters: in UTF-8 a kana or kanji takes three, so 128 bytes hold about
// 42 of them. A longer text still works, the string just grows.
constexpr std::size_t kBannerRoom = 128;

} // namespace

// The presenter is looked up when the banner's turn comes, not when it is queued. If there is no
// presenter or no view, the status stays null and Done is true at once, so the queue moves on.
void BattleSystemInformationPlayer::Data::Execute() {
    const auto presenter =
        AppBattle::FindBattleService<Presentation::Battle::Presenter::BattleSystemInformationPresenter>();
    _status = presenter ? presenter->Play(_message) : nullptr;
}

BattleSystemInformationPlayer::BattleSystemInformationPlayer() { _sequentialExecutor.AutoUpdate(); }

// The handlers hold a plain pointer to this object, so they are cut off first: no event can then
// queue a banner while the executor is being ended.
BattleSystemInformationPlayer::~BattleSystemInformationPlayer() {
    m_Subscriptions.Dispose();
    _sequentialExecutor.End();
}

std::shared_ptr<BattleSystemInformationPlayer::Data> BattleSystemInformationPlayer::FreeRecord() {
    for (const auto& record : _records) {
        // Held here alone: neither queued nor showing, nor read by anyone.
        if (record.use_count() == 1) {
            // The status must go too. The presenter gives all banners of a view the same status,
            // so a record that kept it would count as playing whenever some other banner is on
            // screen.
            record->_message.clear();
            record->_status.reset();
            return record;
        }
    }
    // The pool grows only when every record is in use, so its size follows the largest number of
    // banners waiting at one time.
    auto& record = _records.emplace_back(std::make_shared<Data>());
    // Room for any banner with a unit's name in it, so that a record reused for
    // a longer banner than it held before keeps its storage.
    record->_message.reserve(kBannerRoom);
    return record;
}

// The reference is moved in, so no copy stays behind with the caller. While the executor holds it
// the use count is above 1, which keeps FreeRecord from handing the same record out again.
void BattleSystemInformationPlayer::Queue(std::shared_ptr<Data> record) {
    _sequentialExecutor.Register(std::move(record), 0);
}

// The message is taken as it is, with no formatting: a "{0}" in it would be shown literally.
void BattleSystemInformationPlayer::Reserve(const std::string& message) {
    auto record = FreeRecord();
    record->_message.assign(message);
    Queue(std::move(record));
}

// For triggers whose text has no placeholder. The text is copied from the model's view straight
// into the record's own storage.
void BattleSystemInformationPlayer::ReserveText(InfomationTriggerCondition trigger) {
    auto record = FreeRecord();
    record->_message.assign(_battleSystemInformationText.TextOf(trigger));
    Queue(std::move(record));
}

// Appending is enough because FreeRecord returns an empty text. With the argument 20, "{0}人撃破！"
// becomes "20人撃破！".
template <class Arg>
void BattleSystemInformationPlayer::ReserveFormatted(std::string_view text, const Arg& argument) {
    auto record = FreeRecord();
    Engine::AppendFormat(record->_message, text, argument);
    Queue(std::move(record));
}

template <class Arg>
void BattleSystemInformationPlayer::ReserveFormatted(InfomationTriggerCondition trigger, const Arg& argument) {
    ReserveFormatted(_battleSystemInformationText.TextOf(trigger), argument);
}

void BattleSystemInformationPlayer::RegisterEvent() {
    // A second call would subscribe everything again and show each banner twice. Services are
    // looked up only during the first call and a missing one is skipped, so they must be in place
    // by then.
    if (m_Registered) return;
    m_Registered = true;
    const auto bus = AppBattle::FindBattleService<AppBattle::IEventBus>();
    if (bus) {
        // The battle and its waves.
        m_Subscriptions.Add(bus->OnBattleStart().Subscribe([this](const Rx::Unit&) { OnBattleStart(); }));
        m_Subscriptions.Add(bus->OnWaveStart().Subscribe([this](const std::int32_t& wave) { OnWaveStart(wave); }));
        m_Subscriptions.Add(bus->OnMarchStart().Subscribe(
            [this](const std::int32_t&) { ReserveText(InfomationTriggerCondition::WaveClear); }));
        // The units.
        m_Subscriptions.Add(
            bus->OnDeadUnit().Subscribe([this](const AppBattle::BattleUnitDataPtr& unit) { OnDeadUnit(unit); }));
    }
    WatchSpawns();
    if (const auto provider = AppBattle::FindBattleService<AppBattle::IUnitDataProvider>()) {
        for (const auto& [id, sheet] : provider->Allies()) {
            if (!sheet) continue;
            // Held weakly, so that a handler listening to the sheet does not itself keep the sheet
            // alive.
            const std::weak_ptr<AppBattle::IBattleUnitData> reinforced = sheet;
            m_Subscriptions.Add(sheet->OnReinforced().Subscribe(
                [this, reinforced](const Domain::Battle::ReinforceLevel::Result& result) {
                    const auto unit = reinforced.lock();
                    if (unit && result.IsMaxLevel)
                        ReserveFormatted(InfomationTriggerCondition::AllyReinforceMax, unit->Name());
                }));
        }
    }
    if (bus) {
        // The Bastion.
        m_Subscriptions.Add(bus->OnDamagedBastion().Subscribe([this](const AppBattle::BastionPtr& bastion) {
            if (!bastion) return;
            // The remaining HP is compared exactly: a hit that takes the Bastion from 3 straight
            // to 1 gives only the second banner, and one that leaves 0 gives none.
            if (bastion->NowHp() == 2) {
                ReserveText(InfomationTriggerCondition::BastionDamageFirst);
            } else if (bastion->NowHp() == 1) {
                ReserveText(InfomationTriggerCondition::BastionDamageSecond);
            }
        }));
    }
    // The player's sortie points.
    if (const auto pool = AppBattle::FindBattleService<AppBattle::ISortieCost>(Affiliation::Ally)) {
        m_Subscriptions.Add(pool->OnLevelUp().Subscribe([this](const AppBattle::SortieCostPointsPtr& points) {
            if (!points) return;
            // The top level is tested first, so a level that meets both conditions is announced
            // only as the top.
            if (points->IsMaxLevel()) {
                ReserveText(InfomationTriggerCondition::SortieCostLevelMax);
            } else if (points->IsHalfMaxLevel()) {
                ReserveText(InfomationTriggerCondition::SortieCostLevelMedium);
            }
        }));
    }
    WatchRemainingTime();
    if (bus) {
        m_Subscriptions.Add(bus->OnItemDrop().Subscribe(
            [this](const Engine::Vector3&) { ReserveText(InfomationTriggerCondition::ItemDrop); }));
    }
}

// Does nothing without a stage or without a text for its victory condition. Goals other than the
// boss one have a complete text and are queued as they are.
void BattleSystemInformationPlayer::OnBattleStart() {
    const auto& stage = BattleDataController::Instance().Stage();
    if (!stage) return;
    const auto condition = stage->VictoryCondition();
    const auto text = _battleSystemInformationText.GetText(condition);
    if (!text) return;
    if (condition != MasterModel::VictoryCondition::BossAssault) {
        Reserve(*text);
        return;
    }
    const auto provider = AppBattle::FindBattleService<AppBattle::IUnitDataProvider>();
    if (!provider) return;
    // The boss goal needs a name, so it is queued once for each enemy sheet marked as a boss; if
    // there is none, no goal banner appears.
    for (const auto& [id, sheet] : provider->Enemies()) {
        if (sheet && sheet->IsBoss()) ReserveFormatted(*text, sheet->Name());
    }
}

// Looks through the stage's enemies for those that spawn in this wave. A boss outranks a named
// enemy, so a wave with both gets the boss text; a wave with neither, or with no enemies at all,
// gets the plain one.
void BattleSystemInformationPlayer::OnWaveStart(std::int32_t wave) {
    bool boss = false;
    bool named = false;
    for (const auto& enemy : BattleDataController::Instance().StageEnemies()) {
        if (!enemy || enemy->SpawnWave() != wave) continue;
        boss = boss || enemy->IsBoss();
        named = named || enemy->IsNamed();
    }
    ReserveText(boss    ? InfomationTriggerCondition::WaveStartBoss
                : named ? InfomationTriggerCondition::WaveStartNamed
                        : InfomationTriggerCondition::WaveStartDefault);
}

// An ally's death ends here with its own banner and never reaches the enemy count. For enemies,
// named is tested before boss, so a unit that is both gets one death banner; a plain enemy gets
// none but still leads to the count below.
void BattleSystemInformationPlayer::OnDeadUnit(const AppBattle::BattleUnitDataPtr& unit) {
    if (!unit) return;
    if (unit->IsAlly()) {
        ReserveFormatted(InfomationTriggerCondition::DeadAlly, unit->Name());
        return;
    }
    if (!unit->IsEnemy()) return;
    if (unit->IsNamed()) {
        ReserveFormatted(InfomationTriggerCondition::DeadNamed, unit->Name());
    } else if (unit->IsBoss()) {
        ReserveFormatted(InfomationTriggerCondition::DeadBoss, unit->Name());
    }
    const auto statistics = AppBattle::FindBattleService<AppBattle::IStatistics>();
    if (!statistics) return;
    std::int64_t total = 0;
    // The counts are kept per unit id, so they are summed. The sum is read as it stands when this
    // handler runs, so it includes this death only if the statistics were updated before.
    for (const auto& [unitId, count] : statistics->DeadEnemyCountDict()) total += count;
    // The test for at least 1 is needed because 0 % 10 is 0 as well. Totals of 10, 20 and 30 are
    // announced, 11 is not.
    if (total >= 1 && total % 10 == 0) ReserveFormatted(InfomationTriggerCondition::EnemyDeadCount, total);
}

// The unit manager may not exist yet when events are registered, so each frame checks for it. Once
// it is initialized, the flag is set, the two spawn subscriptions are made and TakeWhile ends the
// polling on the next frame. The flag is shared because both lambdas outlive this call; without
// it, every frame would subscribe again.
void BattleSystemInformationPlayer::WatchSpawns() {
    auto watched = std::make_shared<bool>(false);
    m_Subscriptions.Add(
        Rx::Observable<>::EveryUpdate()
            .TakeWhile([watched](const long&) { return !*watched; })
            .Subscribe([this, watched](const long&) {
                const auto* manager = AppBattle::Units::UnitManager::Instance();
                if (manager == nullptr || !manager->IsInitialized()) return;
                *watched = true;
                m_Subscriptions.Add(AppBattle::Units::SideSpawns(*manager, Affiliation::Ally)
                                        .Subscribe([this](const Engine::Handle<AppBattle::Units::UnitBase>& unit) {
                                            ReserveFormatted(InfomationTriggerCondition::SpawnAlly,
                                                             unit->unitData()->Name());
                                        }));
                m_Subscriptions.Add(AppBattle::Units::SideSpawns(*manager, Affiliation::Enemy)
                                        .Subscribe([this](const Engine::Handle<AppBattle::Units::UnitBase>& unit) {
                                            const auto& sheet = unit->unitData();
                                            // Same precedence as for deaths: named before boss,
                                            // and one banner at most. Plain enemies spawn without
                                            // one.
                                            if (sheet->IsNamed()) {
                                                ReserveText(InfomationTriggerCondition::SpawnNamed);
                                            } else if (sheet->IsBoss()) {
                                                ReserveText(InfomationTriggerCondition::SpawnBoss);
                                            }
                                        }));
            }));
}

// Polls the timer each frame and queues the banner once; the shared flag then ends the polling.
// The timer is held weakly, so this watch does not keep it alive.
void BattleSystemInformationPlayer::WatchRemainingTime() {
    const auto timer = AppBattle::FindBattleService<AppBattle::IBattleTimer>();
    if (!timer) return;
    const std::weak_ptr<AppBattle::IBattleTimer> watchedTimer = timer;
    auto shown = std::make_shared<bool>(false);
    m_Subscriptions.Add(Rx::Observable<>::EveryUpdate()
                            .TakeWhile([shown](const long&) { return !*shown; })
                            .Subscribe([this, watchedTimer, shown](const long&) {
                                const auto live = watchedTimer.lock();
                                // A whole-second value of 61 still waits and 60 passes. A battle
                                // that starts with 60 s or less gets the banner on the first frame
                                // checked.
                                if (!live || live->Times().RemainLimitSeconds.ToInt() >= kLastMinuteBelow) return;
                                *shown = true;
                                ReserveText(InfomationTriggerCondition::RemainingTimeOne);
                            }));
}

} // namespace Quarn::Domain::Battle::UseCase
