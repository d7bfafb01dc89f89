/*
 * Runs the flip-book as a small state machine over mState, mStep and mTimer: -1 is idle, 0 means
 * the sprite at mStep is due to be shown, and 1 means it is on screen and being timed. SetData has
 * to come first, because it finds the image that Show, StartAnimation and Update test for, and
 * sets the step limit that bounds both vectors. The option setters only store a value and return
 * the component for chaining.
 */
#include "src/Common/Sprite/AutoSpriteAnimation.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

AutoSpriteAnimation* AutoSpriteAnimation::SetData(SpritePtr sprite, std::vector<SpritePtr> sprites,
                                                  std::vector<float> intervals) {
    mImage = GetComponent<Engine::Image>();
    if (!mImage) {
        mImage = gameObject()->AddComponent<Engine::Image>();
    }
    mStopSprite = std::move(sprite);
    mAnimSprites = std::move(sprites);
    mIntervals = std::move(intervals);
    // Keeps mStep a valid index into both vectors: 3 sprites with 2 intervals give 2 steps, and
    // the third sprite is left out.
    mStepLimit = static_cast<int>(std::min(mAnimSprites.size(), mIntervals.size()));
    mTimer = 0.0f;
    mStep = 0;
    mState = -1;
    Show(mStopSprite);
    return this;
}

// Takes effect at the next Show, so it must precede SetData if the stop sprite is to be sized too.
AutoSpriteAnimation* AutoSpriteAnimation::AutoSetNativeSize(bool value) {
    mbSetNativeSize = value;
    return this;
}

AutoSpriteAnimation* AutoSpriteAnimation::SetLoop(bool value) {
    mbLoop = value;
    return this;
}

AutoSpriteAnimation* AutoSpriteAnimation::AutoDestroy(bool value) {
    mbAutoDestroy = value;
    return this;
}

AutoSpriteAnimation* AutoSpriteAnimation::SetEndCallback(std::function<void()> action) {
    mEndCallback = std::move(action);
    return this;
}

void AutoSpriteAnimation::StartAnimation() {
    if (!mImage) {
        Engine::Log::Error("AutoSpriteAnimation: StartAnimation before SetData");
        return;
    }
    mTimer = 0.0f;
    mStep = 0;
    // State 0 makes the next Update show sprite 0 again and only then start timing, so the frame
    // time of that Update is not counted.
    mState = 0;
    if (mStepLimit > 0) {
        Show(mAnimSprites[0]);
    }
}

void AutoSpriteAnimation::StopAnimation() {
    mTimer = 0.0f;
    mStep = 0;
    mState = -1;
    Show(mStopSprite);
}

void AutoSpriteAnimation::Show(const SpritePtr& sprite) {
    if (!mImage) {
        return;
    }
    mImage->SetSprite(sprite);
    if (mbSetNativeSize) {
        mImage->SetNativeSize();
    }
}

void AutoSpriteAnimation::Update() {
    if (!mImage) {
        return;
    }
    if (mState == 0) {
        if (mStep >= mStepLimit) {
            // Nothing to show (no steps): hold what is shown.
            mState = -1;
            return;
        }
        Show(mAnimSprites[static_cast<std::size_t>(mStep)]);
        mState = 1;
        return;
    }
    if (mState != 1) {
        return;
    }
    mTimer += Engine::Time::DeltaTime();
    if (mTimer < mIntervals[static_cast<std::size_t>(mStep)]) {
        return;
    }
    mState = 0;
    // The excess is dropped, not carried over: with an interval of 0.1 and frames of 0.06 the
    // timer reaches 0.12 and the next sprite still starts from 0.
    mTimer = 0.0f;
    ++mStep;
    if (mStep < mStepLimit) {
        return;
    }
    if (mbLoop) {
        mStep = 0;
        return;
    }
    // The end. The last sprite stays unless the callback restarts or stops it.
    mState = -1;
    // Brings the step back into range, from 3 to 2 for three steps. State and step are settled
    // before the callback, so a StartAnimation or StopAnimation made inside it is not overwritten.
    mStep = mStepLimit - 1;
    if (mEndCallback) {
        // Calling a copy keeps the running function alive if it replaces mEndCallback through
        // SetEndCallback.
        std::function<void()> callback = mEndCallback;
        callback();
    }
    if (mbAutoDestroy) {
        Engine::Object::Destroy(gameObject());
    }
}
