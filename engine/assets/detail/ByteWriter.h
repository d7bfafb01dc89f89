/*
 * Appends numbers, raw bytes and counted strings to a byte vector, low byte first whatever the
 * host's own order. The writer holds no position: new data goes to the vector's end, and PatchU32
 * alone goes back, for a value known only later.
 */
#pragma once
// Little-endian appending, the counterpart of ByteReader.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Engine::Detail {

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : m_out(out) {}

    void U8(std::uint8_t value) { Little(value); }
    void U16(std::uint16_t value) { Little(value); }
    void U32(std::uint32_t value) { Little(value); }
    void U64(std::uint64_t value) { Little(value); }
    void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
    void Bytes(std::span<const std::uint8_t> bytes) { m_out.insert(m_out.end(), bytes.begin(), bytes.end()); }
    // The caller has checked that the text fits a u16 count.
    void String16(std::string_view text) {
        U16(static_cast<std::uint16_t>(text.size()));
        m_out.insert(m_out.end(), text.begin(), text.end());
    }
    // Overwrites four bytes written earlier.
    void PatchU32(std::size_t at, std::uint32_t value) {
        // Indexing does not grow the vector, so all four bytes from `at` must already exist.
        // 0x01020304 is stored as 04 03 02 01.
        for (std::size_t i = 0; i < 4; ++i) {
            m_out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }

private:
    template <class T>
    void Little(T value) {
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            m_out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }

    // The caller's own vector, which must outlive the writer.
    std::vector<std::uint8_t>& m_out;
};

} // namespace Engine::Detail
