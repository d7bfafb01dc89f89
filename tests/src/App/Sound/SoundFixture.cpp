/*
 * Writes constant-level WAV files into the runtime's resources folder, then steps the runtime and
 * reads back what the mixer recorded. The constructor sets the mixer, volumes and sounds up; a
 * test then takes a manager from PlaceManager or MakeManager, plays something, advances with
 * Frames and compares with LastLevel or LastFramesAt. Sounds must be on disk before they are
 * played. Levels are powers of two, so their sums are exact floats and can be compared with ==.
 */
#include "tests/src/App/Sound/SoundFixture.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Sound/SoundSe.h"

#include "engine/core/Templates.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace SoundTests {

namespace {

// Low byte first, as WAV requires; Put32 builds on it, so 0x12345678 comes out as 78 56 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

std::vector<std::uint8_t> LevelWav(float level, std::size_t frames) {
    // The level must stay below 1: 0.25 gives 8192, but 1.0 would give 32768, one more than a
    // 16-bit sample can hold.
    const auto sample = static_cast<std::int16_t>(std::lround(level * 32768.0f));
    const auto dataBytes = static_cast<std::uint32_t>(frames * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    for (const char c : std::string("RIFF")) out.push_back(static_cast<std::uint8_t>(c));
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 plus the samples, so 12,000
    // frames give 24,036.
    Put32(out, 36 + dataBytes);
    for (const char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
    Put32(out, 16);
    Put16(out, 1);         // PCM
    Put16(out, 1);         // mono
    Put32(out, 48000);     // rate
    Put32(out, 48000 * 2); // bytes per second
    Put16(out, 2);         // block
    Put16(out, 16);        // bits
    for (const char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
    Put32(out, dataBytes);
    for (std::size_t i = 0; i < frames; ++i) Put16(out, static_cast<std::uint16_t>(sample));
    return out;
}

// A file that cannot be opened gives an empty vector and no error, so callers have to check for
// that.
std::vector<std::uint8_t> FixtureBytes(const std::string& relativePath) {
    std::ifstream file(std::string(QUARN_FIXTURES_DIR) + "/" + relativePath, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

SoundFixture::SoundFixture() {
    mixer = std::make_unique<Engine::AudioMixer>(recording);
    auto& data = GlobalData::Get().localUserData;
    data.sound_bgm_val = 1.0f;
    data.sound_se_val = 1.0f;
    data.sound_voice_val = 1.0f;

    WriteSound("Sounds/BGM/BGM_main", kTitleLevel, 48000);
    WriteSound("Sounds/BGM/BGM_home_1", kHomeLevel, 48000);
    WriteSound("Sounds/BGM/BGM_battle_12", kGachaLevel, 48000);
    // BattleAwakened and Gacha2 share the path SE_12, so that file is written twice. Both need the
    // same level, or the later write would decide it.
    for (int se = 0; se < Sound::kSeCount; ++se) {
        const auto path = std::string(Sound::SoundSe::Path(static_cast<Sound::SE>(se)));
        const auto effect = static_cast<Sound::SE>(se);
        const float level = effect == Sound::SE::Tap                                             ? kTapLevel
                            : effect == Sound::SE::BattleAwakened || effect == Sound::SE::Gacha2 ? kAwakenedLevel
                                                                                                 : kOtherSeLevel;
        WriteSound(path, level, kSeFrames);
    }
}

SoundFixture::~SoundFixture() {
    // The sources and players go with the runtime's objects, before the mixer.
    runtime.reset();
    mixer.reset();
}

void SoundFixture::WriteSound(const std::string& path, float level, std::size_t frames) {
    const auto file = Resources() / (path + ".wav");
    std::filesystem::create_directories(file.parent_path());
    const auto bytes = LevelWav(level, frames);
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // method returns.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Engine::Handle<Sound::SoundManager> SoundFixture::PlaceManager() {
    Sound::SoundManager::RegisterTemplate();
    const auto object = Engine::Instantiate(Engine::Templates::Find(Sound::SoundManager::TemplatePath));
    return object->GetComponent<Sound::SoundManager>();
}

Engine::Handle<Sound::SoundManager> SoundFixture::MakeManager(int bgmSources, int seSources) {
    // The sizes are part of the path, as in "Tests/SoundManager/2-8", so different sizes never
    // share a template and a repeated call reuses its own.
    const std::string path = "Tests/SoundManager/" + std::to_string(bgmSources) + "-" + std::to_string(seSources);
    if (!Engine::Templates::IsRegistered(path)) {
        Engine::Templates::Register(path, [=](const Engine::Handle<Engine::GameObject>& root) {
            const auto manager = root->AddComponent<Sound::SoundManager>();
            manager->bgmConfig = {bgmSources, 0.3f, 0.1f};
            manager->seConfig = {seSources};
        });
    }
    return Engine::Instantiate(Engine::Templates::Find(path))->GetComponent<Sound::SoundManager>();
}

void SoundFixture::Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) Frame(seconds);
}

float SoundFixture::LastLevel() const {
    // The zero check keeps the unsigned index from wrapping on an empty recording.
    return recording.frames() == 0 ? 0.0f : recording.Left(recording.frames() - 1);
}

bool SoundFixture::LastFramesAt(float level, std::size_t frames) const {
    // A recording that is too short counts as a mismatch, which also keeps the subtraction below
    // from wrapping.
    if (recording.frames() < frames) return false;
    for (std::size_t i = recording.frames() - frames; i < recording.frames(); ++i) {
        if (recording.Left(i) != level) return false;
    }
    return true;
}

} // namespace SoundTests
