#pragma once
// The first line of a fuzz input that serves several readers: it names the
// reader (a mode, a table, an endpoint), the rest of the input is what that
// reader is given. An input whose first line names nothing known is still
// used: its first byte picks the reader, so every input reaches one of them.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Fuzz {

struct Selected {
    std::string_view name; // the first line, without its line feed
    std::string_view body; // everything after the first line feed
};

inline Selected Select(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t end = all.find('\n');
    if (end == std::string_view::npos) return {all, {}};
    return {all.substr(0, end), all.substr(end + 1)};
}

// The index a first byte picks among `count` readers (count > 0).
inline std::size_t PickByFirstByte(std::string_view name, std::size_t count) {
    return name.empty() ? 0 : static_cast<unsigned char>(name.front()) % count;
}

} // namespace Fuzz
