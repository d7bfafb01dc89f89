#pragma once
// PlayableDirector: plays a TimelineAsset on the objects its tracks bind.
//
// While playing, each frame after the one Play was called in (in the update
// step, while the component is enabled and active) its time moves on by the
// scaled frame time and every
// track that is not muted is evaluated at it:
//   - an animation track samples, on its binding, the last clip that has
//     begun, at the time since that clip began (held at the clip's end);
//   - an activation track sets its binding active exactly while a clip runs;
//   - an audio track tells its output when each clip begins and ends.
// At the end of the timeline (its duration) the wrap mode decides:
//   None  the tracks are evaluated at the end, then the director stops
//         (time back to 0) and tells `stopped`;
//   Hold  it stays at the end, playing, until Stop;
//   Loop  it goes on from the start.
// `stopped` is told once each time the director stops: at the end (None) or
// on Stop while playing or paused; not when the director is destroyed.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class TimelineAsset;

enum class PlayState { Stopped, Playing, Paused };

enum class DirectorWrapMode { None, Hold, Loop };

class PlayableDirector final : public Component {
public:
    const std::shared_ptr<TimelineAsset>& playableAsset() const noexcept { return m_asset; }
    // Stops a running timeline (telling `stopped`) before taking the new one.
    void SetPlayableAsset(std::shared_ptr<TimelineAsset> asset);

    DirectorWrapMode extrapolationMode() const noexcept { return m_wrap; }
    void SetExtrapolationMode(DirectorWrapMode mode) noexcept { m_wrap = mode; }

    PlayState state() const noexcept { return m_state; }
    // Seconds into the timeline.
    double time() const noexcept { return m_time; }
    // Moves to `seconds` (clamped to 0 .. duration); the tracks follow at the
    // next evaluation.
    void SetTime(double seconds) noexcept;
    double duration() const noexcept;

    // From stopped: starts at the current time and evaluates it at once.
    // From paused: goes on. Without a timeline: logs a warning.
    void Play();
    // Holds the time; the audio clips it started are stopped.
    void Pause();
    // Time back to 0, audio stopped, `stopped` told (when it was playing or paused).
    void Stop();
    // Evaluates the tracks at the current time now.
    void Evaluate();

    Rx::Observable<Handle<PlayableDirector>> stopped() const { return m_stopped; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void EvaluateAt(double time);
    void StopAudio();
    void EndPlayback();

    std::shared_ptr<TimelineAsset> m_asset;
    DirectorWrapMode m_wrap = DirectorWrapMode::None;
    PlayState m_state = PlayState::Stopped;
    double m_time = 0.0;
    std::int64_t m_playFrame = -1;
    // Per track, per clip: whether its audio output was told it began.
    std::vector<std::vector<bool>> m_audioPlaying;
    Rx::Subject<Handle<PlayableDirector>> m_stopped;
};

} // namespace Engine
