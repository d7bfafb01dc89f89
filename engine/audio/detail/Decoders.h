#pragma once
// The sound file decoders behind AudioClip::Decode. Each fills `out` or says
// in `error` what is wrong with the bytes (for the one logged error).

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine::Detail {

struct DecodedSound {
    int channels = 0;
    int frequency = 0;
    std::vector<float> samples; // interleaved
};

// The container is told by the first bytes: "RIFF"..."WAVE" or "OggS".
bool LooksLikeWav(std::span<const std::uint8_t> bytes);
bool LooksLikeOgg(std::span<const std::uint8_t> bytes);

bool DecodeWav(std::span<const std::uint8_t> bytes, DecodedSound& out, std::string& error);
bool DecodeOgg(std::span<const std::uint8_t> bytes, DecodedSound& out, std::string& error);

// The limits every decoded sound is held to (see AudioClip).
inline constexpr int kMinFrequency = 1000;
inline constexpr int kMaxFrequency = 384000;
inline constexpr std::size_t kMaxFrames = AudioClip::kMaxFrames;

} // namespace Engine::Detail
