#pragma once
// The exchange of a melee contact: each side learns what the other would deal,
// so that a defender whose attack alone reaches an enemy's maximum HP parries it.

#include <cstdint>
#include <memory>

namespace Quarn::Domain::Usecase {

// One side of the exchange.
class IPreDamageSide {
public:
    virtual ~IPreDamageSide() = default;

    virtual float Attack() const = 0;
    virtual std::int32_t MaxHp() const = 0;
    virtual bool IsEnemy() const = 0;
    // What the other side would deal reaches this side's maximum HP.
    virtual bool IsOneShotDeadly() const = 0;
    virtual void SetDamage(float damage) = 0;
};

class IPreDamageAttacker : public IPreDamageSide {};
class IPreDamageReceiver : public IPreDamageSide {};

class PreDamageResult {
public:
    // Stores both sides and tells each what the other would deal.
    PreDamageResult(std::shared_ptr<IPreDamageAttacker> attacker, std::shared_ptr<IPreDamageReceiver> receiver);

    const std::shared_ptr<IPreDamageAttacker>& Attacker() const { return m_Attacker; }
    const std::shared_ptr<IPreDamageReceiver>& Receiver() const { return m_Receiver; }

    // The attacker is an enemy whose maximum HP the receiver's attack reaches.
    bool IsAttackerParried() const;

private:
    std::shared_ptr<IPreDamageAttacker> m_Attacker;
    std::shared_ptr<IPreDamageReceiver> m_Receiver;
};

} // namespace Quarn::Domain::Usecase
