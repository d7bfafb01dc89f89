#pragma once
// The audio sources of one kind of sound (music, effects or voices), all on the
// sound manager's object.
//
// The pool grows lazily: a free source is the first one, in creation order,
// that is not playing; only when every source plays and the pool is not yet
// full is another added to the host object. It shrinks only when cleared.
// Volume applies to every source at once and to the sources added later; it is
// 0 until first set. Sources are found by the name of their clip (clips are
// named after their resource paths, or keep their asset names); a ClipName
// carries the name's hash beside it, so that a player can hash the names it
// asks for once.
//
// Main thread only.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Sound {

// A clip name to look for, with its AudioClip::NameHash.
struct ClipName {
    std::string_view text;
    std::uint64_t hash;

    constexpr explicit ClipName(std::string_view name) noexcept : text(name), hash(Engine::AudioClip::NameHash(name)) {}
};

class AudioSourcePool {
public:
    AudioSourcePool(Engine::Handle<Engine::GameObject> host, int maxPoolCount);
    AudioSourcePool(const AudioSourcePool&) = delete;
    AudioSourcePool& operator=(const AudioSourcePool&) = delete;

    // A source free to play, or null when the pool is full and every source plays.
    Engine::Handle<Engine::AudioSource> Get() { return GetFreeSource(); }
    Engine::Handle<Engine::AudioSource> GetFreeSource();
    // The first source, in creation order, whose clip is named clipName, playing
    // or not; null when none.
    Engine::Handle<Engine::AudioSource> Get(std::string_view clipName) const { return Get(ClipName(clipName)); }
    Engine::Handle<Engine::AudioSource> Get(const ClipName& clipName) const;
    // Whether a source whose clip is named clipName plays.
    bool IsPlaying(std::string_view clipName) const { return IsPlaying(ClipName(clipName)); }
    bool IsPlaying(const ClipName& clipName) const;
    // Stops every source whose clip is named clipName.
    void Stop(std::string_view clipName) { Stop(ClipName(clipName)); }
    void Stop(const ClipName& clipName);
    void StopAll();

    // For an effect: stops the sources whose clips are named clipName, gives
    // the first free source (as GetFreeSource finds it) the clip, its loop set
    // first, and plays it, looped or once as a one-shot. False, with nothing
    // done, when no source is free.
    bool Play(const ClipName& clipName, const std::shared_ptr<Engine::AudioClip>& clip, bool loop);
    // The same on a source already found free (a clip loaded after finding it).
    void Start(Engine::AudioSource& source, const ClipName& clipName, const std::shared_ptr<Engine::AudioClip>& clip,
               bool loop);
    // Stops and destroys every source and empties the pool.
    void Clear();

    float Volume() const noexcept { return m_volume; }
    void SetVolume(float volume);
    int MaxPoolCount() const noexcept { return m_maxPoolCount; }
    // The sources, in creation order.
    const std::vector<Engine::Handle<Engine::AudioSource>>& Sources() const noexcept { return pool; }

private:
    // What the walks read of each source, beside its handle: the source
    // (null once destroyed by someone else: no longer the pool's) and its
    // clip, with the clip's name hash in m_hashes (side by side, for the walk
    // by name), all as of the clip generation m_seen (see
    // Engine::AudioSource::ClipGeneration), read again once it moves on.
    struct Entry {
        Engine::AudioSource* source = nullptr;
        const Engine::AudioClip* clip = nullptr;
    };
    void Refresh() const {
        if (Engine::AudioSource::ClipGeneration() != m_seen) ReadEntries();
    }
    void ReadEntries() const;
    void CountNames() const noexcept;
    // Up to 64 sources, the pool also keeps whether they play, as of the play
    // generation m_playSeen (see Engine::AudioSource::PlayGeneration): bit i
    // of m_busy is set when entry i is sounding, of m_unheard when it has been
    // mixed to its end and may still be heard (its isPlaying() is asked), of
    // m_lost when its source is gone. The pool's own plays and stops keep them
    // current, so that a free source is found without reading every source.
    bool StatesCurrent() const noexcept {
        return m_playSeen == Engine::AudioSource::PlayGeneration() && m_seen == Engine::AudioSource::ClipGeneration();
    }
    void ReadStates() const;
    // With the entries and states current: the entries whose clips are named
    // clipName, as bits; the first entry whose source does not play (the
    // entry count when none).
    std::uint64_t NamedEntries(const ClipName& clipName) const noexcept;
    std::size_t FirstIdle() const;
    void ForgetStates() const noexcept { m_playSeen = ~Engine::AudioSource::PlayGeneration(); }
    bool IsNamed(std::size_t i, const ClipName& clipName) const noexcept;
    // Forgets the sources destroyed by someone else.
    void DropLost();
    // Adds a source when the pool is not full; null when it is.
    Engine::Handle<Engine::AudioSource> Grow();

    Engine::Handle<Engine::GameObject> Host;
    std::vector<Engine::Handle<Engine::AudioSource>> pool;
    mutable std::vector<Entry> m_entries;
    mutable std::vector<std::uint64_t> m_hashes;
    // How many entries have a name hash of each remainder modulo 64, so that
    // a name on no entry is told at one look. A count can wrap only beyond 255
    // entries, and the counts are made afresh whenever the pool shrinks.
    mutable std::array<std::uint8_t, 64> m_nameCounts{};
    mutable std::uint64_t m_seen = ~std::uint64_t{0};
    mutable std::uint64_t m_busy = 0;
    mutable std::uint64_t m_unheard = 0;
    mutable std::uint64_t m_lost = 0;
    mutable std::uint64_t m_playSeen = ~std::uint64_t{0};
    int m_maxPoolCount;
    float m_volume = 0.0f;
};

} // namespace Sound
