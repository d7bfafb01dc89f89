#pragma once
// What a skeleton plays: tracks, each holding at most one animation entry.
//
//   auto entry = state.SetAnimation(0, "Attack", false);
//   entry->SetTimeScale(entry->AnimationEnd() / coolTime);
//   entry->Complete().Subscribe([] { ... }).AddTo(*this);
//
// Update(delta) advances every entry by delta × its own TimeScale and tells
// its Complete stream at each end of a loop (a looping entry) or once, when a
// play reaches its end (the last pose is then held). Apply poses a skeleton:
// bones back to their set-up pose, then the tracks in ascending order, a
// higher track's timelines replacing what a lower one gave the same bone
// part or slot. A zero-length animation completes once, on its first update
// that moves time.
//
// Handlers may set or clear tracks; the entries told in one Update are those
// that were playing when it began.
//
// Apply writes nothing when the skeleton still holds the pose it gave last
// (its revision unchanged) and every track shows what it showed then: the
// same animation at the same time, or any time of an animation without
// timelines. An entry keeps, per timeline, the key its last pose was sampled
// at, so a play moving forward finds its keys without a search. Main thread
// only.

#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/skeletal/SkeletonData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

class Skeleton;

class TrackEntry {
public:
    // `animation` is one of `data`'s, which the entry keeps.
    TrackEntry(int trackIndex, std::shared_ptr<const SkeletonData> data, const AnimationData& animation, bool loop);

    int TrackIndex() const noexcept { return m_trackIndex; }
    const AnimationData& Animation() const noexcept { return *m_animation; }
    bool Loop() const noexcept { return m_loop; }
    // The animation's duration in seconds.
    float AnimationEnd() const noexcept { return m_end; }
    // Seconds played, the entry's own speed included.
    float TrackTime() const noexcept { return m_trackTime; }
    // The entry's own speed; 1 by default.
    float TimeScale() const noexcept { return m_timeScale; }
    void SetTimeScale(float value) noexcept { m_timeScale = value; }
    // The time in the animation that a pose shows now.
    float AnimationTime() const noexcept;

    Rx::Observable<Rx::Unit> Complete() const {
        if (!m_complete) {
            m_complete.emplace();
        }
        return m_complete->AsObservable();
    }

private:
    friend class AnimationState;
    // Moves on by `delta` seconds of the entry; the completions passed.
    int Advance(float delta) noexcept;
    // What the pose of this entry depends on: the animation time, or 0 for
    // an animation without timelines.
    float PoseTime() const noexcept { return m_posesNothing ? 0.0f : AnimationTime(); }
    // Poses the skeleton at the entry's animation time.
    void Apply(Skeleton& skeleton);

    // What each frame reads comes first, side by side.
    const AnimationData* m_animation;
    float m_end;
    bool m_loop;
    bool m_posesNothing;
    bool m_completedOnce = false;
    float m_trackTime = 0.0f;
    float m_timeScale = 1.0f;
    // The loops begun at the track time: floor(track time / end), and a time
    // below which that count surely stays the same (none at first).
    double m_loopsBegun = 0.0;
    double m_surelyInLoopBelow = 0.0;
    int m_trackIndex;
    std::shared_ptr<const SkeletonData> m_data;
    // Per timeline, the key the last pose was sampled at: for each bone
    // timeline its translate, rotate and scale keys, then each slot timeline.
    std::vector<std::uint16_t> m_keys;
    // Made when first asked for: most entries are never listened to.
    mutable std::optional<Rx::Subject<Rx::Unit>> m_complete;
};

class AnimationState {
public:
    // The highest track index taken, so that a bad index cannot make the state
    // allocate without bound.
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Starts the named animation on the track, replacing what played there.
    // An unknown name, or a track outside 0 .. kMaxTracks - 1, logs an error
    // and gives null, leaving the track as it was.
    std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, std::string_view animationName, bool loop);
    // Null for an empty or unknown track.
    std::shared_ptr<TrackEntry> GetCurrent(int trackIndex) const;
    // Empties the track; the skeleton keeps the pose until the next Apply.
    void ClearTrack(int trackIndex);
    void ClearTracks();

    void Update(float delta);
    // Poses the skeleton; false when it already held that pose and nothing
    // was written.
    bool Apply(Skeleton& skeleton) const;

private:
    // What a track showed at the last Apply.
    struct Shown {
        const AnimationData* animation = nullptr;
        float time = 0.0f;
        bool operator==(const Shown&) const noexcept = default;
    };

    // A track: its entry, and what it showed at the last Apply.
    struct Track {
        std::shared_ptr<TrackEntry> entry;
        mutable Shown shown;
    };

    // What each frame reads comes first: the counts, the skeleton (id and
    // revision) the last Apply left (no skeleton has id 0), then the tracks,
    // each entry beside what it showed.
    // Tracks 0 .. m_trackCount - 1 may hold an entry.
    int m_trackCount = 0;
    mutable int m_shownCount = 0;
    mutable std::uint64_t m_posedId = 0;
    mutable std::uint64_t m_posedRevision = 0;
    std::array<Track, kMaxTracks> m_tracks;
    std::shared_ptr<const SkeletonData> m_data;
};

// Poses `skeleton` with the animation at `time` (seconds, clamped to its
// duration), over the pose it has.
void ApplyAnimation(const AnimationData& animation, float time, Skeleton& skeleton);

} // namespace Engine
