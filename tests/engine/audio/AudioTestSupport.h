#pragma once
// Sound files made in memory, and a runtime whose mixer records what it plays.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/RecordingAudioSink.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace AudioTest {

using Bytes = std::vector<std::uint8_t>;

// A WAV file of 16-bit samples (interleaved).
Bytes MakeWav16(int channels, int rate, const std::vector<std::int16_t>& samples);
// A WAV file of 32-bit float samples; `extensible` writes the extensible
// format chunk.
Bytes MakeWavFloat(int channels, int rate, const std::vector<float>& samples, bool extensible = false);
// An Ogg Vorbis file of the samples, encoded with libvorbisenc (quality 0.6).
Bytes EncodeOgg(int channels, int rate, const std::vector<float>& samples);

// `frames` frames of a sine of `hertz` at `rate`, amplitude `amplitude`, on
// every channel.
std::vector<float> Sine(int channels, int rate, std::size_t frames, double hertz, float amplitude = 0.5f);
// A clip of the samples, as given.
std::shared_ptr<Engine::AudioClip> Clip(int channels, int rate, std::vector<float> samples, std::string name = "clip");

// The frames of a 48 kHz runtime: a manual clock, the mixer and what it played.
class MixerTest : public ::testing::Test {
public:
    MixerTest();
    ~MixerTest() override;

    // One frame of `seconds` on the manual clock (the mixer mixes it).
    void Step(double seconds = 1.0 / 60.0);
    void Steps(int frames, double seconds = 1.0 / 60.0);
    // The first recorded frame whose left sample is not 0, or -1.
    std::int64_t FirstSound() const;

    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    Engine::RecordingAudioSink recording;
    std::unique_ptr<Engine::AudioMixer> mixer;
};

} // namespace AudioTest
