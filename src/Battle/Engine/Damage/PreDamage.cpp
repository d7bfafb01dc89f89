/*
 * Trades attack values between both sides at construction, so that the attacker alone can later
 * answer whether it is parried.
 */
#include "src/Battle/Engine/Damage/PreDamage.h"

namespace Quarn::Domain::Usecase {

PreDamageResult::PreDamageResult(std::shared_ptr<IPreDamageAttacker> attacker,
                                 std::shared_ptr<IPreDamageReceiver> receiver)
    : m_Attacker(std::move(attacker)), m_Receiver(std::move(receiver)) {
    // With either side null, neither is told a damage.
    if (m_Attacker && m_Receiver) {
        m_Attacker->SetDamage(m_Receiver->Attack());
        m_Receiver->SetDamage(m_Attacker->Attack());
    }
}

bool PreDamageResult::IsAttackerParried() const {
    return m_Attacker && m_Attacker->IsEnemy() && m_Attacker->IsOneShotDeadly();
}

} // namespace Quarn::Domain::Usecase
