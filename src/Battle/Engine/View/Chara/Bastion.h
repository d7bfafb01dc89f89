#pragma once
// The view of the player's Bastion: it walks at the front ally's move speed
// (230 with no ally on the lane), flies 600 and lands after each hit it lets
// through, and keeps within 1400 behind the front ally. It lets no ranged hit
// through while an ally is on the lane, and no hit at all while it flies or is
// dead; its state is set from the Bastion model by the Bastion's creation.

#include "src/Battle/Engine/View/Chara/AbstractUnit.h"

#include <memory>

namespace AppBattle {
class Bastion;
} // namespace AppBattle

namespace Quarn::View::Chara {

class Bastion final : public AbstractUnit {
public:
    static constexpr float MOVE_SPEED = 230.0f;
    static constexpr std::int32_t KnockBackDistance = 600;
    static constexpr std::int32_t KnockBackHeight = 200;

    Bastion() : AbstractUnit(UnitAttacker::Kind::Bastion) {}
    ~Bastion() override;

    void SetBastion(std::shared_ptr<AppBattle::Bastion> bastion);
    const std::shared_ptr<AppBattle::Bastion>& BastionModel() const { return _bastion; }

    void ReceiveDamage(const AppBattle::Units::DamageCalculator& calculator) override;

protected:
    void OnAwake() override;
    void OnTimeUpdate(float dt) override;

private:
    std::shared_ptr<AppBattle::Bastion> _bastion;
};

} // namespace Quarn::View::Chara
