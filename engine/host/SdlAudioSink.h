#pragma once
// Window mode's sound: SDL2's default audio device, fed by the mixer through
// a lock-free ring (AudioRingSink). The device's thread pulls from the ring
// in SDL's callback; the main thread's mixer tops the ring up each frame, and
// sources stay playing until the device has taken their last sample.
//
//   auto audio = Engine::SdlAudioSink::Open();          // window mode, after the runtime
//   std::unique_ptr<Engine::IAudioSink> sink = std::move(audio.sink);
//   if (!sink) {
//       std::fprintf(stderr, "quarn: no sound: %s\n", audio.error.c_str());
//       sink = std::make_unique<Engine::NullAudioSink>();
//   }
//   Engine::AudioMixer mixer(std::move(sink));           // gone before the runtime
//
// The device is asked for 48 kHz stereo float, the mixer's own format; SDL
// converts when the hardware takes another. The ring starts empty, so the
// device plays silence until the first frame's mix arrives, and again
// whenever the main thread falls behind by more than the lead.
//
// Destroying the sink closes the device first, so that its callback no longer
// runs, then stops SDL's audio. One device at a time; main thread only,
// except the callback.

#include "engine/audio/AudioRing.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class SdlAudioSink final : public IAudioSink {
public:
    struct OpenResult {
        std::unique_ptr<SdlAudioSink> sink; // null when no device could be opened
        std::string error;                  // why not
    };

    // Starts SDL's audio and opens the default output device, with a ring
    // topped up to `leadFrames` (85 ms at 4,096). Fails, leaving SDL's audio
    // stopped, when another SdlAudioSink is open or SDL finds no device (as
    // on a machine without sound; SDL_AUDIODRIVER=dummy opens one that plays
    // nowhere); the error gives SDL_GetError().
    static OpenResult Open(std::size_t leadFrames = 4096);

    ~SdlAudioSink() override;
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    std::size_t FramesWanted(std::size_t framesDue) override { return m_ring.FramesWanted(framesDue); }
    void Write(std::span<const float> samples) override { m_ring.Write(samples); }
    std::int64_t ConsumedFrames(std::int64_t written) const override { return m_ring.ConsumedFrames(written); }

    // The ring between the mixer and the device (its Pull runs on the
    // device's thread).
    AudioRingSink& ring() noexcept { return m_ring; }

private:
    explicit SdlAudioSink(std::size_t leadFrames);
    static void Callback(void* sink, std::uint8_t* stream, int bytes);

    AudioRingSink m_ring;
    std::uint32_t m_device = 0;
};

} // namespace Engine
