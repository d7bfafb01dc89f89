#pragma once
// One audio source's sounds as the mixer holds them: its main clip (Play,
// PlayDelayed) and its one-shots, each a voice that walks its clip in 32.32
// fixed-point frames at the clip's rate over the mixer's 48 kHz. Internal to
// engine/audio; main thread only.

#include "engine/audio/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class AudioMixer;
} // namespace Engine

namespace Engine::Detail {

inline constexpr std::uint64_t kFixedOne = std::uint64_t{1} << 32;

struct Voice {
    std::shared_ptr<const AudioClip> clip;
    std::uint64_t position = 0; // frames into the clip, 32.32
    std::uint64_t step = 0;     // clip frames per output frame, 32.32
    std::int64_t delay = 0;     // output frames before its first sample
    float scale = 1.0f;         // a one-shot's volume scale

    void Start(std::shared_ptr<const AudioClip> played, std::int64_t delayFrames, float volumeScale);
};

// Adds `frames` output frames of the voice into `mix` (interleaved stereo)
// with the two gains. Returns true when its last sample was among them, with
// `endFrame` set to the frame after it; a looping voice wraps instead.
bool RenderVoice(Voice& voice, float* mix, std::size_t frames, float leftGain, float rightGain, bool loop,
                 std::size_t& endFrame);

// See AudioSource::PlayGeneration. Main thread only.
inline std::uint64_t g_playGeneration = 0;

struct MixerChannel {
    AudioMixer* mixer = nullptr; // the mixer it is attached to, if any
    std::size_t index = 0;       // its place in that mixer's list
    float volume = 1.0f;
    bool loop = false;
    bool hasMain = false;
    Voice main;
    std::vector<Voice> oneShots;
    // The output frame after the last sample of the sounds that have ended
    // since the channel last stopped: it sounds until the sink has consumed it.
    mutable std::int64_t heardUntil = 0;

    MixerChannel() { oneShots.reserve(4); }
    void Silence() noexcept {
        ++g_playGeneration;
        hasMain = false;
        main.clip.reset();
        oneShots.clear();
        heardUntil = 0;
    }
};

} // namespace Engine::Detail
