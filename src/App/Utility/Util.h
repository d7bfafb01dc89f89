#pragma once
// Assorted start-up and text helpers: escaped UTF-16 text, the MD5 text digest, a
// period test on the game clock, and bit flags.

#include "engine/base/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

class Util {
public:
    Util() = default;

    // Decodes text in which characters are written as a backslash, 'u' and four
    // hexadecimal digits (high byte first). Every "\r\n" written as the four
    // characters backslash, r, backslash, n first becomes a line feed. The text before
    // the first escape stays as it is; after it, characters outside escapes keep only
    // their low eight bits, so the form suits ASCII text with escapes. A backslash-u
    // without four hexadecimal digits after it throws Engine::FormatException (digits
    // that are not hexadecimal) or Engine::ArgumentOutOfRangeException (text too short).
    static std::string checkUtf16(std::string_view _str);

    // The MD5 digest of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    static std::string Md5Sum(std::string_view strToEncrypt);

    // start ≤ now ≤ end, both ends included; now from a new clock of the date-time
    // provider.
    static bool IsPeriodInner(Engine::DateTime start, Engine::DateTime end);

    // Sets the bits of flag in baseFlag.
    static void OrFlag(std::uint32_t& baseFlag, std::uint32_t flag) { baseFlag |= flag; }
    // True when the two have at least one bit in common.
    static bool IsFlag(std::uint32_t baseFlag, std::uint32_t flag) { return (baseFlag & flag) != 0; }
};
