/*
 * Drives a timeline's tracks from a clock of its own. Play, Pause and Stop change the state,
 * Update advances the time and applies the wrap mode, and EvaluateAt brings the bound objects and
 * audio outputs to a given time. Animation and activation are worked out afresh at each
 * evaluation, whereas audio needs memory: m_audioPlaying records which clips were started, so
 * EvaluateAt and StopAudio signal changes only.
 */
#include "engine/anim/PlayableDirector.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {
namespace {

// Treats an object that is being destroyed like a missing one, so the tracks leave it alone.
GameObject* Live(const Handle<GameObject>& handle) {
    GameObject* object = handle.Get();
    return object && !object->IsDestroying() ? object : nullptr;
}

} // namespace

void PlayableDirector::SetPlayableAsset(std::shared_ptr<TimelineAsset> asset) {
    // Must run before m_asset is replaced: StopAudio finds the outputs and clip names through the
    // old asset, and the flags are indexed by its tracks and clips.
    if (m_state != PlayState::Stopped) {
        Stop();
    }
    m_asset = std::move(asset);
    m_time = 0.0;
    m_audioPlaying.clear();
}

void PlayableDirector::SetTime(double seconds) noexcept {
    // NaN has to be caught here, since clamp would pass it through. Without an asset the duration
    // is 0, so the time becomes 0.
    m_time = std::isfinite(seconds) ? std::clamp(seconds, 0.0, duration()) : 0.0;
}

double PlayableDirector::duration() const noexcept { return m_asset ? m_asset->duration() : 0.0; }

void PlayableDirector::Play() {
    if (!m_asset) {
        Log::Warning("PlayableDirector.Play on '" + name() + "': no timeline to play.");
        return;
    }
    if (m_state == PlayState::Playing) {
        return;
    }
    const bool fromStop = m_state == PlayState::Stopped;
    m_state = PlayState::Playing;
    // Also set when resuming, so Update skips this frame and does not add frame time from before
    // the call.
    m_playFrame = Time::FrameCount();
    if (fromStop) {
        EvaluateAt(m_time);
    }
}

void PlayableDirector::Pause() {
    if (m_state == PlayState::Playing) {
        m_state = PlayState::Paused;
        // This clears the flags as well, so after a resume the next evaluation starts the audio
        // clips again, partway in.
        StopAudio();
    }
}

void PlayableDirector::Stop() {
    if (m_state == PlayState::Stopped) {
        return;
    }
    EndPlayback();
}

// State, time and audio are settled before the observers are told, so a handler sees a stopped
// director and can call Play on it.
void PlayableDirector::EndPlayback() {
    m_state = PlayState::Stopped;
    m_time = 0.0;
    StopAudio();
    m_stopped.OnNext(Handle<PlayableDirector>(this));
}

void PlayableDirector::Evaluate() {
    if (m_asset) {
        EvaluateAt(m_time);
    }
}

void PlayableDirector::Update() {
    // Time counts from the frame Play was called in, as a routine's wait does.
    if (m_state != PlayState::Playing || !m_asset || m_playFrame == Time::FrameCount()) {
        return;
    }
    const double length = duration();
    m_time += static_cast<double>(Time::DeltaTime());
    if (m_time < length) {
        EvaluateAt(m_time);
        return;
    }
    switch (m_wrap) {
    case DirectorWrapMode::None:
        // Evaluating at exactly the end lets animations reach their last pose even when the frame
        // overshot. Clip ends are exclusive, so activation and audio clips that finish there count
        // as over.
        EvaluateAt(length);
        EndPlayback();
        return;
    case DirectorWrapMode::Hold:
        // Pins the time so that it does not grow past the end; the state stays Playing and each
        // later frame evaluates the end again.
        m_time = length;
        EvaluateAt(length);
        return;
    case DirectorWrapMode::Loop:
        // The overshoot is kept: with length 4, a time of 4.1 continues at about 0.1. The zero
        // check avoids fmod by 0, which gives NaN.
        m_time = length > 0.0 ? std::fmod(m_time, length) : 0.0;
        StopAudio(); // so the clips of the new round begin again
        EvaluateAt(m_time);
        return;
    }
}

void PlayableDirector::OnDestroy() {
    // The objects go with the director; the sounds it started end with it.
    StopAudio();
}

// Needs a non-null m_asset, which the callers check.
void PlayableDirector::EvaluateAt(double time) {
    const std::size_t count = m_asset->trackCount();
    m_audioPlaying.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        TimelineTrack& track = m_asset->GetTrack(i);
        const auto& clips = track.clips();
        auto& playing = m_audioPlaying[i];
        playing.resize(clips.size(), false);
        if (track.muted()) {
            // A track muted while sounding stops its started clips once. The cleared flags let a
            // clip start again, at its current offset, if the track is unmuted while it runs.
            if (track.kind() == TimelineTrack::Kind::Audio && track.audioOutput()) {
                for (std::size_t c = 0; c < clips.size(); ++c) {
                    if (playing[c]) {
                        playing[c] = false;
                        track.audioOutput()->StopClip(clips[c].audioClip);
                    }
                }
            }
            continue;
        }
        switch (track.kind()) {
        case TimelineTrack::Kind::Animation: {
            GameObject* target = Live(track.binding());
            if (!target) {
                break;
            }
            const TimelineClip* current = nullptr;
            for (const auto& clip : clips) {
                // TimelineTrack keeps clips sorted by start, so the last match is the latest to
                // begin; among equal starts, the one added last wins.
                if (clip.start <= time) {
                    current = &clip;
                }
            }
            if (current && current->animation) {
                // Holds the final pose after the clip: start 2, duration 3 and time 6 give min(4,
                // 3) = 3.
                const double local = std::min(time - current->start, current->duration);
                current->animation->SampleAnimation(*target, static_cast<float>(local));
            }
            break;
        }
        case TimelineTrack::Kind::Activation: {
            GameObject* target = Live(track.binding());
            if (!target) {
                break;
            }
            // With an exclusive end, two clips that touch keep the object active across the seam.
            const bool active = std::any_of(clips.begin(), clips.end(), [time](const TimelineClip& clip) {
                return clip.start <= time && time < clip.end();
            });
            if (target->ActiveSelf() != active) {
                target->SetActive(active);
            }
            break;
        }
        case TimelineTrack::Kind::Audio: {
            const auto& output = track.audioOutput();
            if (!output) {
                break;
            }
            for (std::size_t c = 0; c < clips.size(); ++c) {
                const bool inside = clips[c].start <= time && time < clips[c].end();
                if (inside && !playing[c]) {
                    playing[c] = true;
                    // The second argument is how far into the clip to begin: a clip starting at 2,
                    // first evaluated at 2.5, begins at 0.5.
                    output->PlayClip(clips[c].audioClip, time - clips[c].start, clips[c].volume);
                } else if (!inside && playing[c]) {
                    playing[c] = false;
                    output->StopClip(clips[c].audioClip);
                }
            }
            break;
        }
        }
    }
}

void PlayableDirector::StopAudio() {
    if (!m_asset) {
        return;
    }
    // The flags were sized at the last evaluation and the asset may have changed since, so both
    // loops are bounded by both sizes.
    for (std::size_t i = 0; i < m_audioPlaying.size() && i < m_asset->trackCount(); ++i) {
        TimelineTrack& track = m_asset->GetTrack(i);
        auto& playing = m_audioPlaying[i];
        for (std::size_t c = 0; c < playing.size() && c < track.clips().size(); ++c) {
            if (playing[c]) {
                playing[c] = false;
                if (track.audioOutput()) {
                    track.audioOutput()->StopClip(track.clips()[c].audioClip);
                }
            }
        }
    }
}

} // namespace Engine
