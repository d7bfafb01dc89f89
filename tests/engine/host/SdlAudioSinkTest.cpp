#include "engine/host/SdlAudioSink.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Puts SDL_AUDIODRIVER back as it was, and SDL too.
class SdlAudioSinkTest : public ::testing::Test {
protected:
    SdlAudioSinkTest() {
        if (const char* value = std::getenv("SDL_AUDIODRIVER")) {
            m_saved = value;
        }
    }
    ~SdlAudioSinkTest() override {
        SDL_Quit();
        if (m_saved) {
            setenv("SDL_AUDIODRIVER", m_saved->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::optional<std::string> m_saved;
};

TEST_F(SdlAudioSinkTest, AnUnknownDriverFailsWithSdlsMessageAndLeavesAudioStopped) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const auto opened = SdlAudioSink::Open();
    EXPECT_EQ(opened.sink, nullptr);
    EXPECT_NE(opened.error.find("could not"), std::string::npos) << opened.error;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U);
}

// The dummy driver's device pulls on its own thread, at its own pace: what
// the test can know is that the mixer fills the ring to the lead and that the
// device goes with the sink.
TEST_F(SdlAudioSinkTest, TheMixerFeedsTheDevicesRingAndTheDeviceClosesWithTheSink) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        ManualClock clock;
        Runtime runtime(clock);
        auto opened = SdlAudioSink::Open(2048);
        ASSERT_NE(opened.sink, nullptr) << opened.error;
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0U);
        EXPECT_NE(SdlAudioSink::Open().error.find("already open"), std::string::npos);
        AudioMixer mixer(std::move(opened.sink));
        auto source = GameObject::Create("Source")->AddComponent<AudioSource>();
        source->SetClip(AudioClip::Create("tone", 1, 48000, std::vector<float>(96000, 0.25f)));
        source->Play();
        clock.Advance(1.0 / 60.0);
        runtime.Tick();
        EXPECT_EQ(mixer.MixedFrames(), 2048);
        EXPECT_TRUE(source->isPlaying()); // two seconds long: the device cannot have reached its end
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U);
    auto again = SdlAudioSink::Open();
    EXPECT_NE(again.sink, nullptr) << again.error;
}

} // namespace
