#pragma once
// A sound, decoded once into float samples at its own rate.
//
//   auto clip = Engine::AudioClip::LoadResource("Sounds/SE/SE_2");    // .ogg, else .wav, in the resources folder
//   auto voice = Engine::AudioClip::LoadFromBundle(*bundle, "10001001"); // a bundle's sound bytes
//   auto file = Engine::AudioClip::LoadFromFile("/path/jingle.wav");
//   auto bytes = Engine::AudioClip::Decode(data, "jingle");           // WAV or Ogg Vorbis, told by its header
//   if (!clip) { /* missing (resources, bundles: no log entry) or refused (logged) */ }
//
// Formats: WAV with 16-bit integer or 32-bit float samples (plain or
// extensible format chunk), and Ogg Vorbis. One or two channels, 1 kHz to
// 384 kHz, at most kMaxFrames frames. A file that is truncated, damaged or
// of another kind is refused: one error is logged naming the clip and what is
// wrong, and the result is null, so whatever asked for it plays nothing.
// An Ogg file is checked page by page before it is decoded (every page whole,
// with its checksum, and the last one ending its stream), so a file cut short
// at a page boundary is refused too rather than played short.
//
// The samples are immutable once made: sources and the mixer share the clip.
// Only the name changes (callers name clips after their resource paths).
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AssetBundle;

namespace Detail {
// See AudioSource::ClipGeneration. Main thread only.
inline std::uint64_t g_clipGeneration = 0;
} // namespace Detail

class AudioClip {
public:
    // The longest clip: 2^25 frames, about 11 minutes at 48 kHz. A longer
    // one is refused, so that a small damaged or hostile file cannot claim
    // gigabytes of samples.
    static constexpr std::size_t kMaxFrames = std::size_t{1} << 25;

    // Decodes WAV or Ogg Vorbis bytes; null (with an error logged) when they
    // are neither or are damaged.
    static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name);
    // The file's bytes, named after the file without folder and extension;
    // a missing or unreadable file logs an error and gives null.
    static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path);
    // The built-in sound at `path` (no extension): the first of
    // <path>.ogg and <path>.wav in the live runtime's resources folder. Null
    // without a log entry when neither exists (callers fall back to bundles);
    // a file that is there but refused logs its error. Needs a live runtime,
    // as Resources does (InvalidOperationException without one).
    static std::shared_ptr<AudioClip> LoadResource(std::string_view path);
    // The bundle's sound asset answering to `name` (see AssetBundle), decoded
    // and named as the bundle names it. Null without a log entry when the
    // bundle holds no such sound. Each call decodes anew: callers keep the
    // clips they use.
    static std::shared_ptr<AudioClip> LoadFromBundle(AssetBundle& bundle, std::string_view name);

    // A clip of interleaved samples (frames × channels). Throws
    // ArgumentException for other than 1 or 2 channels, a frequency outside 1
    // kHz to 384 kHz, a sample count that is not whole frames, more than
    // kMaxFrames frames, or a sample that is not finite.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency, std::vector<float> samples);

    const std::string& name() const noexcept { return m_name; }
    void SetName(std::string name) {
        m_name = std::move(name);
        m_nameHash = NameHash(m_name);
        ++Detail::g_clipGeneration;
    }
    // A hash of name(), kept with it: code that looks clips up by name compares
    // these first and the texts only when they agree. NameHash gives the same
    // value for a text, so such code can hash the names it asks for in advance.
    std::uint64_t nameHash() const noexcept { return m_nameHash; }
    static constexpr std::uint64_t NameHash(std::string_view name) noexcept {
        std::uint64_t hash = 14695981039346656037ull; // 64-bit FNV-1a
        for (const char c : name) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        return hash;
    }
    // Seconds.
    float length() const noexcept {
        return static_cast<float>(static_cast<double>(m_frames) / static_cast<double>(m_frequency));
    }
    // Frames (samples per channel).
    std::size_t samples() const noexcept { return m_frames; }
    int channels() const noexcept { return m_channels; }
    // Frames per second.
    int frequency() const noexcept { return m_frequency; }
    // Interleaved samples, frames × channels; nominally within [-1, 1].
    std::span<const float> data() const noexcept { return m_data; }

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

    std::string m_name;
    std::uint64_t m_nameHash;
    int m_channels;
    int m_frequency;
    std::size_t m_frames;
    std::vector<float> m_data;
};

} // namespace Engine
