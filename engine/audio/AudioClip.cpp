/*
 * Makes audio clips from samples in memory or from encoded WAV and Ogg bytes. The three loaders
 * differ only in where the bytes and the name come from, and all end in Decode, which picks a
 * decoder by content, checks its result and builds the clip. Both Create and Decode validate
 * before they call the constructor, but they report differently: Create throws ArgumentException,
 * while Decode logs the reason and returns null.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/AssetBundle.h"
#include "engine/audio/detail/Decoders.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/core/Resources.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Engine {

namespace {

// Checks what every decoder hands over against the clip's limits; the
// decoders check their own formats.
bool CheckDecoded(const Detail::DecodedSound& sound, std::string& error) {
    // This must come first, since the length check below divides by the channel count.
    if (sound.channels < 1 || sound.channels > 2) {
        error = "it has " + std::to_string(sound.channels) + " channels (one or two are played)";
        return false;
    }
    if (sound.frequency < Detail::kMinFrequency || sound.frequency > Detail::kMaxFrequency) {
        error = "its sample rate " + std::to_string(sound.frequency) + " Hz is outside 1000 to 384000 Hz";
        return false;
    }
    if (sound.samples.empty()) {
        error = "it holds no samples";
        return false;
    }
    // The limit counts frames, one sample for each channel: 88200 stereo samples are 44100 frames.
    if (sound.samples.size() / static_cast<std::size_t>(sound.channels) > AudioClip::kMaxFrames) {
        error = "it is longer than " + std::to_string(AudioClip::kMaxFrames) + " frames";
        return false;
    }
    // One NaN or infinity anywhere refuses the whole sound.
    for (const float sample : sound.samples) {
        if (!std::isfinite(sample)) {
            error = "it holds a sample that is not a finite number";
            return false;
        }
    }
    return true;
}

} // namespace

// Checks nothing itself: `channels` must already be known not to be zero, as it divides here. The
// frame count has to be taken before `samples` is moved into m_data, because a moved-from vector
// no longer tells its size.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : m_name(std::move(name)), m_nameHash(NameHash(m_name)), m_channels(channels), m_frequency(frequency),
      m_frames(samples.size() / static_cast<std::size_t>(channels)), m_data(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
    if (channels < 1 || channels > 2) {
        throw ArgumentException("AudioClip.Create: channels must be 1 or 2, not " + std::to_string(channels) + ".");
    }
    if (frequency < Detail::kMinFrequency || frequency > Detail::kMaxFrequency) {
        throw ArgumentException("AudioClip.Create: frequency " + std::to_string(frequency) +
                                " is outside 1000 to 384000 Hz.");
    }
    // Five samples in stereo leave a remainder of 1 and are refused. No samples at all pass as a
    // clip of zero frames, which Decode would not accept.
    if (samples.size() % static_cast<std::size_t>(channels) != 0 ||
        samples.size() / static_cast<std::size_t>(channels) > kMaxFrames) {
        throw ArgumentException("AudioClip.Create: " + std::to_string(samples.size()) +
                                " samples are not whole frames within the longest clip.");
    }
    for (const float sample : samples) {
        if (!std::isfinite(sample)) {
            throw ArgumentException("AudioClip.Create: a sample is not a finite number.");
        }
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const std::uint8_t> bytes, std::string name) {
    Detail::DecodedSound sound;
    std::string error;
    bool decoded = false;
    // The bytes decide, not a file extension. WAV is tried first, and data that neither test
    // recognises leaves `decoded` false with the reason set.
    if (Detail::LooksLikeWav(bytes)) {
        decoded = Detail::DecodeWav(bytes, sound, error);
    } else if (Detail::LooksLikeOgg(bytes)) {
        decoded = Detail::DecodeOgg(bytes, sound, error);
    } else {
        error = "it is neither a WAV nor an Ogg file";
    }
    // Runs only after a successful decode, so a decoder's own error message is not replaced.
    if (decoded) {
        decoded = CheckDecoded(sound, error);
    }
    if (!decoded) {
        Log::Error("AudioClip: the sound '" + name + "' is refused: " + error + ".");
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), sound.channels, sound.frequency, std::move(sound.samples)));
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path) {
    const std::filesystem::path file(path);
    std::error_code error;
    std::ifstream stream;
    if (std::filesystem::is_regular_file(file, error)) {
        stream.open(file, std::ios::binary);
    }
    if (!stream) {
        Log::Error("AudioClip: cannot read the sound file '" + path + "'.");
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad()) {
        Log::Error("AudioClip: cannot read the sound file '" + path + "'.");
        return nullptr;
    }
    // The clip is named after the file without folder or extension: "sounds/door.wav" becomes
    // "door".
    return Decode(bytes, file.stem().string());
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(std::string_view path) {
    // The extensions serve the lookup alone; Decode is not told which of them was found.
    static constexpr std::array<std::string_view, 2> kExtensions = {".ogg", ".wav"};
    const auto file = Resources::LoadBytes(path, kExtensions);
    // A null result is passed on without a message from here.
    if (!file) {
        return nullptr;
    }
    return Decode(file->bytes(), file->name());
}

std::shared_ptr<AudioClip> AudioClip::LoadFromBundle(AssetBundle& bundle, std::string_view name) {
    const auto sound = bundle.LoadSound(name);
    if (!sound) {
        return nullptr;
    }
    // The clip takes the name the bundle's sound carries, not the `name` that was asked for.
    return Decode(sound->bytes(), sound->name());
}

} // namespace Engine
