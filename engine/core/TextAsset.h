#pragma once
// A text resource: the file's bytes as stored and its text.

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class TextAsset {
public:
    TextAsset(std::string name, std::vector<std::uint8_t> bytes);

    // The file's name without folder and extension.
    const std::string& name() const noexcept { return m_name; }
    // The bytes as UTF-8 text, without a leading byte-order mark.
    const std::string& text() const noexcept { return m_text; }
    // The file's bytes unchanged.
    const std::vector<std::uint8_t>& bytes() const noexcept { return m_bytes; }

private:
    std::string m_name;
    std::vector<std::uint8_t> m_bytes;
    std::string m_text;
};

} // namespace Engine
