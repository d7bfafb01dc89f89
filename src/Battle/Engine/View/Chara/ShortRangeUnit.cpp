#include "src/Battle/Engine/View/Chara/ShortRangeUnit.h"

#include "src/Battle/Engine/Units/IndividualUnitData.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

#include <optional>
#include <utility>

namespace Quarn::View::Chara {

void ShortRangeUnit::OnTriggerStay2D(Engine::Collider2D& other) {
    const auto target = other.gameObject();
    if (!target || !_individual) return;
    const auto receiver = target->GetComponent<Domain::Usecase::IAttackReceiveable>();
    std::optional<Domain::Usecase::PreDamageResult> preDamage;
    if (receiver) {
        preDamage = receiver->ReceivePreDamage(AppBattle::MakePreDamageAttacker(_individual));
        Attacker()->PublishPreAttack();
        // The damage holds the exchange while it is dealt and hands it on to the push.
        AppBattle::Units::DamageCalculator damage(Attacker(), std::move(preDamage));
        receiver->ReceiveDamage(damage);
        preDamage = std::move(damage).TakePreDamageResult();
    }
    // The damage may have ended either side: the other object is asked again.
    if (!target) return;
    if (const auto pushed = target->GetComponent<Domain::Usecase::IKnockBackAttackReceiveable>()) {
        pushed->ReceiveKnockBackDamage(AppBattle::Units::KnockBackDamageCalculator(Attacker(), std::move(preDamage)));
    }
}

} // namespace Quarn::View::Chara
