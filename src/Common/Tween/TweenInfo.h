#pragma once
// The entries MyTween plays: each writes its target for a played fraction v
// (0..1). Every entry holds the start value its target had when it was added.
// A target that has gone is left alone.

#include "engine/core/Handle.h"
#include "engine/core/Members.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <string>

namespace MyTweenTypes {
// (start, end, v) -> the value at the played fraction v.
using Easing = std::function<float(float, float, float)>;
} // namespace MyTweenTypes

class TweenInfo {
public:
    virtual ~TweenInfo() = default;
    virtual void Update(float v) = 0;
};

class TweenInfoV3 : public TweenInfo {
public:
    Engine::Handle<Engine::Transform> ownerT;
    Engine::Vector3 sv3;
    Engine::Vector3 ev3;
    MyTweenTypes::Easing easing;

    // Per axis: the end value where start and end agree, the easing otherwise.
    Engine::Vector3 GetValue(float v) const;
};

class TweenInfoMove final : public TweenInfoV3 {
public:
    void Update(float v) override;
};

class TweenInfoRotate final : public TweenInfoV3 {
public:
    void Update(float v) override;
};

class TweenInfoScale final : public TweenInfoV3 {
public:
    void Update(float v) override;
};

class TweenInfoV2 : public TweenInfo {
public:
    Engine::Handle<Engine::RectTransform> ownerT;
    Engine::Vector2 sv2;
    Engine::Vector2 ev2;
    MyTweenTypes::Easing easing;

    Engine::Vector2 GetValue(float v) const;
};

class TweenInfoMove2D final : public TweenInfoV2 {
public:
    void Update(float v) override;
};

// The alpha of a canvas renderer's colour; red, green and blue stay as they are.
class TweenInfoAlpha final : public TweenInfo {
public:
    Engine::Handle<Engine::CanvasRenderer> widget;
    float start = 0.0f;
    float end = 0.0f;
    MyTweenTypes::Easing easing;

    void Update(float v) override;
};

// A member of any object found by name in the member registry. The owner must
// outlive the entry (or the entry be stopped first).
class TweenInfoCommon final : public TweenInfo {
public:
    void* owner = nullptr; // as the class that registered the member
    Engine::MemberValue start;
    Engine::MemberValue end;
    std::string paramTypeName;
    const Engine::MemberEntry* field = nullptr;
    const Engine::MemberEntry* prop = nullptr;
    MyTweenTypes::Easing easing;

    void Update(float v) override;
};
