#pragma once
// One skill runner per skill of each enemy stat sheet of the battle: the sheets
// in the order the unit data provider built them (the hand-off's stage enemies,
// each row once), each sheet's skills in its skill group's order. A passive
// definition runs as a passive battle skill, any other as an active one. The
// runners charge and fire the enemies' skills for the whole battle.

#include "src/Battle/Engine/Units/IEnemySkills.h"

#include <memory>
#include <vector>

namespace Quarn::Domain::Battle::Skill {
class ISkill;
} // namespace Quarn::Domain::Battle::Skill

namespace Quarn::Domain::Skill {
class Skill;
} // namespace Quarn::Domain::Skill

namespace AppBattle {

class IBattleUnitData;
class IUnitDataProvider;

namespace Units {

class EnemySkills final : public IEnemySkills {
public:
    explicit EnemySkills(const IUnitDataProvider& unitDataProvider);
    ~EnemySkills() override;

    const std::vector<std::shared_ptr<BattleCharaSkill>>& Skills() const override { return skills; }

    static std::shared_ptr<Quarn::Domain::Battle::Skill::ISkill>
    CreateSkill(std::shared_ptr<IBattleUnitData> unitData, std::shared_ptr<const Quarn::Domain::Skill::Skill> source);

private:
    std::vector<std::shared_ptr<BattleCharaSkill>> skills;
};

} // namespace Units
} // namespace AppBattle
