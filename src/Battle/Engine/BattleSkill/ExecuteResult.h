#pragma once
// One execution of a battle skill: the skill and the effects it created, in
// creation order (none when it found no target). The battle event bus carries
// it with every execution.

#include <memory>
#include <utility>
#include <vector>

namespace Quarn::Domain::Battle::Skill {

class ISkill;
class SkillBase;

namespace Effect {
class IEffect;
} // namespace Effect

class ExecuteResult {
public:
    ExecuteResult(std::shared_ptr<ISkill> skill, std::vector<std::shared_ptr<Effect::IEffect>> effects)
        : m_Skill(std::move(skill)), m_Effects(std::move(effects)) {}

    const std::shared_ptr<ISkill>& Skill() const noexcept { return m_Skill; }
    const std::vector<std::shared_ptr<Effect::IEffect>>& Effects() const noexcept { return m_Effects; }

private:
    // A skill refills the record of its previous execution once no one else
    // holds it.
    friend class SkillBase;

    std::shared_ptr<ISkill> m_Skill;
    std::vector<std::shared_ptr<Effect::IEffect>> m_Effects;
};

using ExecuteResultPtr = std::shared_ptr<const ExecuteResult>;

} // namespace Quarn::Domain::Battle::Skill
