#pragma once
// The audio sources of one kind of sound (music, effects or voices), all on the
// sound manager's object.
//
// The pool grows lazily: a free source is the first one, in creation order,
// that is not playing; only when every source plays and the pool is not yet
// full is another added to the host object. It shrinks only when cleared.
// Volume applies to every source at once and to the sources added later; it is
// 0 until first set. Sources are found by the name of their clip (clips are
// named after their resource paths, or keep their asset names).
//
// Main thread only.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <string_view>
#include <vector>

namespace Engine {
class AudioSource;
} // namespace Engine

namespace Sound {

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
    Engine::Handle<Engine::AudioSource> Get(std::string_view clipName) const;
    // Whether a source whose clip is named clipName plays.
    bool IsPlaying(std::string_view clipName) const;
    // Stops every source whose clip is named clipName.
    void Stop(std::string_view clipName);
    void StopAll();
    // Stops and destroys every source and empties the pool.
    void Clear();

    float Volume() const noexcept { return m_volume; }
    void SetVolume(float volume);
    int MaxPoolCount() const noexcept { return m_maxPoolCount; }
    // The sources, in creation order.
    const std::vector<Engine::Handle<Engine::AudioSource>>& Sources() const noexcept { return pool; }

private:
    Engine::Handle<Engine::GameObject> Host;
    std::vector<Engine::Handle<Engine::AudioSource>> pool;
    int m_maxPoolCount;
    float m_volume = 0.0f;
};

} // namespace Sound
