#include "engine/skeletal/AnimationState.h"

#include "engine/base/Log.h"
#include "engine/skeletal/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

namespace {

// The last key at or before `time`, or -1 when time comes before the first.
template <class Key>
std::ptrdiff_t KeyAt(const std::vector<Key>& keys, float time) {
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    return (after - keys.begin()) - 1;
}

// How far `time` lies from key i to key i + 1 (0 for a stepped key).
template <class Key>
float Fraction(const std::vector<Key>& keys, std::ptrdiff_t i, float time) {
    const auto& key = keys[static_cast<std::size_t>(i)];
    if (key.curve == CurveType::Stepped || static_cast<std::size_t>(i) + 1 >= keys.size()) {
        return 0.0f;
    }
    const auto& next = keys[static_cast<std::size_t>(i) + 1];
    return (time - key.time) / (next.time - key.time);
}

bool Sample(const std::vector<VectorKey>& keys, float time, float& x, float& y) {
    if (keys.empty()) {
        return false;
    }
    std::ptrdiff_t i = KeyAt(keys, time);
    if (i < 0) {
        x = keys.front().x;
        y = keys.front().y;
        return true;
    }
    const float f = Fraction(keys, i, time);
    const VectorKey& key = keys[static_cast<std::size_t>(i)];
    const VectorKey& next = f > 0.0f ? keys[static_cast<std::size_t>(i) + 1] : key;
    x = key.x + (next.x - key.x) * f;
    y = key.y + (next.y - key.y) * f;
    return true;
}

bool Sample(const std::vector<ScalarKey>& keys, float time, float& value) {
    if (keys.empty()) {
        return false;
    }
    std::ptrdiff_t i = KeyAt(keys, time);
    if (i < 0) {
        value = keys.front().value;
        return true;
    }
    const float f = Fraction(keys, i, time);
    const ScalarKey& key = keys[static_cast<std::size_t>(i)];
    const ScalarKey& next = f > 0.0f ? keys[static_cast<std::size_t>(i) + 1] : key;
    value = key.value + (next.value - key.value) * f;
    return true;
}

} // namespace

TrackEntry::TrackEntry(int trackIndex, std::shared_ptr<const SkeletonData> data, const AnimationData& animation,
                       bool loop)
    : m_trackIndex(trackIndex), m_data(std::move(data)), m_animation(&animation), m_loop(loop) {}

float TrackEntry::AnimationTime() const noexcept {
    const float end = m_animation->duration;
    if (end <= 0.0f) {
        return 0.0f;
    }
    if (m_loop) {
        const float time = std::fmod(m_trackTime, end);
        return time < 0.0f ? time + end : time;
    }
    return std::clamp(m_trackTime, 0.0f, end);
}

int TrackEntry::Advance(float delta) noexcept {
    if (!std::isfinite(delta) || delta <= 0.0f) {
        return 0;
    }
    const float before = m_trackTime;
    m_trackTime += delta;
    const float end = m_animation->duration;
    if (end <= 0.0f || !m_loop) {
        if (!m_completedOnce && m_trackTime >= end) {
            m_completedOnce = true;
            return 1;
        }
        return 0;
    }
    const double passed =
        std::floor(static_cast<double>(m_trackTime) / end) - std::floor(static_cast<double>(before) / end);
    // A huge step tells at most as many completions as fit an int.
    return static_cast<int>(std::clamp(passed, 0.0, 1.0e6));
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, std::string_view animationName, bool loop) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks) {
        Log::ErrorFormat("Skeleton \"{0}\": no track {1}", m_data->name(), trackIndex);
        return nullptr;
    }
    const AnimationData* animation = m_data->FindAnimation(animationName);
    if (animation == nullptr) {
        Log::ErrorFormat("Skeleton \"{0}\" has no animation \"{1}\"", m_data->name(), animationName);
        return nullptr;
    }
    if (m_tracks.size() <= static_cast<std::size_t>(trackIndex)) {
        m_tracks.resize(static_cast<std::size_t>(trackIndex) + 1);
    }
    auto entry = std::make_shared<TrackEntry>(trackIndex, m_data, *animation, loop);
    m_tracks[static_cast<std::size_t>(trackIndex)] = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int trackIndex) const {
    if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= m_tracks.size()) {
        return nullptr;
    }
    return m_tracks[static_cast<std::size_t>(trackIndex)];
}

void AnimationState::ClearTrack(int trackIndex) {
    if (trackIndex >= 0 && static_cast<std::size_t>(trackIndex) < m_tracks.size()) {
        m_tracks[static_cast<std::size_t>(trackIndex)].reset();
    }
}

void AnimationState::ClearTracks() { m_tracks.clear(); }

void AnimationState::Update(float delta) {
    struct Completion {
        std::shared_ptr<TrackEntry> entry;
        int count;
    };
    std::vector<Completion> completions;
    for (const auto& entry : m_tracks) {
        if (entry) {
            const int count = entry->Advance(delta * entry->m_timeScale);
            if (count > 0) {
                completions.push_back({entry, count});
            }
        }
    }
    for (const Completion& completion : completions) {
        for (int i = 0; i < completion.count; ++i) {
            completion.entry->m_complete.OnNext(Rx::Unit{});
        }
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    skeleton.SetBonesToSetupPose();
    for (const auto& entry : m_tracks) {
        if (entry) {
            ApplyAnimation(entry->Animation(), entry->AnimationTime(), skeleton);
        }
    }
}

void ApplyAnimation(const AnimationData& animation, float time, Skeleton& skeleton) {
    time = std::clamp(time, 0.0f, animation.duration);
    const auto& setup = skeleton.data()->bones();
    auto& pose = skeleton.bones();
    for (const BoneTimeline& timeline : animation.bones) {
        const auto bone = static_cast<std::size_t>(timeline.bone);
        BonePose& out = pose[bone];
        float x = 0.0f;
        float y = 0.0f;
        if (Sample(timeline.translate, time, x, y)) {
            out.x = setup[bone].x + x;
            out.y = setup[bone].y + y;
        }
        float degrees = 0.0f;
        if (Sample(timeline.rotate, time, degrees)) {
            out.rotation = setup[bone].rotation + degrees;
        }
        if (Sample(timeline.scale, time, x, y)) {
            out.scaleX = setup[bone].scaleX * x;
            out.scaleY = setup[bone].scaleY * y;
        }
    }
    for (const SlotTimeline& timeline : animation.slots) {
        const std::ptrdiff_t i = KeyAt(timeline.attachment, time);
        if (i >= 0) {
            skeleton.SetSlotAttachmentName(static_cast<std::size_t>(timeline.slot),
                                           timeline.attachment[static_cast<std::size_t>(i)].name);
        }
    }
}

} // namespace Engine
