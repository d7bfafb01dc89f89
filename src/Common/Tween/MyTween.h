#pragma once
// The program's own small tween component. Over one shared duration it plays any
// number of entries (TweenInfo.h): local position, rotation and scale, a UI
// rectangle's anchored position, a canvas renderer's alpha, or a member of any
// object registered by name in the member registry. It waits `delay` seconds
// first, loops as `loop` says, and calls OnStart once after the delay, OnUpdate
// every played frame and OnFinish once when it finishes (or is stopped).
//
//   MyTween::Add(notice, 0.2f, 1.0f, MyTween::Loop::ONCE)->FadeOut();
//
// Each frame, after all updates, while it is enabled: a delay still running takes
// the frame time (what is left beyond it counts as played time) and nothing else
// happens; otherwise `time` advances (or, playing backwards, goes back), every
// entry is written at v = time / duration, and the end of a leg finishes, loops
// (waiting `loopDelay`) or turns round. Add clears `inverse`, so every tween
// starts forwards; a duration of 0 plays its leg at v = 1 in its first frame.

#include "src/Common/Tween/TweenInfo.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Members.h"
#include "engine/ui/ColorMember.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class MyTween : public Engine::Component {
public:
    enum class Loop { ONCE = 0, LOOP = 1, PING_PONG_ONCE = 2, PING_PONG_LOOP = 3 };
    using Easing = MyTweenTypes::Easing;

    std::function<void()> OnStart;
    std::function<void()> OnUpdate;
    std::function<void()> OnFinish;
    float duration = 0.0f;
    float time = 0.0f;
    float delay = 0.0f;
    float loopDelay = 0.0f;
    std::vector<std::unique_ptr<TweenInfo>> infos;
    Loop loop = Loop::ONCE;
    bool inverse = false;

    // Easing functions of (start, end, v).
    static float EaseLiner(float start, float end, float v);
    static float EaseExpoIn(float start, float end, float v);
    static float EaseExpoOut(float start, float end, float v);
    static float EaseBackIn(float start, float end, float v);
    static float EaseBackOut(float start, float end, float v);
    static float EaseBounceOut(float start, float end, float v);
    static float EaseOutCirc(float start, float end, float v);
    static float EaseOutSine(float start, float end, float v);

    // The object's tween, added when missing, set up for a new tween: time 0,
    // the given duration, delay and loop, forwards, no entries. Callbacks and
    // loopDelay stay as they are.
    static Engine::Handle<MyTween> Add(const Engine::Handle<Engine::GameObject>& go, float duration, float delay,
                                       Loop loop);
    static Engine::Handle<MyTween> Move(const Engine::Handle<Engine::GameObject>& go, Engine::Vector3 pos,
                                        float duration, float delay);
    static Engine::Handle<MyTween> Rotate(const Engine::Handle<Engine::GameObject>& go, Engine::Vector3 rot,
                                          float duration, float delay);
    static Engine::Handle<MyTween> Rotate(const Engine::Handle<Engine::GameObject>& go, float angle, float time);

    // Entries from the target's current value; without an easing, Move, Move2D,
    // Rotate and Scale use EaseExpoOut, Fade and member tweens EaseLiner.
    MyTween& Move(Engine::Vector3 pos, Easing easing = {});
    // Needs a UI rectangle on the object.
    MyTween& Move2D(Engine::Vector2 pos, Easing easing = {});
    MyTween& Rotate(Engine::Vector3 rot, Easing easing = {});
    MyTween& Rotate(float angle);
    MyTween& Scale(Engine::Vector3 scale, Easing easing = {});
    // Needs a canvas renderer on the object.
    MyTween& Fade(float alpha, Easing easing = {});
    MyTween& FadeOut(Easing easing = {});
    MyTween& FadeIn(Easing easing = {});

    // A member named `paramName` of `owner`, looked up in the member registry on
    // owner's run-time type (fields before properties). Throws
    // std::invalid_argument "MyTween Error: <name> not found" when there is none,
    // and "MyTween Error: start=<type> not same type end=<type>" when `end` has
    // another type that does not convert; nothing is added then. `owner` must
    // outlive the entry.
    template <class Owner, class End>
    MyTween& Tween(Owner& owner, std::string_view paramName, const End& end, Easing easing = {}) {
        return TweenMember(Engine::MemberRegistry::FindOn(owner, paramName), paramName,
                           Engine::MemberCodec<End>::Encode(end), std::move(easing));
    }

    // Appends the entry and enables the component.
    MyTween& Tween(std::unique_ptr<TweenInfo> info);

    // Disables the component, clears delay and loopDelay and runs OnFinish once.
    void Finish();
    // Drops every entry, then finishes.
    void Stop();

    void LoopDelay(float value) { loopDelay = value; }
    float Duration() const { return duration; }
    void Duration(float value) { duration = value; }
    float Delay() const { return delay; }
    void Delay(float value) { delay = value; }

protected:
    void LateUpdate() override;

private:
    MyTween& TweenMember(Engine::MemberRegistry::Found found, std::string_view paramName, Engine::MemberValue end,
                         Easing easing);
};
