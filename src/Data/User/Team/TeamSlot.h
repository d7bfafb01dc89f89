#pragma once
// The position map that teams and battle records share, built from a record's
// Slot1 .. Slot6.

#include "src/Domain/QuestSelect/Model/ITeamDeck.h"

#include <memory>

namespace Quarn::Domain::User {

using QuestSelect::Model::SlotMap;

// A new map 1 → Slot1, ..., 6 → Slot6 of any record with those members.
template <class RECORD>
std::shared_ptr<const SlotMap> MakeSlotMap(const RECORD& record) {
    return std::make_shared<const SlotMap>(SlotMap{{1, record.Slot1},
                                                   {2, record.Slot2},
                                                   {3, record.Slot3},
                                                   {4, record.Slot4},
                                                   {5, record.Slot5},
                                                   {6, record.Slot6}});
}

} // namespace Quarn::Domain::User
