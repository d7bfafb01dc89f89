#include "src/App/Sound/AudioSourcePool.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace Sound {

AudioSourcePool::AudioSourcePool(Engine::Handle<Engine::GameObject> host, int maxPoolCount)
    : Host(std::move(host)), m_maxPoolCount(maxPoolCount) {
    // The voices' pool is unbounded; the others stay small.
    if (m_maxPoolCount > 0 && m_maxPoolCount <= 64) {
        pool.reserve(static_cast<std::size_t>(m_maxPoolCount));
        m_entries.reserve(static_cast<std::size_t>(m_maxPoolCount));
    }
}

void AudioSourcePool::ReadEntries() const {
    const std::uint64_t now = Engine::AudioSource::ClipGeneration();
    for (std::size_t i = 0; i < pool.size(); ++i) {
        Entry& entry = m_entries[i];
        entry.source = pool[i].Get(); // null once destroyed by someone else: no longer the pool's
        entry.clip = entry.source != nullptr ? entry.source->clip().get() : nullptr;
        entry.hash = entry.clip != nullptr ? entry.clip->nameHash() : 0;
    }
    m_seen = now;
}

bool AudioSourcePool::IsNamed(const Entry& entry, const ClipName& clipName) noexcept {
    return entry.clip != nullptr && entry.hash == clipName.hash && entry.clip->name() == clipName.text;
}

Engine::Handle<Engine::AudioSource> AudioSourcePool::GetFreeSource() {
    Refresh();
    bool lost = false;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Engine::AudioSource* source = m_entries[i].source;
        if (source == nullptr) {
            lost = true;
        } else if (!source->isPlaying()) {
            return pool[i];
        }
    }
    if (lost) DropLost();
    return Grow();
}

AudioSourcePool::Scan AudioSourcePool::GetFreeSource(const ClipName& clipName) {
    Refresh();
    Scan scan;
    const std::size_t count = m_entries.size();
    if (count > 64) {
        scan.free = GetFreeSource();
        scan.source = scan.free.Get();
        scan.generation = ~m_seen; // StopNamed and SetClip look again
        return scan;
    }
    // The names from the entries (their texts only where the hashes agree),
    // whether a source plays only up to the first free one.
    std::uint64_t named = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = m_entries[i];
        named |= static_cast<std::uint64_t>(entry.clip != nullptr && entry.hash == clipName.hash) << i;
    }
    for (std::uint64_t maybe = named; maybe != 0; maybe &= maybe - 1) {
        const auto at = static_cast<std::size_t>(std::countr_zero(maybe));
        if (m_entries[at].clip->name() != clipName.text) named &= ~(std::uint64_t{1} << at);
    }
    scan.named = named;
    bool lost = false;
    for (std::size_t i = 0; i < count; ++i) {
        const Engine::AudioSource* source = m_entries[i].source;
        if (source == nullptr) {
            lost = true;
        } else if (!source->isPlaying()) {
            scan.free = pool[i];
            scan.source = m_entries[i].source;
            scan.index = i;
            scan.generation = m_seen;
            return scan;
        }
    }
    if (lost) DropLost();
    scan.free = Grow();
    scan.source = scan.free.Get();
    scan.index = pool.size() - 1;
    scan.generation = m_seen;
    return scan;
}

void AudioSourcePool::StopNamed(const Scan& scan, const ClipName& clipName) {
    if (scan.generation != Engine::AudioSource::ClipGeneration() || scan.generation != m_seen) {
        Stop(clipName);
        return;
    }
    for (std::uint64_t named = scan.named; named != 0; named &= named - 1) {
        m_entries[static_cast<std::size_t>(std::countr_zero(named))].source->Stop();
    }
}

void AudioSourcePool::SetClip(const Scan& scan, const std::shared_ptr<Engine::AudioClip>& clip) {
    if (scan.generation == m_seen && m_seen == Engine::AudioSource::ClipGeneration()) {
        // Nothing changed since the scan: the entry is the free source's, and
        // once it has the clip it is made current with the rest.
        Entry& entry = m_entries[scan.index];
        entry.source->SetClip(clip);
        entry.clip = clip.get();
        entry.hash = clip ? clip->nameHash() : 0;
        m_seen = Engine::AudioSource::ClipGeneration();
    } else if (Engine::AudioSource* source = scan.free.Get()) {
        source->SetClip(clip);
    }
}

void AudioSourcePool::DropLost() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        if (m_entries[i].source == nullptr) continue;
        pool[kept] = pool[i];
        m_entries[kept] = m_entries[i];
        ++kept;
    }
    pool.resize(kept);
    m_entries.resize(kept);
}

Engine::Handle<Engine::AudioSource> AudioSourcePool::Grow() {
    if (static_cast<long long>(pool.size()) >= m_maxPoolCount || !Host) return {};
    auto source = Host->AddComponent<Engine::AudioSource>();
    source->SetVolume(m_volume);
    pool.push_back(source);
    m_entries.push_back(Entry{source.Get(), source->clip().get(), source->clip() ? source->clip()->nameHash() : 0});
    return source;
}

Engine::Handle<Engine::AudioSource> AudioSourcePool::Get(const ClipName& clipName) const {
    Refresh();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].source != nullptr && IsNamed(m_entries[i], clipName)) return pool[i];
    }
    return {};
}

bool AudioSourcePool::IsPlaying(const ClipName& clipName) const {
    Refresh();
    for (const Entry& entry : m_entries) {
        if (entry.source != nullptr && IsNamed(entry, clipName) && entry.source->isPlaying()) return true;
    }
    return false;
}

void AudioSourcePool::Stop(const ClipName& clipName) {
    Refresh();
    for (const Entry& entry : m_entries) {
        if (entry.source != nullptr && IsNamed(entry, clipName)) entry.source->Stop();
    }
}

void AudioSourcePool::StopAll() {
    Refresh();
    for (const Entry& entry : m_entries) {
        if (entry.source != nullptr) entry.source->Stop();
    }
}

void AudioSourcePool::Clear() {
    Refresh();
    // Stopped first: a destroyed component goes at the end of the frame, and
    // what it plays must not reach that frame's mix.
    for (const Entry& entry : m_entries) {
        if (entry.source == nullptr) continue;
        entry.source->Stop();
        Engine::Object::Destroy(entry.source);
    }
    pool.clear();
    m_entries.clear();
}

void AudioSourcePool::SetVolume(float volume) {
    Refresh();
    m_volume = volume;
    for (const Entry& entry : m_entries) {
        if (entry.source != nullptr) entry.source->SetVolume(volume);
    }
}

} // namespace Sound
