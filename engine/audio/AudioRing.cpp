/*
 * Passes stereo frames between two threads through a fixed buffer, and lets the sink report what
 * is still waiting in it. Both positions count up without wrapping and are masked only to find a
 * slot, so their difference is the queue length and a full ring can't be mistaken for an empty
 * one.
 */
#include "engine/audio/AudioRing.h"

#include "engine/base/Exceptions.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Engine {

AudioRing::AudioRing(std::size_t capacityFrames) {
    if (capacityFrames == 0 || capacityFrames > (std::size_t{1} << 24)) {
        throw ArgumentOutOfRangeException("AudioRing: the capacity must be 1 to 2^24 frames.");
    }
    // A power of two lets a mask stand in for the remainder: 5 becomes 8 with mask 7, and position
    // 10 falls in slot 2.
    const std::size_t capacity = std::bit_ceil(capacityFrames);
    m_mask = capacity - 1;
    m_samples = std::make_unique<float[]>(capacity * 2);
}

std::size_t AudioRing::Queued() const noexcept {
    // The read position is loaded first: the write position loaded after it can't be behind it, so
    // the unsigned difference can't wrap.
    const std::uint64_t read = m_read.load(std::memory_order_acquire);
    const std::uint64_t write = m_write.load(std::memory_order_acquire);
    return static_cast<std::size_t>(write - read);
}

std::size_t AudioRing::Write(std::span<const float> samples) noexcept {
    const std::uint64_t write = m_write.load(std::memory_order_relaxed);
    // Acquire pairs with the release in Pull, so the consumer has finished copying out of these
    // slots before they are overwritten.
    const std::uint64_t read = m_read.load(std::memory_order_acquire);
    const std::size_t room = Capacity() - static_cast<std::size_t>(write - read);
    const std::size_t frames = std::min(room, samples.size() / 2);
    if (frames == 0) {
        return 0;
    }
    const std::size_t at = static_cast<std::size_t>(write) & m_mask;
    // The copy splits at the buffer's end: 5 frames at slot 6 of 8 put 2 in slots 6 and 7 and 3
    // from slot 0.
    const std::size_t first = std::min(frames, Capacity() - at);
    std::memcpy(m_samples.get() + at * 2, samples.data(), first * 2 * sizeof(float));
    std::memcpy(m_samples.get(), samples.data() + first * 2, (frames - first) * 2 * sizeof(float));
    // Published after both copies, so the consumer can't see frames that aren't yet filled in.
    m_write.store(write + frames, std::memory_order_release);
    return frames;
}

std::size_t AudioRing::Pull(float* out, std::size_t frames) noexcept {
    const std::uint64_t read = m_read.load(std::memory_order_relaxed);
    const std::uint64_t write = m_write.load(std::memory_order_acquire);
    const std::size_t taken = std::min(frames, static_cast<std::size_t>(write - read));
    const std::size_t at = static_cast<std::size_t>(read) & m_mask;
    const std::size_t first = std::min(taken, Capacity() - at);
    if (taken > 0) {
        std::memcpy(out, m_samples.get() + at * 2, first * 2 * sizeof(float));
        std::memcpy(out + first * 2, m_samples.get(), (taken - first) * 2 * sizeof(float));
    }
    std::fill(out + taken * 2, out + frames * 2, 0.0f);
    m_read.store(read + taken, std::memory_order_release);
    return taken;
}

AudioRingSink::AudioRingSink(std::size_t leadFrames)
    : m_lead(leadFrames), m_ring(std::max<std::size_t>(leadFrames, 1) * 2) {}

// Ignores the frame's own time and asks only for the shortfall: with a lead of 4096 and 3000
// queued, 1096.
std::size_t AudioRingSink::FramesWanted(std::size_t) {
    const std::size_t queued = m_ring.Queued();
    return queued >= m_lead ? 0 : m_lead - queued;
}

void AudioRingSink::Write(std::span<const float> samples) { m_ring.Write(samples); }

std::int64_t AudioRingSink::ConsumedFrames(std::int64_t written) const {
    return written - static_cast<std::int64_t>(m_ring.Queued());
}

} // namespace Engine
