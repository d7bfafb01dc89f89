#pragma once

#include <cstdint>

namespace Quarn::Domain::QuestSelect::Data {

// The difficulty of a story or event stage; the server and the tables carry it as
// its number.
enum class StageMode : std::int32_t {
    Normal = 1,
    Hard = 2,
    VeryHard = 3,
};

} // namespace Quarn::Domain::QuestSelect::Data
