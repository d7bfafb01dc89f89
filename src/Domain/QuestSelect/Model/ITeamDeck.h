#pragma once
// A deck as a battle record keeps it: the master unit id at each of the six
// deck positions. The quest selection turns the record of the chosen quest
// category into the deck it offers.

#include <cstdint>
#include <map>
#include <memory>

namespace Quarn::Domain::QuestSelect::Model {

// Deck position (1 to 6, enumerated in that order) to master unit id; 0 marks an
// empty position.
using SlotMap = std::map<std::int32_t, std::int32_t>;

class ITeamDeck {
public:
    virtual ~ITeamDeck() = default;

    // The positions, or null while the record has never been written. A record
    // installs a new map on every write and never edits one it has handed out.
    virtual std::shared_ptr<const SlotMap> Slot() const = 0;
};

} // namespace Quarn::Domain::QuestSelect::Model
