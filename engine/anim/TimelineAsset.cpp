/*
 * Builds the data a timeline is played from: tracks of one kind each, holding clips ordered by
 * start. The public clip methods all go through Add, which checks the kind, cleans the times and
 * keeps the order. Durations are computed on request from the clips unless the asset has a fixed
 * one.
 */
#include "engine/anim/TimelineAsset.h"

#include "engine/base/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {
namespace {

// Negative, NaN and infinite values all become 0, so one bad number cannot upset the sort order or
// the total length.
double NonNegative(double value) { return std::isfinite(value) ? std::max(value, 0.0) : 0.0; }

} // namespace

void TimelineTrack::Add(Kind kind, TimelineClip clip) {
    // Throws before anything is inserted, leaving the track as it was.
    if (kind != m_kind) {
        throw InvalidOperationException("A timeline clip goes on a track of its own kind.");
    }
    clip.start = NonNegative(clip.start);
    clip.duration = NonNegative(clip.duration);
    // Finds the place after clips with an equal start: adding 2 to starts 0, 2, 5 puts it at index
    // 2. PlayableDirector relies on this order to find the current animation.
    const auto at = std::upper_bound(m_clips.begin(), m_clips.end(), clip.start,
                                     [](double start, const TimelineClip& c) { return start < c.start; });
    m_clips.insert(at, std::move(clip));
}

TimelineTrack& TimelineTrack::AddClip(double start, double duration, std::shared_ptr<const AnimationClip> clip) {
    Add(Kind::Animation, TimelineClip{start, duration, std::move(clip), {}, 1.0f});
    return *this;
}

TimelineTrack& TimelineTrack::AddActiveClip(double start, double duration) {
    Add(Kind::Activation, TimelineClip{start, duration, nullptr, {}, 1.0f});
    return *this;
}

TimelineTrack& TimelineTrack::AddAudioClip(double start, double duration, std::string clipName, float volume) {
    Add(Kind::Audio, TimelineClip{start, duration, nullptr, std::move(clipName), volume});
    return *this;
}

// Checks every clip because the last to start need not be the last to end: one over 0 to 10
// outlasts one over 4 to 6.
double TimelineTrack::duration() const noexcept {
    double end = 0.0;
    for (const auto& clip : m_clips) {
        end = std::max(end, clip.end());
    }
    return end;
}

TimelineTrack& TimelineAsset::AddAnimationTrack(const Handle<GameObject>& binding) {
    return m_tracks.emplace_back(TimelineTrack::Kind::Animation, binding, nullptr);
}

TimelineTrack& TimelineAsset::AddActivationTrack(const Handle<GameObject>& binding) {
    return m_tracks.emplace_back(TimelineTrack::Kind::Activation, binding, nullptr);
}

TimelineTrack& TimelineAsset::AddAudioTrack(std::shared_ptr<ITimelineAudio> output) {
    return m_tracks.emplace_back(TimelineTrack::Kind::Audio, Handle<GameObject>(), std::move(output));
}

double TimelineAsset::duration() const noexcept {
    // A negative value means no fixed length, so the latest track end decides.
    if (m_fixedDuration >= 0.0) {
        return m_fixedDuration;
    }
    double end = 0.0;
    for (const auto& track : m_tracks) {
        end = std::max(end, track.duration());
    }
    return end;
}

// Cannot store a negative value, so a call always fixes the length; passing -1 gives 0 and does
// not restore the computed one.
void TimelineAsset::SetDuration(double seconds) noexcept { m_fixedDuration = NonNegative(seconds); }

} // namespace Engine
