#pragma once
// One execution of a battle skill: the skill and the effects it created. The
// battle event bus carries it with every execution; its fields join it with the
// battle skills.

namespace Quarn::Domain::Battle::Skill {

class ExecuteResult {
public:
    virtual ~ExecuteResult() = default;
};

} // namespace Quarn::Domain::Battle::Skill
