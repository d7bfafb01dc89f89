#pragma once
// A double's default text ("{0}") written straight into a caller's buffer, for
// texts made on every request (the nonce's time) where a string and the
// formatter's general machinery cost more than the digits themselves.

#include <cstddef>

namespace Engine {

// Room enough for any text WriteDefaultDouble writes ("-1.23456789012345E+308",
// "-Infinity").
inline constexpr std::size_t kDefaultDoubleTextCapacity = 32;

// Writes the value as Format's "{0}" writes a double (15 significant digits,
// fixed or exponent form, the same text byte for byte) at `out`, which has room
// for kDefaultDoubleTextCapacity bytes, and returns one past the last byte
// written. A value of the fixed form takes no storage and none of the
// formatter's tables.
char* WriteDefaultDouble(char* out, double value);

} // namespace Engine
