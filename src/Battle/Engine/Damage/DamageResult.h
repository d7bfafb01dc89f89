/*
 * Carries the two sides of a hit together with its outcome, set at construction and read through
 * getters.
 */
#pragma once
// What one hit did to a unit. The battle event bus carries it with every unit's
// damage.

#include <cstdint>
#include <memory>

namespace Quarn::Domain::Usecase {

class IAttackable;
class IDamageable;

class DamageResult {
public:
    // Values are stored as given: an avoided hit is not forced to 0 damage here, so the caller
    // keeps them consistent.
    DamageResult(std::shared_ptr<IAttackable> attacker, std::shared_ptr<IDamageable> receiver, std::int32_t damage,
                 bool isCritical, bool isAvoided)
        : m_Attacker(std::move(attacker)), m_Receiver(std::move(receiver)), m_Damage(damage), m_IsCritical(isCritical),
          m_IsAvoided(isAvoided) {}

    const std::shared_ptr<IAttackable>& Attacker() const { return m_Attacker; }
    const std::shared_ptr<IDamageable>& Receiver() const { return m_Receiver; }
    std::int32_t Damage() const { return m_Damage; }
    bool IsCritical() const { return m_IsCritical; }
    bool IsAvoided() const { return m_IsAvoided; }

private:
    // Shared ownership keeps both sides alive for as long as a result is held.
    std::shared_ptr<IAttackable> m_Attacker;
    std::shared_ptr<IDamageable> m_Receiver;
    std::int32_t m_Damage;
    bool m_IsCritical;
    bool m_IsAvoided;
};

} // namespace Quarn::Domain::Usecase
