// The committed sounds: every music and effect file the players name is among
// the built-in resources, and the voice bundle folders hold the title calls.

#include "src/App/Sound/SoundBgm.h"
#include "src/App/Sound/SoundManager.h"
#include "src/App/Sound/SoundSe.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/storage/DataPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

class SoundResourcesTest : public ::testing::Test {
protected:
    SoundResourcesTest() {
        // No bundles there: the lookup after the built-in resources finds nothing.
        m_persistent = std::filesystem::temp_directory_path() / ("quarn-sound-resources-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_persistent);
        Engine::DataPaths::SetPersistentDataPath(m_persistent.string());
    }
    ~SoundResourcesTest() override { std::filesystem::remove_all(m_persistent); }

    std::filesystem::path m_persistent;
    Engine::ManualClock clock;
    Engine::Runtime runtime{clock, Engine::RuntimeOptions{QUARN_RESOURCES_DIR}};
};

TEST_F(SoundResourcesTest, EveryMusicAndEffectFileIsBuiltInAndShort) {
    std::vector<std::string> paths;
    for (int bgm = 0; bgm <= 16; ++bgm) {
        if (const auto file = Sound::SoundBgm::FileName(static_cast<Sound::BGM>(bgm))) {
            paths.push_back(std::string(Sound::SoundBgm::BgmFolder) + std::string(*file));
        }
    }
    EXPECT_EQ(paths.size(), 6u);
    for (int se = 0; se < Sound::kSeCount; ++se) paths.emplace_back(Sound::SoundSe::Path(static_cast<Sound::SE>(se)));
    for (const auto& path : paths) {
        const auto clip = Sound::SoundManager::LoadAudioClip(path);
        ASSERT_TRUE(clip) << path;
        EXPECT_GT(clip->length(), 0.1f) << path;
        EXPECT_LT(clip->length(), 3.0f) << path;
        // Small files of our own: a few kilobytes each.
        EXPECT_LT(std::filesystem::file_size(std::string(QUARN_RESOURCES_DIR) + "/" + path + ".ogg"), 8000u) << path;
    }
}

TEST_F(SoundResourcesTest, TheTwelveTitleCallsHaveTheirBundleFolders) {
    for (const char* name : {"10001001", "10002001", "10003001", "10004001", "10007001", "10019001", "10031001",
                             "10034001", "10035048", "10036084", "10039001", "10040001"}) {
        const auto clip =
            Engine::AudioClip::LoadFromFile(std::string(QUARN_FIXTURES_DIR) + "/voices/" + name + "/" + name + ".ogg");
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        // Not built in: they come as bundles.
        EXPECT_FALSE(Engine::AudioClip::LoadResource(std::string("Sounds/Voices/") + name)) << name;
    }
}

TEST_F(SoundResourcesTest, ABuiltInResourceOfAnotherKindIsACastError) {
    // A template or a text at a sound's path.
    Engine::Templates::Register("Sounds/SE/NotASound", [](const Engine::Handle<Engine::GameObject>&) {});
    EXPECT_THROW(Sound::SoundManager::LoadAudioClip("Sounds/SE/NotASound"), Engine::InvalidCastException);
    EXPECT_THROW(Sound::SoundManager::LoadAudioClip("Text/GameStrings"), Engine::InvalidCastException);
    // Nothing at all is no error.
    EXPECT_FALSE(Sound::SoundManager::LoadAudioClip("Sounds/SE/SE_99"));
}

} // namespace
