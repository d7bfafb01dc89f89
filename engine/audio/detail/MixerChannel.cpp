#include "engine/audio/detail/MixerChannel.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine::Detail {

namespace {

// The fraction of a 32.32 position as a float: its top 24 bits (all a float
// holds) through a signed conversion, which is a single instruction.
constexpr float kFraction = 1.0f / 16777216.0f;
inline float Fraction(std::uint64_t position) {
    return static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(position) >> 8)) * kFraction;
}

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
// lies inside the clip. Two output frames a step with SSE2 (the same
// arithmetic, in the same order, as the plain loop that finishes the rest).
template <int Channels>
std::uint64_t AddResampled(const float* data, std::uint64_t position, std::uint64_t step, float* mix,
                           std::size_t frames, float left, float right) {
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128 gains = _mm_setr_ps(left, right, left, right);
    for (; k + 2 <= frames; k += 2) {
        const std::size_t i0 = static_cast<std::size_t>(position >> 32);
        const float t0 = Fraction(position);
        position += step;
        const std::size_t i1 = static_cast<std::size_t>(position >> 32);
        const float t1 = Fraction(position);
        position += step;
        __m128 sound;
        if constexpr (Channels == 2) {
            const __m128 v0 = _mm_loadu_ps(data + 2 * i0); // frame i0 and the next, left and right
            const __m128 v1 = _mm_loadu_ps(data + 2 * i1);
            const __m128 from = _mm_movelh_ps(v0, v1);
            const __m128 to = _mm_movehl_ps(v1, v0);
            sound = _mm_add_ps(from, _mm_mul_ps(_mm_sub_ps(to, from), _mm_setr_ps(t0, t0, t1, t1)));
        } else {
            const __m128 v0 = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(data + i0));
            const __m128 v1 = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(data + i1));
            const __m128 pairs = _mm_unpacklo_ps(v0, v1); // from0 from1 to0 to1
            const __m128 to = _mm_movehl_ps(pairs, pairs);
            const __m128 value = _mm_add_ps(pairs, _mm_mul_ps(_mm_sub_ps(to, pairs), _mm_setr_ps(t0, t1, 0.0f, 0.0f)));
            sound = _mm_unpacklo_ps(value, value);
        }
        float* out = mix + 2 * k;
        _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), _mm_mul_ps(sound, gains)));
    }
#endif
    for (; k < frames; ++k) {
        const std::size_t index = static_cast<std::size_t>(position >> 32);
        const float t = Fraction(position);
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
            const float t = Fraction(voice.position);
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
