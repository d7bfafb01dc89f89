/*
 * Cuts text by UTF-16 positions, shortening the count to what is left.
 */
#include "src/App/Utility/StringExtensions.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"

#include <algorithm>

std::string StringExtensions::SafeSubString(std::string_view iSelf, int iStartIndex, int iCount) {
    if (iStartIndex < 0) throw Engine::ArgumentOutOfRangeException("startIndex cannot be less than zero.");
    const std::size_t length = Engine::Utf16::Length(iSelf);
    const auto start = static_cast<std::size_t>(iStartIndex);
    // Tested before the count, so a negative count past the end gives empty text and does not
    // throw.
    if (start >= length) return {};
    if (iCount < 0) throw Engine::ArgumentOutOfRangeException("Length cannot be less than zero.");
    return Engine::Utf16::Substring(iSelf, start, std::min(static_cast<std::size_t>(iCount), length - start));
}
