/*
 * Passes whole-file work on to Engine::Files and adds one step of its own, the clean-up of text
 * after reading.
 */
#include "src/Data/ZR/File.h"

#include "engine/base/Text.h"
#include "engine/storage/Files.h"

namespace ZR {

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
} // namespace

std::optional<std::vector<std::uint8_t>> File::readFile(const std::string& iSourceFile) {
    return Engine::Files::ReadAllBytes(iSourceFile);
}

void File::writeFile(const std::string& iSourceFile, std::span<const std::uint8_t> iBytes) {
    Engine::Files::WriteAllBytes(iSourceFile, iBytes);
}

std::optional<std::string> File::readTextFile(const std::string& iSourceFile) {
    std::optional<std::string> text = Engine::Files::ReadAllText(iSourceFile);
    if (!text) return std::nullopt;
    std::string_view view(*text);
    // substr stops at the end of the text, so a file shorter than the mark is compared without
    // going out of range.
    if (view.substr(0, kByteOrderMark.size()) == kByteOrderMark) view.remove_prefix(kByteOrderMark.size());
    // Text without a mark that is already valid is returned as read, sparing a second string.
    if (view.size() == text->size() && Engine::Utf8::IsValid(view)) return text;
    return Engine::Utf8::Sanitize(view);
}

void File::writeTextFile(const std::string& iSourceFile, std::string_view iText) {
    Engine::Files::WriteAllText(iSourceFile, iText);
}

} // namespace ZR
