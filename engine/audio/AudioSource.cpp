/*
 * Sets up voices in a channel that the source owns and the mixer renders. Starting a sound goes
 * through Channel(), which ties the channel to the live mixer; from then on the mixer reads it in
 * each mix until it is detached. Changes to clips and voices also move shared generation counters,
 * which tell code holding cached answers to look again.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/detail/MixerChannel.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The longest delay: a day of output frames.
constexpr double kMaxDelayFrames = 86400.0 * AudioMixer::kFrequency;

} // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    ++Detail::g_clipGeneration;
    ++Detail::g_playGeneration;
    // The mixer holds a raw pointer to m_channel, which would dangle if the source went without
    // detaching.
    if (m_channel.mixer) {
        m_channel.mixer->Detach(m_channel);
    }
}

// Attaches on demand, since a source may be made before any mixer or outlive one. If the live
// mixer has changed, the channel leaves the old one first, which silences its voices.
Detail::MixerChannel* AudioSource::Channel() {
    AudioMixer* live = AudioMixer::TryCurrent();
    if (m_channel.mixer != live) {
        if (m_channel.mixer) {
            m_channel.mixer->Detach(m_channel);
        }
        if (live) {
            live->Attach(m_channel);
        }
    }
    return live ? &m_channel : nullptr;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again must not cut off the sound that is playing.
    if (clip == m_clip) {
        return;
    }
    m_clip = std::move(clip);
    ++Detail::g_clipGeneration;
    if (m_channel.hasMain) {
        m_channel.hasMain = false;
        m_channel.main.clip.reset();
        ++Detail::g_playGeneration;
    }
}

bool AudioSource::loop() const noexcept { return m_channel.loop; }
void AudioSource::SetLoop(bool loop) { m_channel.loop = loop; }
float AudioSource::volume() const noexcept { return m_channel.volume; }
void AudioSource::SetVolume(float volume) {
    m_channel.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::PlayMain(std::int64_t delayFrames) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + name() + "': cannot play a disabled audio source.");
        return;
    }
    if (!m_clip) {
        return;
    }
    Detail::MixerChannel* channel = Channel();
    if (!channel) {
        return;
    }
    // There is a single main voice, so starting it again replaces the pass in progress instead of
    // layering a second one.
    channel->main.Start(m_clip, delayFrames, 1.0f);
    channel->hasMain = true;
    ++Detail::g_playGeneration;
}

void AudioSource::Play() { PlayMain(0); }

void AudioSource::PlayDelayed(float delay) {
    // Clamping before the conversion keeps llround in range: an infinite delay becomes
    // 4,147,200,000 frames, one day.
    const double frames =
        std::isnan(delay) ? 0.0 : std::clamp(static_cast<double>(delay) * AudioMixer::kFrequency, 0.0, kMaxDelayFrames);
    PlayMain(static_cast<std::int64_t>(std::llround(frames)));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource on '" + name() + "': PlayOneShot was called without a clip.");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + name() + "': cannot play a disabled audio source.");
        return;
    }
    Detail::MixerChannel* channel = Channel();
    if (!channel) {
        return;
    }
    channel->oneShots.emplace_back();
    // Only the lower end is limited, so a scale above 1 amplifies the shot; the mixer limits the
    // final sum.
    channel->oneShots.back().Start(std::move(clip), 0, std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f));
    ++Detail::g_playGeneration;
}

void AudioSource::Stop() { m_channel.Silence(); }

// Needs an attached mixer, which isPlaying checks before calling. With an end at 4196 and 4096
// frames consumed, the sound still counts as playing.
bool AudioSource::StillHeard() const {
    const Detail::MixerChannel& channel = m_channel;
    if (channel.heardUntil > channel.mixer->ConsumedFrames()) {
        return true;
    }
    // Heard frames only grow, so the end stays heard: 0 answers the same.
    channel.heardUntil = 0;
    return false;
}

float AudioSource::time() const {
    const Detail::MixerChannel& channel = m_channel;
    if (!channel.mixer || !channel.hasMain || channel.main.delay > 0) {
        return 0.0f;
    }
    const Detail::Voice& voice = channel.main;
    const double step = static_cast<double>(voice.step) / static_cast<double>(Detail::kFixedOne);
    const double backlog = static_cast<double>(channel.mixer->MixedFrames() - channel.mixer->ConsumedFrames());
    const double length = static_cast<double>(voice.clip->samples());
    // The position runs ahead of the listener by the sink's backlog, which step converts from
    // output frames to clip frames. For a 24 kHz clip step is 0.5, so at clip frame 10,000 a
    // backlog of 4096 takes off 2048, giving 7952 frames or about 0.33 s.
    double frames = static_cast<double>(voice.position) / static_cast<double>(Detail::kFixedOne) - backlog * step;
    // A sound started less than the sink's queue ago has not been heard yet.
    frames = std::clamp(frames, 0.0, length);
    return static_cast<float>(frames / voice.clip->frequency());
}

void AudioSource::OnEnable() {
    // Play refuses a source that isn't active and enabled, so this relies on that state already
    // being set when the callback runs.
    if (m_playOnAwake && m_clip) {
        Play();
    }
}

void AudioSource::OnDisable() { Stop(); }

} // namespace Engine
