#pragma once
// The view of a melee unit: every physics step in which its trigger collider
// overlaps another object's, it hits that object: the pre-damage exchange, the
// pre-attack signal, the damage and the push. Which objects meet is decided by
// their layers (allies 13, enemies 14), so its damage rate is the physics step
// rate of battle time. Melee units never enter the attack states.

#include "src/Battle/Engine/Units/IndividualUnitData.h"
#include "src/Battle/Engine/View/Chara/AbstractUnit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/TriggerHandler2D.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace Quarn::View::Chara {

class ShortRangeUnit final : public AbstractUnit, public Engine::TriggerHandler2D {
public:
    ShortRangeUnit() : AbstractUnit(UnitAttacker::Kind::Short) {}

    void OnTriggerStay2D(Engine::Collider2D& other) override;

private:
    // The calculators of this unit's hits, made at its first hit and renewed
    // at each next one, so that a hit neither copies nor lets go of the
    // attacker's record. Between hits they hold no exchange.
    struct KeptHit {
        std::optional<AppBattle::Units::DamageCalculator> damage;
        std::optional<AppBattle::Units::KnockBackDamageCalculator> push;
        bool dealing = false;
    };
    class HitScope;
    // What an object this unit met holds to take its hits and pushes (handle
    // and interface, none when it holds none), found under the shape its tree
    // had then: the finds stand while that shape does, as no component was
    // added or deleted there since.
    struct KeptFind {
        Engine::Handle<Engine::GameObject> object;
        std::uint64_t shape = 0;
        Engine::Handle<Domain::Usecase::IAttackReceiveable> receiver;
        Domain::Usecase::IAttackReceiveable* receiverFound = nullptr;
        Engine::Handle<Domain::Usecase::IKnockBackAttackReceiveable> pusher;
        Domain::Usecase::IKnockBackAttackReceiveable* pusherFound = nullptr;
    };
    // The finds of the last few objects met, for a unit meeting a few in
    // turn: the one for `target` (`object`), found again when it was not kept
    // or its tree has changed shape; a new object takes the place kept longest.
    class KeptFinds {
    public:
        const KeptFind& For(const Engine::Handle<Engine::GameObject>& target, const Engine::GameObject& object);

    private:
        static constexpr std::size_t Size = 4;
        std::array<KeptFind, Size> m_Finds{};
        std::size_t m_Next = 0;
    };
    // One hit on the object `target` names (`object`, found just now) with
    // the calculators `hit`.
    void DealHit(KeptHit& hit, const Engine::Handle<Engine::GameObject>& target, const Engine::GameObject* object);

    // The attacking side of this unit's contacts.
    AppBattle::KeptPreDamageAttacker m_PreDamageSide;
    KeptHit m_Hit;
    KeptFinds m_Finds;
};

} // namespace Quarn::View::Chara
