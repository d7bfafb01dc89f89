/*
 * Plays clips on audio sources added to one host object, reusing a source that has finished and
 * adding another only up to a limit. The handles, the raw source and clip pointers and the name
 * hashes sit in three parallel lists: index i means the same source in each, so the lists grow,
 * shrink and shift together. Bit masks with one bit per entry let Play pick a source without
 * asking each one; they reach 64 entries, and a larger pool goes through GetFreeSource and Start.
 * Starting a clip first stops the sources that carry its name.
 */
#include "src/App/Sound/AudioSourcePool.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace Sound {

// A maximum of zero or less reserves nothing here and makes Grow refuse every time.
AudioSourcePool::AudioSourcePool(Engine::Handle<Engine::GameObject> host, int maxPoolCount)
    : Host(std::move(host)), m_maxPoolCount(maxPoolCount) {
    // The voices' pool is unbounded; the others stay small.
    if (m_maxPoolCount > 0 && m_maxPoolCount <= 64) {
        pool.reserve(static_cast<std::size_t>(m_maxPoolCount));
        m_entries.reserve(static_cast<std::size_t>(m_maxPoolCount));
        m_hashes.reserve(static_cast<std::size_t>(m_maxPoolCount));
    }
}

void AudioSourcePool::ReadEntries() const {
    // Taken before the reading, so a clip change during the loop leaves the record older than the
    // engine's count instead of passing for current.
    const std::uint64_t now = Engine::AudioSource::ClipGeneration();
    for (std::size_t i = 0; i < pool.size(); ++i) {
        Entry& entry = m_entries[i];
        entry.source = pool[i].Get(); // null once destroyed by someone else: no longer the pool's
        entry.clip = entry.source != nullptr ? entry.source->clip().get() : nullptr;
        m_hashes[i] = entry.clip != nullptr ? entry.clip->nameHash() : 0;
    }
    CountNames();
    m_seen = now;
    ForgetStates();
}

// Counts entries per hash bucket. Different names may share a bucket, so zero proves a name absent
// while any other count only says it may be there. Entries without a clip have hash 0 and count in
// bucket 0.
void AudioSourcePool::CountNames() const noexcept {
    m_nameCounts.fill(0);
    for (const std::uint64_t hash : m_hashes) ++m_nameCounts[hash % m_nameCounts.size()];
}

// Needs current entries, and at most 64 of them, since entry i becomes bit i. With entry 0
// sounding, entry 1 destroyed and entry 2 silent, busy is 001 and lost is 010 in binary.
void AudioSourcePool::ReadStates() const {
    // Without a branch per source: which of them play changes from call to call.
    std::uint64_t busy = 0;
    std::uint64_t unheard = 0;
    std::uint64_t lost = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Engine::AudioSource* source = m_entries[i].source;
        if (source == nullptr) {
            // A lost entry leaves its busy bit at 0, which alone would look idle; FirstIdle
            // therefore masks out the lost bits too.
            lost |= std::uint64_t{1} << i;
            continue;
        }
        busy |= static_cast<std::uint64_t>(source->sounding()) << i;
        unheard |= static_cast<std::uint64_t>(source->mixedToEnd()) << i;
    }
    m_busy = busy;
    m_unheard = unheard;
    m_lost = lost;
    m_playSeen = Engine::AudioSource::PlayGeneration();
}

bool AudioSourcePool::IsNamed(std::size_t i, const ClipName& clipName) const noexcept {
    const Engine::AudioClip* clip = m_entries[i].clip;
    return clip != nullptr && m_hashes[i] == clipName.hash && clip->name() == clipName.text;
}

// Works for a pool of any size because it asks each source directly. Lost entries are dropped only
// when no source is free, so that they do not count against the maximum in Grow.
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

inline std::uint64_t AudioSourcePool::NamedEntries(const ClipName& clipName) const noexcept {
    // The hashes of every entry, then the texts only where they agree.
    const std::uint64_t* hashes = m_hashes.data();
    const std::size_t count = m_hashes.size();
    const std::uint64_t hash = clipName.hash;
    std::uint64_t named = 0;
    std::size_t i = 0;
    // Whole groups of eight first, the remainder in the loop below: with 19 entries this covers 0
    // to 15 and leaves 16 to 18.
    for (; i + 8 <= count; i += 8) {
        std::uint64_t eight = 0;
#pragma GCC unroll 8
        for (unsigned k = 0; k < 8; ++k) {
            eight |= static_cast<std::uint64_t>(hashes[i + k] == hash) << k;
        }
        named |= eight << i;
    }
    for (; i < count; ++i) {
        named |= static_cast<std::uint64_t>(hashes[i] == hash) << i;
    }
    // Equal hashes do not prove equal names, so each candidate's text is compared. Clearing the
    // lowest set bit steps through the candidates: 1010 in binary visits entry 1, then entry 3.
    for (std::uint64_t maybe = named; maybe != 0; maybe &= maybe - 1) {
        const auto at = static_cast<std::size_t>(std::countr_zero(maybe));
        const Engine::AudioClip* clip = m_entries[at].clip;
        if (clip == nullptr || clip->name() != clipName.text) named &= ~(std::uint64_t{1} << at);
    }
    return named;
}

inline std::size_t AudioSourcePool::FirstIdle() const {
    const std::size_t count = m_entries.size();
    // Shifting a 64-bit value by 64 is undefined, hence the separate case for a full mask. Three
    // entries give 111 in binary; with busy 001 and lost 010, entry 2 is the one idle.
    const std::uint64_t all = count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    for (std::uint64_t idle = all & ~m_busy & ~m_lost; idle != 0; idle &= idle - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(idle));
        if ((m_unheard >> i & 1) != 0) {
            // A source mixed to its end can still report that it is playing; it is passed over and
            // its bit stays set, so the next call asks again.
            if (m_entries[i].source->isPlaying()) continue;
            m_unheard &= ~(std::uint64_t{1} << i); // heard now: answers the same until it plays again
        }
        return i;
    }
    return count;
}

// Returns false, with nothing stopped, when every source is in use and the pool cannot grow.
bool AudioSourcePool::Play(const ClipName& clipName, const std::shared_ptr<Engine::AudioClip>& clip, bool loop) {
    if (!StatesCurrent()) {
        Refresh();
        if (m_entries.size() <= 64) ReadStates();
    }
    if (m_entries.size() > 64) {
        const auto free = GetFreeSource();
        if (!free) return false;
        Start(*free, clipName, clip, loop);
        return true;
    }
    std::size_t index = FirstIdle();
    if (index == m_entries.size()) {
        const auto free = GetFreeSource(); // grows the pool when it may
        if (!free) return false;
        index = m_entries.size() - 1;
        // The short path below needs a bit for the new entry and a current record. A 65th entry
        // has no bit, and dropping lost entries forgets the states, so such cases take the plain
        // route through Start.
        if (index >= 64 || !StatesCurrent() || m_entries[index].source != free.Get()) {
            Start(*free, clipName, clip, loop);
            return true;
        }
    }
    // The entries and states are current, and the stops, the clip and the
    // play below reach no further than these sources: once they are done, the
    // pool's record is made current with them.
    // Most names are on no entry: one look at the counts tells.
    const std::uint64_t named = m_nameCounts[clipName.hash % m_nameCounts.size()] == 0 ? 0 : NamedEntries(clipName);
    // Runs before the new clip is set, because the chosen source may itself carry the name and
    // stopping it later would silence the new sound.
    for (std::uint64_t left = named; left != 0; left &= left - 1) {
        m_entries[static_cast<std::size_t>(std::countr_zero(left))].source->Stop();
    }
    Entry& entry = m_entries[index];
    Engine::AudioSource* source = entry.source;
    source->SetLoop(loop);
    source->SetClip(clip);
    entry.clip = clip.get();
    const std::uint64_t hash = clip ? clip->nameHash() : 0;
    // The old hash must leave its bucket before m_hashes is overwritten, or the counts would drift
    // and Play could miss a name that is present.
    --m_nameCounts[m_hashes[index] % m_nameCounts.size()];
    ++m_nameCounts[hash % m_nameCounts.size()];
    m_hashes[index] = hash;
    const bool live = source->isActiveAndEnabled();
    if (loop) {
        source->Play();
    } else {
        source->PlayOneShot(clip);
    }
    if (!live) {
        // It played nothing but a warning, which may reach anything: all is
        // read again next time.
        ForgetStates();
        return true;
    }
    // Stopped sources and the free one (found heard to its end) are not mixed
    // to an end; the free one sounds unless no mixer is there.
    m_busy =
        (m_busy & ~named & ~(std::uint64_t{1} << index)) | (static_cast<std::uint64_t>(source->sounding()) << index);
    m_unheard &= ~named;
    // Read after this call's own changes, so that they do not make the record look out of date.
    m_seen = Engine::AudioSource::ClipGeneration();
    m_playSeen = Engine::AudioSource::PlayGeneration();
    return true;
}

// The stop comes first since the given source may still hold a clip of this name.
void AudioSourcePool::Start(Engine::AudioSource& source, const ClipName& clipName,
                            const std::shared_ptr<Engine::AudioClip>& clip, bool loop) {
    Stop(clipName);
    source.SetLoop(loop);
    source.SetClip(clip);
    if (loop) {
        source.Play();
    } else {
        source.PlayOneShot(clip);
    }
}

// Closes the gaps while keeping the order: with the middle of three entries lost, entry 2 moves to
// index 1. The masks go by index, so they no longer fit and are forgotten.
void AudioSourcePool::DropLost() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        if (m_entries[i].source == nullptr) continue;
        pool[kept] = pool[i];
        m_entries[kept] = m_entries[i];
        m_hashes[kept] = m_hashes[i];
        ++kept;
    }
    pool.resize(kept);
    m_entries.resize(kept);
    m_hashes.resize(kept);
    CountNames();
    ForgetStates();
}

Engine::Handle<Engine::AudioSource> AudioSourcePool::Grow() {
    // Compared as signed numbers, so a negative maximum is not turned into a huge unsigned one.
    if (static_cast<long long>(pool.size()) >= m_maxPoolCount || !Host) return {};
    auto source = Host->AddComponent<Engine::AudioSource>();
    source->SetVolume(m_volume);
    pool.push_back(source);
    m_entries.push_back(Entry{source.Get(), source->clip().get()});
    m_hashes.push_back(source->clip() ? source->clip()->nameHash() : 0);
    ++m_nameCounts[m_hashes.back() % m_nameCounts.size()];
    if (pool.size() <= 64) {
        // The new entry is the last one: in a pool of three its bit is 1 << 2, and whatever the
        // masks held there before is replaced.
        const std::uint64_t bit = std::uint64_t{1} << (pool.size() - 1);
        m_busy = (m_busy & ~bit) | (static_cast<std::uint64_t>(source->sounding()) << (pool.size() - 1));
        m_unheard = (m_unheard & ~bit) | (static_cast<std::uint64_t>(source->mixedToEnd()) << (pool.size() - 1));
        m_lost &= ~bit;
    }
    return source;
}

// Gives the lowest entry with this name, whether it is playing or not, and an empty handle when
// there is none.
Engine::Handle<Engine::AudioSource> AudioSourcePool::Get(const ClipName& clipName) const {
    Refresh();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].source != nullptr && IsNamed(i, clipName)) return pool[i];
    }
    return {};
}

bool AudioSourcePool::IsPlaying(const ClipName& clipName) const {
    Refresh();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Engine::AudioSource* source = m_entries[i].source;
        // A silent source of this name does not end the search, as a later one with the same name
        // may be playing.
        if (source != nullptr && IsNamed(i, clipName) && source->isPlaying()) return true;
    }
    return false;
}

void AudioSourcePool::Stop(const ClipName& clipName) {
    Refresh();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].source != nullptr && IsNamed(i, clipName)) m_entries[i].source->Stop();
    }
}

void AudioSourcePool::StopAll() {
    Refresh();
    // Asked before the stops, which may themselves move the play generation on.
    const bool current = StatesCurrent();
    for (const Entry& entry : m_entries) {
        if (entry.source != nullptr) entry.source->Stop();
    }
    if (current) {
        // Stopped sources are silent and heard to their end.
        m_busy = 0;
        m_unheard = 0;
        m_playSeen = Engine::AudioSource::PlayGeneration();
    }
}

// The host, the maximum and the volume remain, so the pool can grow again afterwards.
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
    m_hashes.clear();
    m_nameCounts.fill(0);
    ForgetStates();
}

void AudioSourcePool::SetVolume(float volume) {
    Refresh();
    // Kept for sources added later, which Grow sets to this volume.
    m_volume = volume;
    for (const Entry& entry : m_entries) {
        if (entry.source != nullptr) entry.source->SetVolume(volume);
    }
}

} // namespace Sound
