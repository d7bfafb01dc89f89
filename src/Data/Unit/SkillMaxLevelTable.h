#pragma once
// The skill levels each rank allows: rank r covers the levels 5r − 4 to 5r, for
// the ranks 1 to 10.

#include <array>
#include <cstdint>
#include <optional>

namespace Quarn::Domain::Chara {

class SkillMaxLevelTable {
public:
    struct Data {
        std::int32_t Rank = 0;
        std::int32_t MinLevel = 0;
        std::int32_t MaxLevel = 0;
    };

    SkillMaxLevelTable() = delete;

    // The row of the rank for the ranks 1 to 10; none for any other rank.
    static std::optional<Data> GetData(std::int32_t iRank);

    static const std::array<Data, 10>& Rows();
};

} // namespace Quarn::Domain::Chara
