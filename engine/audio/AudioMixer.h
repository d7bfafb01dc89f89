#pragma once
// The mixer: every playing source's sounds, summed into 48 kHz stereo float
// and handed to one sink.
//
//   // headless (the executable, tests): after the runtime, gone before it
//   Engine::AudioMixer mixer(std::make_unique<Engine::NullAudioSink>());
//   // quarn --audio-out FILE.wav:
//   Engine::AudioMixer mixer(std::make_unique<Engine::WavFileAudioSink>(path));   // IOException when it cannot
//   // tests, keeping the sink:
//   Engine::RecordingAudioSink recording;
//   Engine::AudioMixer mixer(recording);
//   // window mode: the host opens a device whose callback pulls from an AudioRingSink
//
// One mixer is live at a time (AudioMixer::TryCurrent()); audio sources play
// into it. Made while a runtime is live, it mixes in that runtime's frame
// loop, right after LateUpdate (a late-update hook): each frame gives it its
// unscaled time in frames at 48 kHz, the fraction carried to the next frame
// so that no frame is lost or doubled, and it mixes what the sink asks for
// (all of that for a frame-paced sink, a top-up of the queue for a device).
// What the frame's code started is heard from the first frame of that mix, so
// a test stepping frames gets sample-exact output. Without a runtime nothing
// mixes until Mix is called.
//
// Mixing: each voice is resampled linearly from its clip's rate, mono clips
// go to both sides, and each is scaled by its source's volume (times a
// one-shot's own scale) and the listener's master volume. The sum is clipped
// to [-1, 1] only at the end, so loud sounds add up before they are limited.
// While the listener is paused the mixer writes silence and moves no sound on.
// A steady mix allocates nothing.
//
// Main thread only; the sink's device side is the one exception (AudioRing).

#include "engine/audio/AudioSink.h"
#include "engine/rx/Disposable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

namespace Detail {
struct MixerChannel;
} // namespace Detail

class AudioMixer {
public:
    static constexpr int kFrequency = 48000;
    static constexpr int kChannels = 2;
    // Frames mixed at a time; a longer mix is made of such blocks.
    static constexpr std::size_t kBlockFrames = 4096;

    // Throws InvalidOperationException while another mixer is live, and
    // ArgumentNullException for a null sink.
    explicit AudioMixer(std::unique_ptr<IAudioSink> sink);
    // The caller keeps `sink` alive for the mixer's life.
    explicit AudioMixer(IAudioSink& sink);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The live mixer, or null.
    static AudioMixer* TryCurrent() noexcept;

    // Mixes `frames` frames now and writes them to the sink.
    void Mix(std::size_t frames);

    // Frames mixed (and written) so far.
    std::int64_t MixedFrames() const noexcept { return m_mixed; }
    // Frames the sink says have been heard.
    std::int64_t ConsumedFrames() const { return m_sink->ConsumedFrames(m_mixed); }
    IAudioSink& sink() noexcept { return *m_sink; }
    // Voices that are sounding or waiting for their delay.
    std::size_t VoiceCount() const noexcept;

private:
    friend class AudioSource;
    void Attach(Detail::MixerChannel& channel);
    void Detach(Detail::MixerChannel& channel) noexcept;
    void FrameHook();
    void MixBlock(float* block, std::size_t frames);

    std::unique_ptr<IAudioSink> m_ownedSink;
    IAudioSink* m_sink;
    std::vector<Detail::MixerChannel*> m_channels;
    std::vector<float> m_block;
    std::int64_t m_mixed = 0;
    double m_carry = 0.0;
    Rx::Disposable m_hook;
};

} // namespace Engine
