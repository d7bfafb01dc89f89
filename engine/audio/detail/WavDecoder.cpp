// RIFF WAVE: a "RIFF" header naming "WAVE", then chunks (four-letter id,
// little-endian 32-bit size, the bytes, a pad byte after an odd size). The
// "fmt " chunk describes the samples and comes before the "data" chunk that
// holds them; other chunks are skipped. The size in the RIFF header is not
// relied on (writers that stream leave it wrong); the data chunk must be all
// there.

#include "engine/audio/detail/Decoders.h"

#include <bit>
#include <cstring>

namespace Engine::Detail {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The tail of the sub-format GUID of an extensible format chunk; its first
// two bytes are the plain format code.
constexpr std::uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Built byte by byte, so neither the host's byte order nor the alignment of `p` matters: 34 12
// reads as 0x1234.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct Format {
    std::uint16_t code = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

// Accepts 16-bit integer and 32-bit float samples, plain or extensible. After success the channel
// count, frame size and sample size are all nonzero, and DecodeWav divides by them without further
// tests.
bool ReadFormat(std::span<const std::uint8_t> chunk, Format& format, std::string& error) {
    if (chunk.size() < 16) {
        error = "its format chunk is cut short";
        return false;
    }
    const std::uint8_t* p = chunk.data();
    format.code = U16(p);
    format.channels = U16(p + 2);
    format.rate = U32(p + 4);
    format.blockAlign = U16(p + 12);
    format.bits = U16(p + 14);
    if (format.code == kFormatExtensible) {
        // 40 bytes are the 16 basic ones, a 2-byte extension size and the 22-byte extension that
        // holds the GUID.
        if (chunk.size() < 40 || U16(p + 16) < 22) {
            error = "its extensible format chunk is cut short";
            return false;
        }
        if (std::memcmp(p + 26, kGuidTail, sizeof kGuidTail) != 0) {
            error = "its extensible format names a sample format other than integer or float";
            return false;
        }
        // From here an extensible chunk is judged like a plain one. If the inner code is again the
        // extensible one, it is refused below as neither integer nor float.
        format.code = U16(p + 24);
    }
    if (format.code == kFormatPcm && format.bits != 16) {
        error = "its samples are " + std::to_string(format.bits) + "-bit integers (16-bit ones are played)";
        return false;
    }
    if (format.code == kFormatFloat && format.bits != 32) {
        error = "its samples are " + std::to_string(format.bits) + "-bit floats (32-bit ones are played)";
        return false;
    }
    if (format.code != kFormatPcm && format.code != kFormatFloat) {
        error = "its sample format " + std::to_string(format.code) + " is neither integer nor float";
        return false;
    }
    // A frame must be exactly its samples with no padding: 16-bit stereo needs 2 * 2 = 4 bytes.
    if (format.channels == 0 || format.blockAlign != format.channels * (format.bits / 8)) {
        error = "its format chunk has an inconsistent frame size";
        return false;
    }
    return true;
}

} // namespace

bool LooksLikeWav(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

// Walks the chunks until the data chunk and converts it; whatever follows is not read. The input
// must be one that LooksLikeWav accepts, because the walk starts at byte 12 and the unsigned
// subtraction below needs at least that many bytes.
bool DecodeWav(std::span<const std::uint8_t> bytes, DecodedSound& out, std::string& error) {
    Format format;
    bool haveFormat = false;
    std::size_t at = 12;
    while (true) {
        // `at` never passes the end, so this cannot wrap. Fewer than 8 bytes cannot hold a chunk
        // header and count as the end of the file.
        if (bytes.size() - at < 8) {
            error = haveFormat ? "it has no data chunk (the file may be cut short)"
                               : "it has no format chunk (the file may be cut short)";
            return false;
        }
        const std::uint8_t* header = bytes.data() + at;
        const std::uint32_t size = U32(header + 4);
        at += 8;
        const std::size_t left = bytes.size() - at;
        if (std::memcmp(header, "data", 4) == 0) {
            if (!haveFormat) {
                error = "its data chunk comes before its format chunk";
                return false;
            }
            // Compared with what is left rather than by adding to `at`, so a huge size cannot
            // overflow the sum.
            if (size > left) {
                error = "its data chunk holds " + std::to_string(left) + " of " + std::to_string(size) +
                        " bytes (the file is cut short)";
                return false;
            }
            if (size % format.blockAlign != 0) {
                error = "its data chunk ends inside a frame";
                return false;
            }
            const std::uint8_t* data = bytes.data() + at;
            // Counts single samples, not frames: 48,000 bytes of 16-bit stereo are 24,000 samples,
            // or 12,000 frames. An empty data chunk gives 0 and still succeeds.
            const std::size_t count = size / (format.bits / 8);
            if (count / format.channels > kMaxFrames) {
                error = "it is longer than the longest clip";
                return false;
            }
            out.channels = format.channels;
            // The file's rate is an unsigned 32-bit value that may not fit an int. Anything above
            // the limit becomes 384001, still recognisable as too high.
            out.frequency = format.rate > static_cast<std::uint32_t>(kMaxFrequency) ? kMaxFrequency + 1
                                                                                    : static_cast<int>(format.rate);
            out.samples.resize(count);
            if (format.code == kFormatPcm) {
                for (std::size_t i = 0; i < count; ++i) {
                    // The cast to a signed type restores negative values. -32768 becomes exactly
                    // -1.0, and 32767 ends just below 1.0.
                    out.samples[i] = static_cast<float>(static_cast<std::int16_t>(U16(data + 2 * i))) / 32768.0f;
                }
            } else {
                for (std::size_t i = 0; i < count; ++i) {
                    // The bits are taken as they are, so values outside -1 to 1 are kept.
                    out.samples[i] = std::bit_cast<float>(U32(data + 4 * i));
                }
            }
            return true;
        }
        if (size > left) {
            error = "a chunk runs past the end of the file (the file is cut short)";
            return false;
        }
        // A later format chunk before the data replaces the earlier one.
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (!ReadFormat(bytes.subspan(at, size), format, error)) {
                return false;
            }
            haveFormat = true;
        }
        at += size;
        // The pad byte is not part of the size: a 5-byte chunk starting at 20 ends at 25, and the
        // next header is at 26. A file that ends without the pad byte is accepted, and `at` stays
        // at the end.
        if (size % 2 == 1 && at < bytes.size()) {
            ++at;
        }
    }
}

} // namespace Engine::Detail
