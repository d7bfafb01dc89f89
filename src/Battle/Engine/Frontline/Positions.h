#pragma once
// Where the two front lines stand: the field's size, how far the allies have
// pushed from the left and how far the enemies have pushed from the right.
//
// Two values count as equal when their hash codes are equal; the hash is
// hash(FieldSize) ^ (hash(ally) << 2) ^ (hash(enemy) >> 2), a float's hash being
// its bit pattern (0 for both zeros) and the right shift an arithmetic one.

#include <cstdint>
#include <string>

namespace AppBattle::Frontline {

struct Positions {
    std::int32_t FieldSize = 0;
    float ally = 0.0f;
    float enemy = 0.0f;

    std::int32_t GetHashCode() const;
    // "(FieldSize,ally,enemy)".
    std::string ToString() const;

    friend bool operator==(const Positions& a, const Positions& b) { return a.GetHashCode() == b.GetHashCode(); }
    friend bool operator!=(const Positions& a, const Positions& b) { return !(a == b); }
};

} // namespace AppBattle::Frontline
