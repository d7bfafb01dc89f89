#include "engine/audio/detail/MixerChannel.h"

#include <algorithm>

namespace Engine::Detail {

namespace {

constexpr float kFraction = 1.0f / 4294967296.0f;

// A clip whose rate is the mixer's, started on a whole frame: a plain
// scaled add.
template <int Channels>
void AddSameRate(const float* from, float* mix, std::size_t frames, float left, float right) {
    for (std::size_t k = 0; k < frames; ++k) {
        if constexpr (Channels == 2) {
            mix[2 * k] += left * from[2 * k];
            mix[2 * k + 1] += right * from[2 * k + 1];
        } else {
            mix[2 * k] += left * from[k];
            mix[2 * k + 1] += right * from[k];
        }
    }
}

// Linear interpolation between frame i and i + 1, for positions whose i + 1
// lies inside the clip.
template <int Channels>
std::uint64_t AddResampled(const float* data, std::uint64_t position, std::uint64_t step, float* mix,
                           std::size_t frames, float left, float right) {
    for (std::size_t k = 0; k < frames; ++k) {
        const std::size_t index = static_cast<std::size_t>(position >> 32);
        const float t = static_cast<float>(static_cast<std::uint32_t>(position)) * kFraction;
        const float* s = data + index * Channels;
        if constexpr (Channels == 2) {
            mix[2 * k] += left * (s[0] + (s[2] - s[0]) * t);
            mix[2 * k + 1] += right * (s[1] + (s[3] - s[1]) * t);
        } else {
            const float v = s[0] + (s[1] - s[0]) * t;
            mix[2 * k] += left * v;
            mix[2 * k + 1] += right * v;
        }
        position += step;
    }
    return position;
}

template <int Channels>
bool Render(Voice& voice, float* mix, std::size_t frames, float left, float right, bool loop, std::size_t& endFrame) {
    const AudioClip& clip = *voice.clip;
    const float* data = clip.data().data();
    const std::uint64_t length = clip.samples();
    const std::uint64_t end = length << 32;
    const std::uint64_t lastPair = (length - 1) << 32; // positions below it interpolate inside the clip
    std::size_t at = 0;
    if (voice.delay > 0) {
        const std::size_t wait =
            static_cast<std::size_t>(std::min<std::int64_t>(voice.delay, static_cast<std::int64_t>(frames)));
        voice.delay -= static_cast<std::int64_t>(wait);
        at = wait;
    }
    while (at < frames) {
        if (voice.position >= end) {
            if (!loop) {
                endFrame = at;
                return true;
            }
            voice.position %= end;
        }
        const std::size_t room = frames - at;
        if (voice.step == kFixedOne && (voice.position & (kFixedOne - 1)) == 0) {
            const std::size_t index = static_cast<std::size_t>(voice.position >> 32);
            const std::size_t n = std::min<std::size_t>(room, static_cast<std::size_t>(length) - index);
            AddSameRate<Channels>(data + index * Channels, mix + 2 * at, n, left, right);
            voice.position += static_cast<std::uint64_t>(n) << 32;
            at += n;
            continue;
        }
        if (voice.position < lastPair) {
            const std::uint64_t n64 = (lastPair - voice.position + voice.step - 1) / voice.step;
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(room, n64));
            voice.position = AddResampled<Channels>(data, voice.position, voice.step, mix + 2 * at, n, left, right);
            at += n;
            continue;
        }
        // The last frame: it leads into the first one when looping, and is
        // held when not.
        const float* last = data + (length - 1) * Channels;
        const float* next = loop ? data : last;
        while (at < frames && voice.position < end) {
            const float t = static_cast<float>(static_cast<std::uint32_t>(voice.position)) * kFraction;
            const float l = last[0] + (next[0] - last[0]) * t;
            const float r = Channels == 2 ? last[1] + (next[1] - last[1]) * t : l;
            mix[2 * at] += left * l;
            mix[2 * at + 1] += right * r;
            voice.position += voice.step;
            ++at;
        }
    }
    if (voice.position >= end) {
        if (!loop) {
            endFrame = frames;
            return true;
        }
        voice.position %= end;
    }
    return false;
}

} // namespace

void Voice::Start(std::shared_ptr<const AudioClip> played, std::int64_t delayFrames, float volumeScale) {
    // Rounded up, so that a clip lasts no longer than its exact length in
    // output frames (a second at 44.1 kHz is 48,000 frames, not 48,001).
    step = ((static_cast<std::uint64_t>(played->frequency()) << 32) + 47999) / 48000;
    clip = std::move(played);
    position = 0;
    delay = delayFrames;
    scale = volumeScale;
}

bool RenderVoice(Voice& voice, float* mix, std::size_t frames, float leftGain, float rightGain, bool loop,
                 std::size_t& endFrame) {
    return voice.clip->channels() == 2 ? Render<2>(voice, mix, frames, leftGain, rightGain, loop, endFrame)
                                       : Render<1>(voice, mix, frames, leftGain, rightGain, loop, endFrame);
}

} // namespace Engine::Detail
