#include "src/App/Sound/AudioSourcePool.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <utility>

namespace Sound {

namespace {

bool HasClipNamed(const Engine::Handle<Engine::AudioSource>& source, std::string_view clipName) {
    return source && source->clip() && source->clip()->name() == clipName;
}

} // namespace

AudioSourcePool::AudioSourcePool(Engine::Handle<Engine::GameObject> host, int maxPoolCount)
    : Host(std::move(host)), m_maxPoolCount(maxPoolCount) {
    // The voices' pool is unbounded; the others stay small.
    if (m_maxPoolCount > 0 && m_maxPoolCount <= 64) pool.reserve(static_cast<std::size_t>(m_maxPoolCount));
}

Engine::Handle<Engine::AudioSource> AudioSourcePool::GetFreeSource() {
    // A source someone else destroyed is no longer the pool's.
    std::erase_if(pool, [](const Engine::Handle<Engine::AudioSource>& source) { return !source; });
    for (const auto& source : pool) {
        if (!source->isPlaying()) return source;
    }
    if (static_cast<long long>(pool.size()) >= m_maxPoolCount || !Host) return {};
    auto source = Host->AddComponent<Engine::AudioSource>();
    source->SetVolume(m_volume);
    pool.push_back(source);
    return source;
}

Engine::Handle<Engine::AudioSource> AudioSourcePool::Get(std::string_view clipName) const {
    const auto found =
        std::find_if(pool.begin(), pool.end(), [&](const auto& source) { return HasClipNamed(source, clipName); });
    return found == pool.end() ? Engine::Handle<Engine::AudioSource>{} : *found;
}

bool AudioSourcePool::IsPlaying(std::string_view clipName) const {
    return std::any_of(pool.begin(), pool.end(),
                       [&](const auto& source) { return HasClipNamed(source, clipName) && source->isPlaying(); });
}

void AudioSourcePool::Stop(std::string_view clipName) {
    for (const auto& source : pool) {
        if (HasClipNamed(source, clipName)) source->Stop();
    }
}

void AudioSourcePool::StopAll() {
    for (const auto& source : pool) {
        if (source) source->Stop();
    }
}

void AudioSourcePool::Clear() {
    // Stopped first: a destroyed component goes at the end of the frame, and
    // what it plays must not reach that frame's mix.
    for (const auto& source : pool) {
        if (!source) continue;
        source->Stop();
        Engine::Object::Destroy(source);
    }
    pool.clear();
}

void AudioSourcePool::SetVolume(float volume) {
    m_volume = volume;
    for (const auto& source : pool) {
        if (source) source->SetVolume(volume);
    }
}

} // namespace Sound
