#pragma once
// The queue between the mixer and an audio device.
//
// AudioRing is a single-producer, single-consumer ring of stereo float frames:
// the main thread writes mixed frames, the device thread pulls them. Each side
// owns one position (frames written, frames read), published with release and
// read with acquire; there is no lock, and neither side ever waits.
//
// AudioRingSink is the mixer's sink in window mode: each frame the mixer tops
// the queue up to `leadFrames` (the latency bought against frame hitches), and
// the device's callback calls Pull from its own thread. What has been pulled
// is what the listener has heard: a source stays playing until the device has
// consumed its last sample.
//
//   Engine::AudioRingSink* ring = ...;            // owned by the mixer
//   // SDL's callback, on the device thread:
//   void Callback(void* user, Uint8* stream, int bytes) {
//       static_cast<Engine::AudioRingSink*>(user)->Pull(reinterpret_cast<float*>(stream), bytes / 8);
//   }
// Close the device (so the callback no longer runs) before the sink goes.

#include "engine/audio/AudioSink.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Engine {

class AudioRing {
public:
    // Room for at least `capacityFrames` frames (rounded up to a power of two).
    explicit AudioRing(std::size_t capacityFrames);
    AudioRing(const AudioRing&) = delete;
    AudioRing& operator=(const AudioRing&) = delete;

    // Producer: queues as many of the frames (samples.size() / 2) as there is
    // room for and returns how many it took.
    std::size_t Write(std::span<const float> samples) noexcept;
    // Consumer: fills `frames` frames at `out` (interleaved stereo), first with
    // what is queued and the rest with silence; returns the frames taken from
    // the queue.
    std::size_t Pull(float* out, std::size_t frames) noexcept;

    // Either side: frames queued and not yet pulled.
    std::size_t Queued() const noexcept;
    std::size_t Capacity() const noexcept { return m_mask + 1; }
    // Frames pulled so far.
    std::uint64_t ReadPosition() const noexcept { return m_read.load(std::memory_order_acquire); }

private:
    std::unique_ptr<float[]> m_samples;
    std::size_t m_mask;
    alignas(64) std::atomic<std::uint64_t> m_write{0};
    alignas(64) std::atomic<std::uint64_t> m_read{0};
};

class AudioRingSink final : public IAudioSink {
public:
    // A lead of 4,096 frames is 85 ms at 48 kHz. The ring holds twice the lead.
    explicit AudioRingSink(std::size_t leadFrames = 4096);

    std::size_t FramesWanted(std::size_t framesDue) override;
    void Write(std::span<const float> samples) override;
    std::int64_t ConsumedFrames(std::int64_t written) const override;

    // The device thread's side: see AudioRing::Pull.
    std::size_t Pull(float* out, std::size_t frames) noexcept { return m_ring.Pull(out, frames); }
    AudioRing& ring() noexcept { return m_ring; }
    std::size_t leadFrames() const noexcept { return m_lead; }

private:
    std::size_t m_lead;
    AudioRing m_ring;
};

} // namespace Engine
