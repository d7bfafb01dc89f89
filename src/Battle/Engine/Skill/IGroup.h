#pragma once
// A unit's skills. Each group computes its list once, when it is built, and keeps
// it; groups have no equality of their own (two groups are the same group only
// when they are one object).

#include "src/Battle/Engine/Skill/Skill.h"

#include <vector>

namespace Quarn::Domain::Skill {

class IGroup {
public:
    virtual ~IGroup() = default;
    virtual const std::vector<Skill>& Skills() const = 0;

protected:
    IGroup() = default;
    IGroup(const IGroup&) = default;
    IGroup& operator=(const IGroup&) = default;
};

} // namespace Quarn::Domain::Skill
