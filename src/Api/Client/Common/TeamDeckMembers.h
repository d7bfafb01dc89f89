#pragma once
// A team deck as the request bodies read it: the deck's id and name, its six
// cells in cell order (each the unit id, 0 for an empty cell, and whether the
// cell holds the borrowed supporter, which is when the cell's unit data exists
// and is the supporter), and the supporter the deck borrows, if any. The quest
// and team screens fill it from their deck model when they build a body.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Quarn::Api::Post {

struct TeamDeckCell {
    std::int32_t UnitId = 0;
    bool IsSupporter = false;
};

struct TeamDeckSupporter {
    // The lending player's friend id; empty when the supporter has none.
    std::string SupporterFriendId;
    // The lender's support slot that holds the unit.
    std::int32_t SupporterSlotNo = 0;
};

struct TeamDeckMembers {
    // A deck always has six cells.
    static constexpr std::size_t CellCount = 6;

    std::int32_t TeamId = 0;
    std::string TeamName;
    std::array<TeamDeckCell, CellCount> TeamCellModels{};
    std::optional<TeamDeckSupporter> Supporter;
};

} // namespace Quarn::Api::Post
