#include "src/Battle/Engine/Bastion/Bastion.h"

#include "src/Battle/Engine/Configs/UnitConfig.h"

#include <utility>

namespace AppBattle {

Bastion::Bastion(PositionSource frontPositionAlly, PositionSource bastionPosition)
    : m_FrontPositionAlly(std::move(frontPositionAlly)), m_BastionPosition(std::move(bastionPosition)) {}

void Bastion::ChangeUnitState(::UnitState state) {
    m_UnitState = state;
    changeStateSubject.OnNext(state);
}

void Bastion::Damage() {
    m_NowHp -= 1;
    damageSubject.OnNext(Rx::Unit{});
    ChangeUnitState(::UnitState::STATE_KNOCK_BACK);
    if (m_NowHp < 1) {
        // A hit after death keeps the count at none and tells the death again.
        m_NowHp = 0;
        deadSubject.OnNext(Rx::Unit{});
    }
}

void Bastion::TryWalk(bool isMarching) {
    if (m_UnitState != ::UnitState::STATE_WAIT && m_UnitState != ::UnitState::STATE_WALK) {
        return;
    }
    // Judged on every call, marching or not.
    const bool farBehind = JudgeWalk();
    ChangeUnitState(isMarching || farBehind ? ::UnitState::STATE_WALK : ::UnitState::STATE_WAIT);
}

bool Bastion::JudgeWalk() const {
    if (!m_FrontPositionAlly || !m_BastionPosition) {
        return false;
    }
    // In float, as the lane's positions are: the lowest float (no ally) minus
    // any x stays far below the keep distance.
    const float distance = m_FrontPositionAlly() - m_BastionPosition();
    return distance > Configs::UnitConfig::DISTANCE_KEEP_VALUE_FOR_BASTION;
}

} // namespace AppBattle
