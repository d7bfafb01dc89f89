/*
 * Converts blocks of float samples to 16-bit PCM and appends them to a file whose header is
 * patched after each block. The constructor writes a header for an empty sound; Write then adds
 * the samples, goes back to rewrite both size fields and returns to the end. Both sizes come from
 * m_dataBytes, and once Fail has set m_failed later blocks are ignored.
 */
#include "engine/audio/WavFileAudioSink.h"

#include "engine/base/Log.h"
#include "engine/storage/IOException.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr std::uint32_t kRate = 48000;
constexpr std::uint16_t kChannels = 2;
constexpr std::uint16_t kBits = 16;
constexpr std::uint32_t kHeaderBytes = 44;
// The data chunk's size field is 32 bits and the RIFF size adds the header.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - kHeaderBytes;

void PutTag(std::uint8_t* p, const char (&tag)[5]) { std::copy_n(tag, 4, p); }
void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
// Low byte first, whatever the host's order: 48000 (0xBB80) becomes 80 BB 00 00.
void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

} // namespace

WavFileAudioSink::WavFileAudioSink(const std::string& path) : m_path(path) {
    m_file.open(path, std::ios::binary | std::ios::trunc);
    std::uint8_t header[kHeaderBytes] = {};
    PutTag(header, "RIFF");
    // The RIFF size leaves out its own tag and size field, so it is 36 while there are no samples.
    Put32(header + 4, kHeaderBytes - 8);
    PutTag(header + 8, "WAVE");
    PutTag(header + 12, "fmt ");
    Put32(header + 16, 16);
    Put16(header + 20, 1); // integer PCM
    Put16(header + 22, kChannels);
    Put32(header + 24, kRate);
    Put32(header + 28, kRate * kChannels * (kBits / 8));
    Put16(header + 32, kChannels * (kBits / 8));
    Put16(header + 34, kBits);
    PutTag(header + 36, "data");
    Put32(header + 40, 0);
    if (m_file) {
        m_file.write(reinterpret_cast<const char*>(header), kHeaderBytes);
        m_file.flush();
    }
    // A failed open also leaves the stream in a failed state, so this one test covers opening,
    // writing and flushing.
    if (!m_file) {
        throw IOException("Cannot create the sound file '" + path + "'.");
    }
}

WavFileAudioSink::~WavFileAudioSink() {
    if (m_file.is_open()) {
        m_file.close();
    }
}

void WavFileAudioSink::Fail(const std::string& what) {
    m_failed = true;
    Log::Error("WavFileAudioSink: " + what + " '" + m_path + "'; the rest of the sound is not written.");
}

void WavFileAudioSink::Write(std::span<const float> samples) {
    if (m_failed || samples.empty()) {
        return;
    }
    const std::uint64_t bytes = samples.size() * 2;
    // Tested before anything is written: a block that does not fit is dropped whole, and both size
    // fields stay within 32 bits.
    if (m_dataBytes + bytes > kMaxDataBytes) {
        Fail("the WAV format's size limit is reached in");
        return;
    }
    m_buffer.resize(static_cast<std::size_t>(bytes));
    std::uint8_t* to = m_buffer.data();
    for (const float sample : samples) {
        // Clamping first keeps the result within -32767 to 32767, so the narrowing to 16 bits
        // cannot overflow.
        const float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
        Put16(to, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lrint(scaled))));
        to += 2;
    }
    m_file.write(reinterpret_cast<const char*>(m_buffer.data()), static_cast<std::streamsize>(bytes));
    m_dataBytes += bytes;
    std::uint8_t size[4];
    Put32(size, static_cast<std::uint32_t>(kHeaderBytes - 8 + m_dataBytes));
    m_file.seekp(4);
    m_file.write(reinterpret_cast<const char*>(size), 4);
    Put32(size, static_cast<std::uint32_t>(m_dataBytes));
    m_file.seekp(40);
    m_file.write(reinterpret_cast<const char*>(size), 4);
    // The next block is written at the current position, so it must be back at the end or it would
    // overwrite the header.
    m_file.seekp(0, std::ios::end);
    m_file.flush();
    if (!m_file) {
        Fail("cannot write to");
    }
}

} // namespace Engine
