#pragma once
// The base of the game's small immutable values (ranks, prices, rates, strengths,
// time units...). Each value type says itself which objects equal it; a type that
// does not define a hash code of its own hashes to 0, so equal values always hash
// alike.

#include <cstdint>

class ValueObject {
public:
    virtual ~ValueObject() = default;

    // Whether obj is a value equal to this one; false for none.
    virtual bool Equals(const ValueObject* obj) const = 0;
    virtual std::int32_t GetHashCode() const { return 0; }

protected:
    ValueObject() = default;
    ValueObject(const ValueObject&) = default;
    ValueObject& operator=(const ValueObject&) = default;
};
