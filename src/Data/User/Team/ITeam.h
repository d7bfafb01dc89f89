#pragma once
// A saved team as the team screens and the battle's deck lookup read it.

#include "src/Domain/QuestSelect/Model/ITeamDeck.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quarn::Api::Response::User {
struct Team;
} // namespace Quarn::Api::Response::User

namespace Quarn::Domain::User {

class ITeam {
public:
    virtual ~ITeam() = default;

    virtual std::int32_t TeamId() const = 0;
    virtual const std::string& Name() const = 0;
    // The six positions, or null for a team not yet written.
    virtual std::shared_ptr<const QuestSelect::Model::SlotMap> Slot() const = 0;
    // Takes over the record and installs a new position map.
    virtual void Reflection(const Quarn::Api::Response::User::Team& record) = 0;
};

} // namespace Quarn::Domain::User
