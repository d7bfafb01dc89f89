#include "engine/rx/FrameClock.h"

#include "engine/rx/Observer.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace Rx {

namespace {

struct FrameEntry {
    explicit FrameEntry(std::function<void()> callback) : onFrame(std::move(callback)) {}
    std::function<void()> onFrame;
    bool detached = false;
};

using FrameList = std::vector<std::shared_ptr<FrameEntry>>;

struct ClockState {
    // Copy-on-write, as the subjects' observer lists: a Pump walks the list
    // that was current when it began.
    std::shared_ptr<const FrameList> entries;
    long frameCount = 0;
    double time = 0;
    double unscaledTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    bool pumping = false;
};

// Never destroyed, so handles disposed during static destruction still find it.
ClockState& State() {
    static ClockState* state = new ClockState();
    return *state;
}

void Remove(const std::shared_ptr<FrameEntry>& entry) {
    if (entry->detached) {
        return;
    }
    entry->detached = true;
    auto& state = State();
    if (!state.entries) {
        return;
    }
    auto at = std::find(state.entries->begin(), state.entries->end(), entry);
    if (at == state.entries->end()) {
        return;
    }
    if (state.entries->size() == 1) {
        state.entries.reset();
        return;
    }
    auto next = std::make_shared<FrameList>();
    next->reserve(state.entries->size() - 1);
    for (const auto& other : *state.entries) {
        if (other != entry) {
            next->push_back(other);
        }
    }
    state.entries = std::move(next);
}

} // namespace

void FrameClock::Pump(float deltaTime, float unscaledDeltaTime) {
    auto& state = State();
    ++state.frameCount;
    state.deltaTime = deltaTime;
    state.unscaledDeltaTime = unscaledDeltaTime;
    state.time += deltaTime;
    state.unscaledTime += unscaledDeltaTime;
    const std::shared_ptr<const FrameList> entries = state.entries;
    if (!entries) {
        return;
    }
    struct PumpingScope {
        explicit PumpingScope(ClockState& s) : state(s), was(s.pumping) { state.pumping = true; }
        ~PumpingScope() { state.pumping = was; }
        ClockState& state;
        bool was;
    } scope(state);
    for (const auto& entry : *entries) {
        if (entry->detached) {
            continue;
        }
        try {
            entry->onFrame();
        } catch (...) {
            Remove(entry);
            detail::ReportUnhandled(std::current_exception());
        }
    }
}

void FrameClock::Reset() {
    auto& state = State();
    const std::shared_ptr<const FrameList> entries = std::exchange(state.entries, nullptr);
    state.frameCount = 0;
    state.time = 0;
    state.unscaledTime = 0;
    state.deltaTime = 0;
    state.unscaledDeltaTime = 0;
    if (entries) {
        for (const auto& entry : *entries) {
            entry->detached = true;
        }
    }
}

long FrameClock::FrameCount() { return State().frameCount; }
long FrameClock::CurrentFrame() {
    const auto& state = State();
    return state.pumping ? state.frameCount : state.frameCount + 1;
}
double FrameClock::Time() { return State().time; }
double FrameClock::UnscaledTime() { return State().unscaledTime; }
float FrameClock::DeltaTime() { return State().deltaTime; }
float FrameClock::UnscaledDeltaTime() { return State().unscaledDeltaTime; }

Disposable FrameClock::Subscribe(std::function<void()> onFrame) {
    auto& state = State();
    auto entry = std::make_shared<FrameEntry>(std::move(onFrame));
    auto next = std::make_shared<FrameList>();
    if (state.entries) {
        next->reserve(state.entries->size() + 1);
        *next = *state.entries;
    }
    next->push_back(entry);
    state.entries = std::move(next);
    return Disposable([weak = std::weak_ptr<FrameEntry>(entry)] {
        if (auto live = weak.lock()) {
            Remove(live);
        }
    });
}

} // namespace Rx
