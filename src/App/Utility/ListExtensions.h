#pragma once

#include "engine/base/Random.h"

#include <optional>
#include <vector>

namespace ZR {

class ListExtensions {
public:
    ListExtensions() = delete;

    // An element at an index drawn uniformly from 0 to count − 1 by the game's random
    // source, or none for an empty list.
    template <typename T>
    static std::optional<T> GetRandom(const std::vector<T>& self) {
        if (self.empty()) return std::nullopt;
        const int index = Engine::Random::Shared().Range(0, static_cast<int>(self.size()));
        return self[static_cast<std::size_t>(index)];
    }
};

} // namespace ZR
