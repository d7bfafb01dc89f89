#pragma once
// Writes the mix to a WAV file as it is made: 48 kHz, stereo, 16-bit PCM.
// This is what `quarn --audio-out FILE.wav` plays into:
//
//   Engine::AudioMixer mixer(std::make_unique<Engine::WavFileAudioSink>(path));
//
// The header's sizes are brought up to date and the file flushed after every
// write, so a run that is killed leaves a playable file of what it wrote.
// A file that cannot be created throws IOException from the constructor; a
// write that fails later (disk full) logs one error and the sink drops the
// rest. The file stops growing at the format's limit of 4 GiB (some six hours),
// with one logged error. Main thread only.

#include "engine/audio/AudioSink.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace Engine {

class WavFileAudioSink final : public IAudioSink {
public:
    explicit WavFileAudioSink(const std::string& path);
    ~WavFileAudioSink() override;
    WavFileAudioSink(const WavFileAudioSink&) = delete;
    WavFileAudioSink& operator=(const WavFileAudioSink&) = delete;

    void Write(std::span<const float> samples) override;

    const std::string& path() const noexcept { return m_path; }
    // Frames in the file so far.
    std::uint64_t frames() const noexcept { return m_dataBytes / 4; }

private:
    void Fail(const std::string& what);

    std::string m_path;
    std::ofstream m_file;
    std::uint64_t m_dataBytes = 0;
    bool m_failed = false;
    std::vector<std::uint8_t> m_buffer;
};

} // namespace Engine
