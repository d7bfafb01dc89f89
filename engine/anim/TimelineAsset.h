#pragma once
// Timelines: tracks of clips laid out in seconds, played by a PlayableDirector.
//
//   auto timeline = std::make_shared<Engine::TimelineAsset>();
//   timeline->AddAnimationTrack(logo).AddClip(0.0, 1.5, logoClip);
//   timeline->AddActivationTrack(skipButton).AddActiveClip(1.0, 2.0);
//   timeline->AddAudioTrack(output).AddAudioClip(0.0, 3.0, "Sounds/SE/SE_2");
//
// A track holds its own binding (the object it animates or switches, or the
// audio output), so a timeline belongs to the director it was built for.
// Track references stay valid as more tracks are added. Main thread only.

#include "engine/core/Handle.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AnimationClip;
class GameObject;

// Where an audio track's clips go: engine/audio or the client implements it
// over its own sources. The director calls it from its update, main thread.
class ITimelineAudio {
public:
    virtual ~ITimelineAudio() = default;
    // A clip of the track starts, `offset` seconds into its sound (0 unless
    // the timeline started or jumped into the middle of the clip).
    virtual void PlayClip(const std::string& clipName, double offset, float volume) = 0;
    // A clip that PlayClip started ends: the timeline left it, paused or stopped.
    virtual void StopClip(const std::string& clipName) = 0;
};

struct TimelineClip {
    double start = 0.0;
    double duration = 0.0;
    // Animation tracks: the clip played from its start at `start`.
    std::shared_ptr<const AnimationClip> animation;
    // Audio tracks: the sound, named as the output knows it, and its volume.
    std::string audioClip;
    float volume = 1.0f;

    double end() const noexcept { return start + duration; }
};

class TimelineTrack {
public:
    enum class Kind { Animation, Activation, Audio };

    TimelineTrack(Kind kind, Handle<GameObject> binding, std::shared_ptr<ITimelineAudio> audio)
        : m_kind(kind), m_binding(binding), m_audio(std::move(audio)) {}

    Kind kind() const noexcept { return m_kind; }
    // A muted track is skipped: it writes, switches and plays nothing.
    bool muted() const noexcept { return m_muted; }
    void SetMuted(bool muted) noexcept { m_muted = muted; }

    const Handle<GameObject>& binding() const noexcept { return m_binding; }
    void SetBinding(const Handle<GameObject>& binding) noexcept { m_binding = binding; }
    const std::shared_ptr<ITimelineAudio>& audioOutput() const noexcept { return m_audio; }
    void SetAudioOutput(std::shared_ptr<ITimelineAudio> output) noexcept { m_audio = std::move(output); }

    // Clips in any order; negative starts and durations count as 0. Each
    // throws InvalidOperationException on a track of another kind.
    TimelineTrack& AddClip(double start, double duration, std::shared_ptr<const AnimationClip> clip);
    TimelineTrack& AddActiveClip(double start, double duration);
    TimelineTrack& AddAudioClip(double start, double duration, std::string clipName, float volume = 1.0f);

    const std::vector<TimelineClip>& clips() const noexcept { return m_clips; }
    // The end of its last clip.
    double duration() const noexcept;

private:
    void Add(Kind kind, TimelineClip clip);

    Kind m_kind;
    bool m_muted = false;
    Handle<GameObject> m_binding;
    std::shared_ptr<ITimelineAudio> m_audio;
    std::vector<TimelineClip> m_clips;
};

class TimelineAsset {
public:
    // The animation track samples its clips on `binding` and the objects below it.
    TimelineTrack& AddAnimationTrack(const Handle<GameObject>& binding);
    // The activation track keeps `binding` active during its clips, inactive outside them.
    TimelineTrack& AddActivationTrack(const Handle<GameObject>& binding);
    TimelineTrack& AddAudioTrack(std::shared_ptr<ITimelineAudio> output);

    std::size_t trackCount() const noexcept { return m_tracks.size(); }
    TimelineTrack& GetTrack(std::size_t index) { return m_tracks.at(index); }
    const TimelineTrack& GetTrack(std::size_t index) const { return m_tracks.at(index); }

    // The end of the last clip of any track, unless SetDuration fixed it.
    double duration() const noexcept;
    void SetDuration(double seconds) noexcept;

private:
    std::deque<TimelineTrack> m_tracks;
    double m_fixedDuration = -1.0;
};

} // namespace Engine
