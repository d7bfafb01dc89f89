#pragma once
// Keeps everything the mixer wrote, in order, in memory: for checking what was
// played sample by sample (tests, captures). Main thread only.

#include "engine/audio/AudioSink.h"

#include <cstddef>
#include <vector>

namespace Engine {

class RecordingAudioSink final : public IAudioSink {
public:
    void Write(std::span<const float> samples) override;

    // Interleaved stereo samples, two per frame.
    const std::vector<float>& samples() const noexcept { return m_samples; }
    std::size_t frames() const noexcept { return m_samples.size() / 2; }
    float Left(std::size_t frame) const { return m_samples.at(frame * 2); }
    float Right(std::size_t frame) const { return m_samples.at(frame * 2 + 1); }
    // Forgets what was recorded; the next frame written is frame 0.
    void Clear() noexcept { m_samples.clear(); }

private:
    std::vector<float> m_samples;
};

} // namespace Engine
