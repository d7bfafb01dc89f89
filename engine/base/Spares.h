#pragma once
// How many spares a keeper of reused blocks or rooms makes along with the one
// it has to make anew: half as many again as it has made so far, at most
// `most`, so that a peak a little above the last finds them there (a battle's
// next peak of live units, effects or shots).

#include <algorithm>
#include <cstddef>

namespace Engine {

constexpr std::size_t SparesToMake(std::size_t madeSoFar, std::size_t most) noexcept {
    return std::min(madeSoFar / 2, most);
}

} // namespace Engine
