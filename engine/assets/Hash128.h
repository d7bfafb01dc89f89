#pragma once
// A 128-bit content hash, as the bundle manifest records one per bundle.
// The all-zero value means "no hash": what the manifest answers for a bundle
// it does not list.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Hash128 {
public:
    constexpr Hash128() = default;
    explicit constexpr Hash128(const std::array<std::uint8_t, 16>& bytes) : m_bytes(bytes) {}

    // 32 hexadecimal digits, either letter case; std::nullopt for anything else.
    static std::optional<Hash128> Parse(std::string_view text);

    // 32 lower-case hexadecimal digits, two per byte in byte order; the
    // "no hash" value gives 32 zeros.
    std::string ToString() const;
    // False for the all-zero "no hash" value.
    bool IsValid() const noexcept;
    const std::array<std::uint8_t, 16>& bytes() const noexcept { return m_bytes; }

    friend bool operator==(const Hash128&, const Hash128&) = default;

private:
    std::array<std::uint8_t, 16> m_bytes{};
};

} // namespace Engine
