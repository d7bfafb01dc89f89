#pragma once
// The skill runners of the stage's enemies, built at the start of the battle.

#include <memory>
#include <vector>

namespace AppBattle {

class BattleCharaSkill;

namespace Units {

class IEnemySkills {
public:
    virtual ~IEnemySkills() = default;
    virtual const std::vector<std::shared_ptr<BattleCharaSkill>>& Skills() const = 0;
};

} // namespace Units
} // namespace AppBattle
