#pragma once
// Bounded little-endian reading of untrusted bytes. Every read checks what is
// left first; a read that does not fit fails and leaves the position where it
// was, so the caller can say what was cut short.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Engine::Detail {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t position() const noexcept { return m_position; }
    std::size_t remaining() const noexcept { return m_bytes.size() - m_position; }
    bool AtEnd() const noexcept { return m_position == m_bytes.size(); }

    bool U8(std::uint8_t& out) noexcept { return Little(out); }
    bool U16(std::uint16_t& out) noexcept { return Little(out); }
    bool U32(std::uint32_t& out) noexcept { return Little(out); }
    bool U64(std::uint64_t& out) noexcept { return Little(out); }
    // An IEEE 754 single stored as its u32 bits.
    bool F32(float& out) noexcept {
        std::uint32_t bits = 0;
        if (!U32(bits)) {
            return false;
        }
        out = std::bit_cast<float>(bits);
        return true;
    }

    bool Bytes(std::size_t count, std::span<const std::uint8_t>& out) noexcept {
        if (count > remaining()) {
            return false;
        }
        out = m_bytes.subspan(m_position, count);
        m_position += count;
        return true;
    }

    // A u16 byte count and that many bytes.
    bool String16(std::string& out) {
        const std::size_t start = m_position;
        std::uint16_t length = 0;
        std::span<const std::uint8_t> text;
        if (!U16(length) || !Bytes(length, text)) {
            m_position = start;
            return false;
        }
        out.assign(reinterpret_cast<const char*>(text.data()), text.size());
        return true;
    }

private:
    template <class T>
    bool Little(T& out) noexcept {
        if (sizeof(T) > remaining()) {
            return false;
        }
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            value = static_cast<T>(value | static_cast<T>(static_cast<T>(m_bytes[m_position + i]) << (8 * i)));
        }
        m_position += sizeof(T);
        out = value;
        return true;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

} // namespace Engine::Detail
