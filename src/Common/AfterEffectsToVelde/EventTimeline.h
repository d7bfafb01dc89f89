#pragma once
// Values keyed by whole frames, and which of them a stretch of time passes over.
//
// Items are kept in the order they were added; the sorted arrays the queries
// walk are rebuilt from them at the first query after an addition. A stretch
// [prevTime, currentTime) fires the values whose frame t has prevTime <= t <
// currentTime, in frame order, so consecutive stretches that share their end
// points fire each value once; a stretch that stands still or runs backwards
// fires nothing. The looped form repeats the timeline every `duration` frames
// (the last frame of the timeline).
//
// The enumerations visit the values one at a time through a callable, without
// collecting them first. Main thread only.

#include "src/Common/AfterEffectsToVelde/AfterEffectsUtil.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace AfterEffectsToVelde {

template <class T>
class EventTimeline {
public:
    struct Item {
        int frame = 0;
        T value{};
    };

    // Looping is chosen per query; the flag is accepted for the callers'
    // symmetry and not kept.
    explicit EventTimeline(bool loop = false) { static_cast<void>(loop); }

    EventTimeline& Add(int frame, T value) {
        _items.push_back(Item{frame, std::move(value)});
        _modified = true;
        return *this;
    }

    // Sorts the items by frame and rebuilds the arrays the queries walk.
    void ApplyModification() {
        std::vector<Item> sorted = _items;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Item& a, const Item& b) { return a.frame < b.frame; });
        _times.clear();
        _values.clear();
        _times.reserve(sorted.size());
        _values.reserve(sorted.size());
        for (Item& item : sorted) {
            _times.push_back(static_cast<std::int16_t>(item.frame));
            _values.push_back(std::move(item.value));
        }
        _modified = false;
        _built = true;
    }

    bool initialized() const noexcept { return _built; }
    float duration() const noexcept { return _times.empty() ? 0.0f : static_cast<float>(_times.back()); }

    // Calls visit(value) for every value fired over [prevTime, currentTime).
    template <class Visit>
    void EnumerateFired(float prevTime, float currentTime, bool loop, Visit&& visit) {
        if (_modified || !_built) {
            ApplyModification();
        }
        if (loop) {
            EnumerateFiredLooped(prevTime, currentTime, visit);
        } else {
            EnumerateFiredNotLooped(prevTime, currentTime, visit);
        }
    }

    // The arrays must be built (ApplyModification or EnumerateFired).
    template <class Visit>
    void EnumerateFiredNotLooped(float prevTime, float currentTime, Visit&& visit) const {
        if (currentTime - prevTime <= 0.0f || _times.empty()) {
            return;
        }
        int i = AfterEffectsUtil::FindSmallestGreaterEqual(_times, prevTime);
        if (i < 0) {
            return;
        }
        const int count = static_cast<int>(_times.size());
        while (i < count && currentTime > static_cast<float>(_times[static_cast<std::size_t>(i)])) {
            visit(_values[static_cast<std::size_t>(i)]);
            ++i;
        }
    }

    template <class Visit>
    void EnumerateFiredLooped(float prevTime, float currentTime, Visit&& visit) const {
        const float d = duration();
        if (d <= 0.0f) {
            // A timeline whose only frame is 0 (or that is empty) has no laps.
            EnumerateFiredNotLooped(prevTime, currentTime, visit);
            return;
        }
        const float offset = d * std::trunc(prevTime / d);
        prevTime -= offset;
        currentTime -= offset;
        if (prevTime < 0.0f) {
            prevTime += d;
            currentTime += d;
        }
        while (prevTime < currentTime) {
            EnumerateFiredNotLooped(prevTime, currentTime, visit);
            if (currentTime < d) {
                prevTime = currentTime;
            } else {
                prevTime -= d;
                currentTime -= d;
            }
        }
    }

    // Every value in frame order.
    template <class Visit>
    void EnumerateValues(Visit&& visit) {
        if (_modified || !_built) {
            ApplyModification();
        }
        for (const T& value : _values) {
            visit(value);
        }
    }

private:
    std::vector<Item> _items;
    std::vector<std::int16_t> _times;
    std::vector<T> _values;
    bool _modified = false;
    bool _built = false;
};

} // namespace AfterEffectsToVelde
