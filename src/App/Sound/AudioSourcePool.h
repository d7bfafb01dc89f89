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

    // For an effect, in one pass: GetFreeSource() and which sources have a
    // clip named clipName. The effect takes its source first, stops the
    // sources of its name once it has its clip (StopNamed), and gives its
    // source the clip through SetClip, which keeps the pool's record of the
    // sources' clips current.
    struct Scan {
        Engine::Handle<Engine::AudioSource> free;
        Engine::AudioSource* source = nullptr; // free, while nothing has deleted it
        std::size_t index = 0;                 // the free source's entry
        std::uint64_t named = 0;               // bit i: entry i
        std::uint64_t generation = 0;          // the clip generation the scan read
    };
    Scan GetFreeSource(const ClipName& clipName);
    void StopNamed(const Scan& scan, const ClipName& clipName);
    void SetClip(const Scan& scan, const std::shared_ptr<Engine::AudioClip>& clip);
    // Stops and destroys every source and empties the pool.
    void Clear();

    float Volume() const noexcept { return m_volume; }
    void SetVolume(float volume);
    int MaxPoolCount() const noexcept { return m_maxPoolCount; }
    // The sources, in creation order.
    const std::vector<Engine::Handle<Engine::AudioSource>>& Sources() const noexcept { return pool; }

private:
    // What the walks read of each source, beside its handle: the source
    // (null once destroyed by someone else: no longer the pool's), its clip
    // and the clip's name hash, all as of the clip generation m_seen (see
    // Engine::AudioSource::ClipGeneration), read again once it moves on.
    struct Entry {
        Engine::AudioSource* source = nullptr;
        const Engine::AudioClip* clip = nullptr;
        std::uint64_t hash = 0;
    };
    void Refresh() const {
        if (Engine::AudioSource::ClipGeneration() != m_seen) ReadEntries();
    }
    void ReadEntries() const;
    static bool IsNamed(const Entry& entry, const ClipName& clipName) noexcept;
    // Forgets the sources destroyed by someone else.
    void DropLost();
    // Adds a source when the pool is not full; null when it is.
    Engine::Handle<Engine::AudioSource> Grow();

    Engine::Handle<Engine::GameObject> Host;
    std::vector<Engine::Handle<Engine::AudioSource>> pool;
    mutable std::vector<Entry> m_entries;
    mutable std::uint64_t m_seen = ~std::uint64_t{0};
    int m_maxPoolCount;
    float m_volume = 0.0f;
};

} // namespace Sound
