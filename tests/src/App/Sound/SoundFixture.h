#pragma once
// The world of the sound tests: the bundle tests' world (a runtime on a manual
// clock, a fresh persistent folder and preference store, the build's settings
// with a loopback content server) with a mixer recording what it plays, the
// three volumes at 1, and sounds of known constant levels written into the
// runtime's resources folder, so that what was heard can be read back sample
// by sample as the sum of the levels that played.

#include "tests/src/Data/AssetBundle/BundleFixture.h"

#include "src/App/Sound/SoundManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/RecordingAudioSink.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace SoundTests {

// A mono 16-bit WAV at 48 kHz holding `frames` samples of `level` (a multiple
// of 1/32768, so that it decodes exactly).
std::vector<std::uint8_t> LevelWav(float level, std::size_t frames);
// The bytes of a file of the committed test content (tests/fixtures/...).
std::vector<std::uint8_t> FixtureBytes(const std::string& relativePath);

class SoundFixture : public BundleTests::BundleFixture {
protected:
    // One frame at 60 Hz mixes this many frames.
    static constexpr std::size_t kFrameSamples = 800;
    static constexpr double kFrame = 1.0 / 60.0;

    // Music levels; the music clips last one second and loop.
    static constexpr float kTitleLevel = 0.25f;   // BGM_main
    static constexpr float kHomeLevel = 0.125f;   // BGM_home_1
    static constexpr float kGachaLevel = 0.0625f; // BGM_battle_12
    // Effects last a quarter second (12,000 frames).
    static constexpr std::size_t kSeFrames = 12000;
    static constexpr float kTapLevel = 1.0f / 64.0f;       // SE_2
    static constexpr float kAwakenedLevel = 1.0f / 128.0f; // SE_12, also Gacha2
    static constexpr float kOtherSeLevel = 1.0f / 256.0f;  // every other effect

    SoundFixture();
    ~SoundFixture() override;

    // Writes a sound of that level into the resources folder, at `path` + ".wav".
    void WriteSound(const std::string& path, float level, std::size_t frames);

    // The manager as its object template places it (2 music and 8 effect sources).
    Engine::Handle<Sound::SoundManager> PlaceManager();
    // A manager with these pool sizes and the template's fade.
    Engine::Handle<Sound::SoundManager> MakeManager(int bgmSources, int seSources);

    // `count` frames of 1/60 s.
    void Frames(int count, double seconds = kFrame);
    // The left sample of the last frame mixed.
    float LastLevel() const;
    // Whether every sample of the last `frames` frames mixed has this level.
    bool LastFramesAt(float level, std::size_t frames = kFrameSamples) const;

    Engine::RecordingAudioSink recording;
    std::unique_ptr<Engine::AudioMixer> mixer;
};

} // namespace SoundTests
