#pragma once
// A 128-bit identifier. NewGuid() draws it from the shared random source
// (Random::Shared()), so a battle run from a seeded source repeats its ids.
// The zero value is Guid{}, which NewGuid() never gives.

#include "engine/base/Random.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Engine {

struct Guid {
    std::uint64_t High = 0;
    std::uint64_t Low = 0;

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;

    bool IsEmpty() const noexcept { return High == 0 && Low == 0; }
};

inline Guid NewGuid() {
    Random& random = Random::Shared();
    Guid guid;
    do {
        const auto a = static_cast<std::uint64_t>(random.NextUInt32());
        const auto b = static_cast<std::uint64_t>(random.NextUInt32());
        const auto c = static_cast<std::uint64_t>(random.NextUInt32());
        const auto d = static_cast<std::uint64_t>(random.NextUInt32());
        guid.High = (a << 32) | b;
        guid.Low = (c << 32) | d;
    } while (guid.IsEmpty());
    return guid;
}

} // namespace Engine

template <>
struct std::hash<Engine::Guid> {
    std::size_t operator()(const Engine::Guid& guid) const noexcept {
        const std::uint64_t mixed =
            guid.High ^ (guid.Low + 0x9e3779b97f4a7c15ULL + (guid.High << 6) + (guid.High >> 2));
        return static_cast<std::size_t>(mixed);
    }
};
