// Decodes arbitrary bytes as a sound, as a bundle's sound asset or a built-in
// sound file is decoded (WAV or Ogg Vorbis). Beyond not crashing: a clip that
// is made has one or two channels, a frequency the mixer can resample, at most
// AudioClip::kMaxFrames frames, exactly frames × channels samples, and only
// finite samples.

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Engine::Log::SetEnabled(false), true);
    (void)quiet;
    const auto clip = Engine::AudioClip::Decode(std::span<const std::uint8_t>(data, size), "fuzz");
    if (!clip) {
        return 0;
    }
    if (clip->channels() < 1 || clip->channels() > 2 || clip->frequency() < 1000 || clip->frequency() > 384000 ||
        clip->samples() > Engine::AudioClip::kMaxFrames ||
        clip->data().size() != clip->samples() * static_cast<std::size_t>(clip->channels())) {
        __builtin_trap();
    }
    for (const float sample : clip->data()) {
        if (!std::isfinite(sample)) {
            __builtin_trap();
        }
    }
    return 0;
}
