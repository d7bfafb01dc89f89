#include "src/App/Sound/AudioSourcePool.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <utility>

namespace Sound {

namespace {

// Whether the source's clip is named so. Names are resource paths that mostly
// differ in their last characters, so those are looked at before the rest.
bool HasClipNamed(const Engine::AudioSource& source, std::string_view clipName) {
    const auto& clip = source.clip();
    if (!clip) return false;
    const std::string& name = clip->name();
    return name.size() == clipName.size() && (name.empty() || name.back() == clipName.back()) && name == clipName;
}

} // namespace

AudioSourcePool::AudioSourcePool(Engine::Handle<Engine::GameObject> host, int maxPoolCount)
    : Host(std::move(host)), m_maxPoolCount(maxPoolCount) {
    // The voices' pool is unbounded; the others stay small.
    if (m_maxPoolCount > 0 && m_maxPoolCount <= 64) pool.reserve(static_cast<std::size_t>(m_maxPoolCount));
}

Engine::Handle<Engine::AudioSource> AudioSourcePool::GetFreeSource() {
    bool lost = false;
    for (const auto& handle : pool) {
        const Engine::AudioSource* source = handle.Get();
        if (!source) {
            lost = true; // destroyed by someone else: no longer the pool's
        } else if (!source->isPlaying()) {
            return handle;
        }
    }
    if (lost) std::erase_if(pool, [](const Engine::Handle<Engine::AudioSource>& handle) { return !handle; });
    if (static_cast<long long>(pool.size()) >= m_maxPoolCount || !Host) return {};
    auto source = Host->AddComponent<Engine::AudioSource>();
    source->SetVolume(m_volume);
    pool.push_back(source);
    return source;
}

Engine::Handle<Engine::AudioSource> AudioSourcePool::Get(std::string_view clipName) const {
    for (const auto& handle : pool) {
        const Engine::AudioSource* source = handle.Get();
        if (source && HasClipNamed(*source, clipName)) return handle;
    }
    return {};
}

bool AudioSourcePool::IsPlaying(std::string_view clipName) const {
    for (const auto& handle : pool) {
        const Engine::AudioSource* source = handle.Get();
        if (source && HasClipNamed(*source, clipName) && source->isPlaying()) return true;
    }
    return false;
}

void AudioSourcePool::Stop(std::string_view clipName) {
    for (const auto& handle : pool) {
        Engine::AudioSource* source = handle.Get();
        if (source && HasClipNamed(*source, clipName)) source->Stop();
    }
}

void AudioSourcePool::StopAll() {
    for (const auto& handle : pool) {
        if (Engine::AudioSource* source = handle.Get()) source->Stop();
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
