#pragma once
// The model of the player's Bastion: its three hit points and its state, and
// each frame's choice between walking on behind the army and waiting.
//
// The Bastion walks while the army marches (between waves, before the first),
// and otherwise only while the front-most ally is more than
// UnitConfig::DISTANCE_KEEP_VALUE_FOR_BASTION ahead of it. Where the two stand
// comes from the position sources its creation gives it: the registry's front
// ally x (the lowest float with no ally) and the x of the Bastion view's
// anchored position. Without them the Bastion does not walk on its own.
// Main thread only.

#include "src/Battle/Engine/Bastion/IBastion.h"

#include "engine/rx/Subject.h"

#include <functional>

namespace AppBattle {

class Bastion final : public IBastion {
public:
    static constexpr std::int32_t MAX_HP = 3;

    using PositionSource = std::function<float()>;

    Bastion() = default;
    Bastion(PositionSource frontPositionAlly, PositionSource bastionPosition);

    Rx::Observable<::UnitState> OnChangeState() const override { return changeStateSubject; }
    Rx::Observable<Rx::Unit> OnDamage() const override { return damageSubject; }
    Rx::Observable<Rx::Unit> OnDead() const override { return deadSubject; }
    std::int32_t NowHp() const override { return m_NowHp; }
    std::int32_t MaxHp() const override { return MAX_HP; }
    void ChangeUnitState(::UnitState state) override;
    void Damage() override;

    ::UnitState UnitState() const { return m_UnitState; }

    // Once per game-time frame: in the wait or walk state, walks when
    // `isMarching` or JudgeWalk() holds and waits otherwise, publishing the
    // state either way; in any other state does nothing.
    void TryWalk(bool isMarching);
    // Whether the front-most ally is farther ahead than the keep distance.
    bool JudgeWalk() const;

private:
    Rx::Subject<::UnitState> changeStateSubject;
    Rx::Subject<Rx::Unit> damageSubject;
    Rx::Subject<Rx::Unit> deadSubject;
    ::UnitState m_UnitState = ::UnitState::STATE_WAIT;
    std::int32_t m_NowHp = MAX_HP;
    PositionSource m_FrontPositionAlly;
    PositionSource m_BastionPosition;
};

} // namespace AppBattle
