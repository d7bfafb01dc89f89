#pragma once
// A boss stage's running battle as the boss health watcher and the boss health
// bars read it: the damage already dealt to each boss, carried from one battle to
// the next until the boss falls.

#include "src/Domain/QuestSelect/Model/ITeamDeck.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quarn::Domain::User {

class IBossStageBattle {
public:
    virtual ~IBossStageBattle() = default;

    // Damage dealt so far to the stage's bosses, five values, the n-th for the
    // n-th boss in ascending boss priority; a new list on each call.
    virtual std::vector<std::int32_t> BossValueList() const = 0;
    // The battle's team, as the deck records keep it.
    virtual std::shared_ptr<const QuestSelect::Model::SlotMap> Slot() const = 0;
};

} // namespace Quarn::Domain::User
