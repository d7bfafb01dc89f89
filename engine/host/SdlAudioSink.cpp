/*
 * Plays sound through SDL by letting its audio thread pull float frames from the sink's ring. Open
 * starts SDL's audio, opens the default device and unpauses it; the destructor undoes this. A
 * file-wide flag allows one open device at a time.
 */
#include "engine/host/SdlAudioSink.h"

#include "engine/audio/AudioMixer.h"

#include <SDL.h>

namespace Engine {

namespace {

bool s_deviceOpen = false;

} // namespace

SdlAudioSink::SdlAudioSink(std::size_t leadFrames) : m_ring(leadFrames) {}

SdlAudioSink::OpenResult SdlAudioSink::Open(std::size_t leadFrames) {
    if (s_deviceOpen) {
        return {nullptr, "an audio device is already open"};
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return {nullptr, std::string("could not start SDL's audio: ") + SDL_GetError()};
    }
    std::unique_ptr<SdlAudioSink> sink(new SdlAudioSink(leadFrames));
    SDL_AudioSpec wanted{};
    wanted.freq = AudioMixer::kFrequency;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioMixer::kChannels;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioSink::Callback;
    // SDL keeps this raw pointer. Moving the unique_ptr out later is fine, as the sink itself
    // stays at its address.
    wanted.userdata = sink.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts from the mixer's format to the device's.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        std::string error = std::string("could not open the audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return {nullptr, std::move(error)};
    }
    sink->m_device = device;
    s_deviceOpen = true;
    // Devices open paused, so no callback runs until the fields above are set.
    SDL_PauseAudioDevice(device, 0);
    return {std::move(sink), {}};
}

SdlAudioSink::~SdlAudioSink() {
    if (m_device != 0) {
        // Closing comes first: it ends the callbacks before m_ring is destroyed.
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s_deviceOpen = false;
    }
}

void SdlAudioSink::Callback(void* sink, std::uint8_t* stream, int bytes) {
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * AudioMixer::kChannels);
    static_cast<SdlAudioSink*>(sink)->m_ring.Pull(reinterpret_cast<float*>(stream), frames);
}

} // namespace Engine
