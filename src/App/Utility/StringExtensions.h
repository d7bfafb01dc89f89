#pragma once
// Text helpers used by the interface code. Lengths and positions count UTF-16 code
// units, as the interface counts characters.

#include "engine/base/Format.h"

#include <string>
#include <string_view>

class StringExtensions {
public:
    StringExtensions() = delete;

    // Composite formatting of the text with the values ("{0}", "{1}", ...); a format
    // that does not match the values throws Engine::FormatException.
    template <typename... Args>
    static std::string Formats(std::string_view iSelf, const Args&... iValues) {
        return Engine::Format(iSelf, iValues...);
    }

    // The part from iStartIndex of min(iCount, length − iStartIndex) code units, or the
    // empty text when iStartIndex is at or past the end. Only the upper end is guarded:
    // a negative index, or a negative count from an index inside the text, throws
    // Engine::ArgumentOutOfRangeException. A cut never splits a surrogate pair (the
    // half character is dropped).
    static std::string SafeSubString(std::string_view iSelf, int iStartIndex, int iCount);
};
