/*
 * Decides frame by frame whether a stage-enemy row may spawn, by combining a first condition with
 * a repeat timer and a spawn count. The factory picks the variant from the row and hands it a
 * running timer, which the base constructor ends at once so that it does not delay the first
 * spawn. Each variant's CanSpawn adds its own gate to the base check. The caller must restart the
 * timer and count the spawn afterwards, since CanSpawn changes neither the count nor the length of
 * the wait.
 */
#include "src/Battle/Engine/SpawnConditions/UnitSpawnCondition.h"

#include "src/Battle/Engine/Damage/DamageResult.h"
#include "src/Battle/Engine/Damage/IDamageable.h"
#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Presentation/Model/IBattleStageEnemy.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>
#include <utility>

namespace AppBattle::SpawnConditions {

namespace {

using Quarn::Domain::MasterModel::SpawnConditionType;

// The shortest text that reads back as the same float.
std::string Text(float value) {
    // The shortest form of a float fits well within 32 characters. to_chars writes no terminating
    // zero, so the string's end comes from result.ptr.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::shared_ptr<WaitGameTimeObject> StartedTimer(float seconds) {
    auto timer = std::make_shared<WaitGameTimeObject>();
    timer->startTime(seconds);
    return timer;
}

} // namespace

UnitSpawnCondition::UnitSpawnCondition(std::shared_ptr<WaitGameTimeObject> spawnTimer, std::int32_t spawnLimitCount)
    : m_spawnTimer(std::move(spawnTimer)), m_spawnLimitCount(spawnLimitCount) {
    if (m_spawnTimer) {
        // Read before the timer is ended, because getWaitTime gives the time left: a 5 second
        // timer reads 5 here and 0 after the next line.
        m_spawnWait = m_spawnTimer->getWaitTime();
        m_spawnTimer->endImmediately();
    }
}

std::shared_ptr<UnitSpawnCondition>
UnitSpawnCondition::CreateSpawnCondition(const Quarn::Domain::Battle::Model::IBattleStageEnemy& iStageEnemiesData) {
    // SpawnFirstConditionValue changes meaning with the type: it is an HP border in percent here
    // and a first wait in seconds in the default case.
    if (iStageEnemiesData.SpawnFirstCondition() == SpawnConditionType::EnemyDanger) {
        return EnemyDangerCondition(iStageEnemiesData.SpawnWaitTime(), iStageEnemiesData.SpawnLimit(),
                                    iStageEnemiesData.SpawnFirstConditionEnemyId(),
                                    iStageEnemiesData.SpawnFirstConditionValue());
    }
    return DefaultCondition(iStageEnemiesData.SpawnWaitTime(), iStageEnemiesData.SpawnLimit(),
                            iStageEnemiesData.SpawnFirstConditionValue());
}

std::shared_ptr<UnitSpawnCondition>
UnitSpawnCondition::DefaultCondition(std::int32_t spawnWaitTime, std::int32_t spawnLimitCount, std::int32_t waitTime) {
    return std::make_shared<UnitSpawnConditionDefault>(StartedTimer(static_cast<float>(spawnWaitTime)), spawnLimitCount,
                                                       static_cast<float>(waitTime));
}

std::shared_ptr<UnitSpawnCondition> UnitSpawnCondition::EnemyDangerCondition(std::int32_t spawnWaitTime,
                                                                             std::int32_t spawnLimitCount,
                                                                             std::int32_t iEnemyId,
                                                                             std::int32_t iHpBorder) {
    return std::make_shared<UnitSpawnConditionEnemyDanger>(StartedTimer(static_cast<float>(spawnWaitTime)),
                                                           spawnLimitCount, iEnemyId, iHpBorder);
}

bool UnitSpawnCondition::CanSpawn() {
    // The timer is asked before the limit is looked at, so it keeps moving even when the row has
    // used up its spawns.
    if (m_spawnTimer && !m_spawnTimer->checkWaitTime()) return false;
    return m_spawnLimitCount == 0 || spawnedCount < m_spawnLimitCount;
}

std::int32_t UnitSpawnCondition::CountOfNotBeenSpawn() const {
    // 64 bits: a negative limit from the master data must not overflow.
    const std::int64_t left = static_cast<std::int64_t>(m_spawnLimitCount) - spawnedCount;
    // Limit 5 with 2 spawned leaves 3. An unlimited row with 2 spawned gives 0 - 2 = -2, which is
    // raised to 0, so use IsUnlimit to tell it from a finished row.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, INT32_MAX));
}

std::int32_t UnitSpawnCondition::GetHashCode() const {
    // ToString is virtual, so the variant's own values enter the hash too. The text holds
    // remaining times and the spawn count, so the code changes as the condition runs and is no
    // stable key for a hash container.
    const std::size_t hash = std::hash<std::string_view>{}(ToString());
    // Folds the upper half of the hash into the lower one, so that both count once it is cut to 32
    // bits.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(hash ^ (hash >> 32)));
}

std::string UnitSpawnCondition::BaseValues() const {
    std::string text = "spawnWait=" + Text(m_spawnWait);
    text += ",spawnRemaining=" + (m_spawnTimer ? Text(m_spawnTimer->getWaitTime()) : std::string("none"));
    text += ",spawnedCount=" + std::to_string(spawnedCount);
    text += ",limit=" + std::to_string(m_spawnLimitCount);
    return text;
}

std::string UnitSpawnCondition::ToString() const { return "UnitSpawnCondition{" + BaseValues() + "}"; }

UnitSpawnConditionDefault::UnitSpawnConditionDefault(std::shared_ptr<WaitGameTimeObject> spawnTimer,
                                                     std::int32_t spawnLimitCount, float firstWaitSeconds)
    : UnitSpawnCondition(std::move(spawnTimer), spawnLimitCount), m_firstSpawnTimer(StartedTimer(firstWaitSeconds)),
      m_firstWait(firstWaitSeconds) {}

bool UnitSpawnConditionDefault::CanSpawn() {
    // Returning here skips the base check and with it the spawn timer's step for this frame.
    if (m_firstSpawnTimer && !m_firstSpawnTimer->checkWaitTime()) return false;
    return UnitSpawnCondition::CanSpawn();
}

std::string UnitSpawnConditionDefault::ToString() const {
    return "Default{" + BaseValues() + ",firstWait=" + Text(m_firstWait) +
           ",firstRemaining=" + (m_firstSpawnTimer ? Text(m_firstSpawnTimer->getWaitTime()) : std::string("none")) +
           "}";
}

UnitSpawnConditionEnemyDanger::UnitSpawnConditionEnemyDanger(std::shared_ptr<WaitGameTimeObject> spawnTimer,
                                                             std::int32_t spawnLimitCount, std::int32_t enemyId,
                                                             std::int32_t hpBorder)
    : UnitSpawnCondition(std::move(spawnTimer), spawnLimitCount), enemyId(enemyId), hpBorder(hpBorder) {
    // Without a bus nothing is subscribed, and the condition stays unmet unless OnDamagedUnit is
    // called directly.
    if (const auto bus = FindBattleService<IEventBus>()) {
        // The handler captures a plain this, so the subscription must not outlive the object; the
        // destructor disposes of it.
        m_Subscriptions.Add(bus->OnDamagedUnit().Subscribe([this](const DamageResultPtr& result) {
            if (result) OnDamagedUnit(*result);
        }));
    }
}

bool UnitSpawnConditionEnemyDanger::CanSpawn() {
    // Kept as a separate statement: testing satisfyConditions first in one && expression would
    // skip the base call and stop the timer until the border is reached.
    const bool base = UnitSpawnCondition::CanSpawn();
    return base && satisfyConditions;
}

void UnitSpawnConditionEnemyDanger::OnDamagedUnit(const Quarn::Domain::Usecase::DamageResult& iDamageResult) {
    // Once met, the condition is latched, so later hits cannot undo it.
    if (satisfyConditions) return;
    const auto& receiver = iDamageResult.Receiver();
    if (!receiver || !receiver->IsEnemy() || receiver->UnitId() != enemyId) return;
    // HpRate is a fraction, scaled here to percent. With a border of 50, a rate of 0.5 gives 50
    // and meets the condition, while 0.75 gives 75 and does not.
    satisfyConditions = receiver->HpRate() * 100.0f <= static_cast<float>(hpBorder);
}

std::string UnitSpawnConditionEnemyDanger::ToString() const {
    return "EnemyDanger{" + BaseValues() + ",enemyId=" + std::to_string(enemyId) +
           ",hpBorder=" + std::to_string(hpBorder) + ",satisfied=" + (satisfyConditions ? "true" : "false") + "}";
}

} // namespace AppBattle::SpawnConditions
