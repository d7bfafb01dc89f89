/*
 * Turns elapsed time into a number of output frames, sums the attached channels block by block and
 * hands each block to the sink. FrameHook works out the count and lets the sink adjust it, Mix
 * splits it into blocks and limits them, and MixBlock adds up the voices and retires those that
 * end. Channels are held by raw pointer and each stores its own place in the list, so the two must
 * change together.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/detail/MixerChannel.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

AudioMixer* s_current = nullptr;

// A frame's time in output frames is a float of seconds times 48,000; the
// float's own rounding can leave 1/60 s or 0.01 s a hair below a whole
// number of frames, which must not cost that frame a sample.
constexpr double kWholeFrameSlack = 0.01;

} // namespace

AudioMixer::AudioMixer(IAudioSink& sink) : m_sink(&sink) {
    if (s_current) {
        throw InvalidOperationException("AudioMixer: another mixer is live; one plays at a time.");
    }
    m_block.resize(kBlockFrames * kChannels);
    m_channels.reserve(64);
    s_current = this;
    if (Runtime::TryCurrent()) {
        m_hook = Runtime::AddLateUpdateHook([this] { FrameHook(); });
    }
}

// The null test runs before the dereference. Ownership moves only after the delegated constructor
// succeeds; the object's address doesn't change, so m_sink stays valid.
AudioMixer::AudioMixer(std::unique_ptr<IAudioSink> sink)
    : AudioMixer(sink ? *sink : throw ArgumentNullException("sink")) {
    m_ownedSink = std::move(sink);
}

AudioMixer::~AudioMixer() {
    // The hook's callback captures this, so it goes before anything else is torn down.
    m_hook.Dispose();
    for (Detail::MixerChannel* channel : m_channels) {
        channel->Silence();
        // The channels live on inside their sources; a null mixer keeps a source from calling
        // Detach on a destroyed one later.
        channel->mixer = nullptr;
    }
    if (s_current == this) {
        s_current = nullptr;
    }
}

AudioMixer* AudioMixer::TryCurrent() noexcept { return s_current; }

void AudioMixer::Attach(Detail::MixerChannel& channel) {
    channel.mixer = this;
    channel.index = m_channels.size();
    m_channels.push_back(&channel);
}

void AudioMixer::Detach(Detail::MixerChannel& channel) noexcept {
    if (channel.mixer != this) {
        return;
    }
    // The last entry fills the gap, so removal needs no search or shifting: with three channels,
    // removing index 0 puts the third at 0 and updates its index. Removing the last one just
    // overwrites it with itself.
    Detail::MixerChannel* last = m_channels.back();
    m_channels[channel.index] = last;
    last->index = channel.index;
    m_channels.pop_back();
    channel.Silence();
    channel.mixer = nullptr;
}

std::size_t AudioMixer::VoiceCount() const noexcept {
    std::size_t count = 0;
    for (const Detail::MixerChannel* channel : m_channels) {
        count += (channel->hasMain ? 1 : 0) + channel->oneShots.size();
    }
    return count;
}

void AudioMixer::FrameHook() {
    // A frame worth 100.5 output frames yields 100 and carries 0.5, so the next such frame yields
    // 101. The slack turns 479.99999 into 480 and leaves a tiny negative carry, so the borrowed
    // part is paid back later.
    m_carry += static_cast<double>(Time::UnscaledDeltaTime()) * kFrequency;
    const double due = std::floor(m_carry + kWholeFrameSlack);
    m_carry -= due;
    Mix(m_sink->FramesWanted(due > 0.0 ? static_cast<std::size_t>(due) : 0));
}

void AudioMixer::Mix(std::size_t frames) {
    while (frames > 0) {
        const std::size_t n = std::min(frames, kBlockFrames);
        float* block = m_block.data();
        std::fill(block, block + n * kChannels, 0.0f);
        if (!AudioListener::pause()) {
            MixBlock(block, n);
            for (std::size_t i = 0; i < n * kChannels; ++i) {
                block[i] = std::clamp(block[i], -1.0f, 1.0f);
            }
        }
        // Advanced only after MixBlock, which reads it as the number of the block's first frame.
        m_mixed += static_cast<std::int64_t>(n);
        m_sink->Write(std::span<const float>(block, n * kChannels));
        frames -= n;
    }
}

void AudioMixer::MixBlock(float* block, std::size_t frames) {
    const float master = AudioListener::volume();
    const std::int64_t start = m_mixed;
    for (Detail::MixerChannel* channel : m_channels) {
        const float gain = channel->volume * master;
        std::size_t end = 0;
        if (channel->hasMain && Detail::RenderVoice(channel->main, block, frames, gain, gain, channel->loop, end)) {
            channel->hasMain = false;
            channel->main.clip.reset();
            // The latest end wins when several voices finish. A voice ending at offset 100 in the
            // second block of a fresh mixer gives 4096 + 100 = 4196.
            channel->heardUntil = std::max(channel->heardUntil, start + static_cast<std::int64_t>(end));
            ++Detail::g_playGeneration;
        }
        auto& shots = channel->oneShots;
        for (std::size_t i = 0; i < shots.size();) {
            const float shotGain = gain * shots[i].scale;
            if (Detail::RenderVoice(shots[i], block, frames, shotGain, shotGain, false, end)) {
                channel->heardUntil = std::max(channel->heardUntil, start + static_cast<std::int64_t>(end));
                ++Detail::g_playGeneration;
                // A finished shot is replaced by the last one, and i stays put so that the moved
                // shot is still rendered in this block. The test avoids moving the last element
                // onto itself.
                if (i + 1 != shots.size()) {
                    shots[i] = std::move(shots.back());
                }
                shots.pop_back();
            } else {
                ++i;
            }
        }
    }
}

} // namespace Engine
