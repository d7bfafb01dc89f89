/*
 * Checks how sound bytes become clips, by four routes: decoding a buffer, creating from raw
 * samples, and loading from the resource folder or a file, or from a bundle. The tests build WAV
 * and Ogg bytes in memory, feed them in, and compare channels, rate, frame count and sample values
 * with what went in. On bad input the result is null, and captured log entries show whether the
 * failure was reported or passed silently. A log capture sees only what is logged while it lives,
 * so where each one is declared decides what its counts mean.
 */
#include "AudioTestSupport.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/base/Exceptions.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

using namespace Engine;
using namespace AudioTest;

namespace {

namespace fs = std::filesystem;

TEST(AudioClipDecode, ReadsWavOfIntegerAndFloatSamples) {
    // Integer samples are divided by 32768, so 16384 gives 0.5 and -32768 gives exactly -1, while
    // the highest value, 32767, stays just below 1. Six values over two channels make samples() 3:
    // it counts frames, not single values.
    const auto pcm = AudioClip::Decode(MakeWav16(2, 44100, {0, 16384, -32768, 32767, 100, -100}), "pcm");
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->name(), "pcm");
    EXPECT_EQ(pcm->channels(), 2);
    EXPECT_EQ(pcm->frequency(), 44100);
    EXPECT_EQ(pcm->samples(), 3u);
    EXPECT_THAT(std::vector<float>(pcm->data().begin(), pcm->data().end()),
                ::testing::ElementsAre(0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f, 100.0f / 32768.0f, -100.0f / 32768.0f));

    // The flag changes the header the helper writes, and both forms must decode to the same
    // samples.
    for (const bool extensible : {false, true}) {
        const auto floats = AudioClip::Decode(MakeWavFloat(1, 22050, {0.25f, -1.5f, 0.0f}, extensible), "floats");
        ASSERT_TRUE(floats) << extensible;
        EXPECT_EQ(floats->channels(), 1);
        EXPECT_EQ(floats->frequency(), 22050);
        EXPECT_THAT(std::vector<float>(floats->data().begin(), floats->data().end()),
                    ::testing::ElementsAre(0.25f, -1.5f, 0.0f)); // kept as stored: the mix clips, the clip does not
        EXPECT_FLOAT_EQ(floats->length(), 3.0f / 22050.0f);
    }
}

TEST(AudioClipDecode, ReadsOggVorbis) {
    // 22050 frames at 44100 Hz last half a second, which is where the expected length comes from.
    const auto tone = Sine(2, 44100, 22050, 440.0, 0.5f);
    const auto clip = AudioClip::Decode(EncodeOgg(2, 44100, tone), "tone");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->samples(), 22050u); // exactly what was encoded
    EXPECT_NEAR(clip->length(), 0.5f, 1e-6f);
    // Vorbis does not give back the exact samples, so the test takes the mean absolute difference
    // over both channels instead of comparing value by value.
    double error = 0.0;
    for (std::size_t i = 0; i < tone.size(); ++i) {
        error += std::abs(static_cast<double>(clip->data()[i]) - tone[i]);
    }
    EXPECT_LT(error / static_cast<double>(tone.size()), 0.01); // lossy, but the same tone

    // Vorbis blocks have power-of-two sizes, so 1000 frames do not fill them evenly. The decoder
    // must drop the padding at the end to report exactly 1000.
    const auto mono = AudioClip::Decode(EncodeOgg(1, 48000, Sine(1, 48000, 1000, 1000.0)), "mono");
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->samples(), 1000u);
}

// A damaged or foreign file is refused with one error naming it, and gives no
// clip: nothing can play it.
TEST(AudioClipDecode, RefusesTruncatedCorruptAndForeignFiles) {
    const Bytes wav = MakeWav16(1, 48000, std::vector<std::int16_t>(100, 1000));
    const Bytes ogg = EncodeOgg(1, 48000, Sine(1, 48000, 48000, 440.0));
    ASSERT_GT(ogg.size(), 2000u);
    // The offset of the last page, to cut the file exactly between pages.
    std::size_t lastPage = 0;
    // Each match overwrites the one before, so the last page wins. The search begins at 1 to leave
    // out the page at offset 0. A result above zero therefore proves that the file has at least
    // two pages and that the cut below leaves something to decode.
    for (std::size_t at = 1; at + 4 <= ogg.size(); ++at) {
        if (std::equal(ogg.begin() + static_cast<std::ptrdiff_t>(at), ogg.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                       "OggS")) {
            lastPage = at;
        }
    }
    ASSERT_GT(lastPage, 0u);
    auto cut = [](const Bytes& bytes, std::size_t size) {
        return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    };
    // Takes its bytes by value, so the shared ogg stays intact for the other cases.
    auto flip = [](Bytes bytes, std::size_t at) {
        // XOR with a nonzero value changes the byte whatever it was, so the checksum that each Ogg
        // page carries no longer matches.
        bytes[at] ^= 0x5A;
        return bytes;
    };
    Bytes wav24 = wav;
    wav24[34] = 24; // bits per sample
    Bytes wavOddSize = wav;
    // A mono 16-bit frame takes two bytes, so an odd size such as 199 ends in the middle of one.
    wavOddSize[52] = 199; // the data chunk's size: not whole frames
    const Bytes threeChannels = MakeWavFloat(3, 48000, std::vector<float>(9, 0.1f));
    const Bytes nan = MakeWavFloat(1, 48000, {0.0f, std::nanf(""), 0.0f});
    const Bytes slowRate = MakeWav16(1, 500, {1, 2, 3});

    // what labels a failed check, and reason is a fragment the logged error must contain, so a
    // file refused for the wrong cause fails the test too.
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "neither a WAV nor an Ogg"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "neither a WAV nor an Ogg"},
        {"wav cut in its data", cut(wav, wav.size() - 11), "cut short"},
        {"wav cut in its header", cut(wav, 30), "cut short"},
        {"wav of 24-bit samples", wav24, "24-bit"},
        {"wav data of part of a frame", wavOddSize, "inside a frame"},
        {"wav of three channels", threeChannels, "3 channels"},
        {"wav with a NaN", nan, "not a finite number"},
        {"wav at 500 Hz", slowRate, "500 Hz"},
        {"ogg cut in half", cut(ogg, ogg.size() / 2), "cut short"},
        {"ogg without its last page", cut(ogg, lastPage), "cut short"},
        {"ogg with a damaged byte", flip(ogg, ogg.size() / 2), "damaged"},
        {"ogg with a damaged header page", flip(ogg, 40), "damaged"},
        {"ogg with trailing bytes",
         [&] {
             Bytes b = ogg;
             b.insert(b.end(), {1, 2, 3});
             return b;
         }(),
         "Ogg"},
        {"ogg header only", cut(ogg, 4), "Ogg"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the entry count from including errors of earlier
        // cases.
        TestSupport::LogCapture log;
        EXPECT_EQ(AudioClip::Decode(c.bytes, "SE_2"), nullptr) << c.what;
        const auto entries = log.Entries();
        // This stops the test on a wrong count, because the checks below read entries[0].
        ASSERT_EQ(entries.size(), 1u) << c.what;
        EXPECT_EQ(entries[0].type, LogType::Error) << c.what;
        EXPECT_THAT(entries[0].message, ::testing::HasSubstr("'SE_2'")) << c.what;
        EXPECT_THAT(entries[0].message, ::testing::HasSubstr(c.reason)) << c.what;
    }
}

TEST(AudioClipDecode, NameIsSettableAndCreateChecksItsInput) {
    auto clip = Clip(1, 48000, {0.1f, 0.2f});
    clip->SetName("Sounds/SE/SE_2");
    EXPECT_EQ(clip->name(), "Sounds/SE/SE_2");
    // Three samples fill one frame of three channels, so only the channel count is at fault here.
    // In the next call the count is fine, but one sample is half a stereo frame.
    EXPECT_THROW(AudioClip::Create("x", 3, 48000, {0.0f, 0.0f, 0.0f}), ArgumentException);
    EXPECT_THROW(AudioClip::Create("x", 2, 48000, {0.0f}), ArgumentException);
    EXPECT_THROW(AudioClip::Create("x", 1, 999, {0.0f}), ArgumentException);
    EXPECT_THROW(AudioClip::Create("x", 1, 48000, {INFINITY}), ArgumentException);
}

// A folder for one test, removed with all its contents when the object goes out of scope. Declare
// it before whatever reads from it, so that it is destroyed last.
class TempFolder {
public:
    TempFolder() {
        std::random_device seed;
        // The random numbers keep test processes running at the same time out of each other's
        // folders.
        m_path = fs::temp_directory_path() / ("quarn-audio-" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(m_path);
    }
    ~TempFolder() {
        // With an error code, remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    void Write(const std::string& relative, const Bytes& bytes) const {
        // Creates the folders in between, so a test can write "Sounds/SE/SE_2.ogg" directly. For a
        // bare file name the parent is the root, which already exists, and nothing happens.
        fs::create_directories((m_path / relative).parent_path());
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before a test loads it.
        std::ofstream(m_path / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

TEST(AudioClipLoad, FindsBuiltInSoundsAsOggThenWav) {
    TempFolder folder;
    folder.Write("Sounds/SE/SE_2.ogg", EncodeOgg(1, 48000, Sine(1, 48000, 480, 440.0)));
    folder.Write("Sounds/SE/SE_3.wav", MakeWav16(1, 24000, {1, 2, 3, 4}));
    folder.Write("Sounds/SE/SE_4.wav", MakeWav16(1, 24000, {1, 2, 3, 4}));
    folder.Write("Sounds/SE/SE_4.ogg", {'O', 'g', 'g', 'S', 0}); // found first, and damaged
    ManualClock clock;
    // The resource names below are looked up under this folder.
    Runtime runtime(clock, RuntimeOptions{folder.Path().string()});
    TestSupport::LogCapture log;

    // Resource names carry no extension, and the clip is named after the last part of the path.
    const auto ogg = AudioClip::LoadResource("Sounds/SE/SE_2");
    ASSERT_TRUE(ogg);
    EXPECT_EQ(ogg->name(), "SE_2");
    EXPECT_EQ(ogg->samples(), 480u);
    const auto wav = AudioClip::LoadResource("Sounds/SE/SE_3");
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->frequency(), 24000);
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_EQ(AudioClip::LoadResource("Sounds/SE/SE_9"), nullptr); // missing: no entry, callers look elsewhere
    EXPECT_EQ(AudioClip::LoadResource("../outside"), nullptr);
    EXPECT_TRUE(log.Entries().empty());

    // The intact WAV beside it is not used as a fallback: the Ogg is found first, and its failure
    // is final. The count of one also confirms that the lookups above logged nothing.
    EXPECT_EQ(AudioClip::LoadResource("Sounds/SE/SE_4"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1u);

    folder.Write("jingle.wav", MakeWav16(2, 48000, {5, 6}));
    const auto file = AudioClip::LoadFromFile((folder.Path() / "jingle.wav").string());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->name(), "jingle");
    // A missing file is an error here, unlike a missing resource: the count rises from one to two.
    EXPECT_EQ(AudioClip::LoadFromFile((folder.Path() / "none.wav").string()), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST(AudioClipLoad, DecodesABundlesSoundBytes) {
    AssetBundleWriter writer("sounds/voices/10001001");
    writer.AddSound("10001001", EncodeOgg(2, 44100, Sine(2, 44100, 4410, 660.0)));
    Bytes broken = EncodeOgg(1, 48000, Sine(1, 48000, 4800, 440.0));
    // The bundle still loads with half a sound inside. The damage shows only when that entry is
    // asked for.
    broken.resize(broken.size() / 2);
    writer.AddSound("broken", broken);
    writer.AddText("notes", {'a'});
    const auto bundle = AssetBundle::LoadFromMemory(writer.Serialize());
    ASSERT_TRUE(bundle);
    TestSupport::LogCapture log;

    const auto voice = AudioClip::LoadFromBundle(*bundle, "10001001");
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->name(), "10001001");
    EXPECT_EQ(voice->samples(), 4410u);
    EXPECT_EQ(AudioClip::LoadFromBundle(*bundle, "notes"), nullptr); // a text, not a sound
    EXPECT_EQ(AudioClip::LoadFromBundle(*bundle, "missing"), nullptr);
    // Checked before the broken sound is loaded, since that one does log.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(AudioClip::LoadFromBundle(*bundle, "broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "'broken'"));
}

} // namespace
