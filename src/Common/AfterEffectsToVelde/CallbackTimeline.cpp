#include "src/Common/AfterEffectsToVelde/CallbackTimeline.h"

#include <utility>
#include <vector>

namespace AfterEffectsToVelde {

void CallbackTimeline::Execute(float prevFrame, float currentFrame) {
    // A callback may add to this timeline; what it adds waits for the next
    // query, so the fired ones are taken first and called after the walk.
    std::vector<Callback> fired;
    EnumerateFired(prevFrame, currentFrame, false, [&fired](const Callback& callback) {
        if (callback) {
            fired.push_back(callback);
        }
    });
    for (const Callback& callback : fired) {
        callback();
    }
}

CallbackTimelinePlayer::CallbackTimelinePlayer(std::shared_ptr<CallbackTimeline> timeline, float frameRate)
    : _timeline(std::move(timeline)), _frameRate(frameRate) {}

CallbackTimelinePlayer::CallbackTimelinePlayer(bool loop, float frameRate)
    : _timeline(std::make_shared<CallbackTimeline>(loop)), _frameRate(frameRate), _timelineIsMine(true) {}

CallbackTimelinePlayer& CallbackTimelinePlayer::Add(int frame, CallbackTimeline::Callback callback) {
    if (_timelineIsMine && _timeline) {
        _timeline->Add(frame, std::move(callback));
    }
    return *this;
}

void CallbackTimelinePlayer::UpdatePerFrame(float deltaTime) {
    const float next = _prevFrame + _frameRate * deltaTime;
    if (_timeline) {
        _timeline->Execute(_prevFrame, next);
    }
    _prevFrame = next;
}

} // namespace AfterEffectsToVelde
