#pragma once
// Whole-file reads and writes of the client's own files. A missing file reads as
// none; a write creates or atomically replaces the file, so an interrupted write
// leaves the previous file whole. Other file-system errors (no permission, disk
// full, a missing folder) throw Engine::IOException.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZR {

class File {
public:
    File() = default;

    static std::optional<std::vector<std::uint8_t>> readFile(const std::string& iSourceFile);
    static void writeFile(const std::string& iSourceFile, std::span<const std::uint8_t> iBytes);

    // The file as UTF-8 text: a leading byte-order mark is dropped and invalid
    // sequences read as U+FFFD.
    static std::optional<std::string> readTextFile(const std::string& iSourceFile);
    // Writes the text's UTF-8 bytes, without a byte-order mark.
    static void writeTextFile(const std::string& iSourceFile, std::string_view iText);
};

} // namespace ZR
