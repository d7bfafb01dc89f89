#pragma once
// A defence line on the battle's interface layer: a rectangle whose centre the
// front-most ally must reach to win a line-crossing stage. The unit registry
// makes the enemy line from its template when the last wave of such a stage
// starts.
//
// The object must carry a RectTransform when Initialize is called. Main thread
// only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

class DefenseLine final : public Engine::Component {
public:
    // Moves the line under `parent`'s parent (keeping its local placement),
    // anchors it at the lower left with its pivot at its bottom centre, places
    // it at (x, y) and makes it the first child (drawn behind its siblings).
    // `isAlly` has no effect.
    void Initialize(const Engine::Handle<Engine::Transform>& parent, float x, float y, bool isAlly);
    // The same, with the anchors of `home` and placed at the middle of `home`'s
    // width on its y.
    void Initialize(const Engine::Handle<Engine::RectTransform>& home, bool isAlly);

    float GetLeftPoint() const;
    float GetRightPoint() const;
    float GetCenterPoint() const;
    float GetAnchoredPosition() const;
    // Sets x, keeping y.
    void SetAnchoredPosition(float x);
    void AddAnchoredPosition(float dx);

private:
    Engine::Handle<Engine::RectTransform> Rect() const;
    void Place(const Engine::Handle<Engine::Transform>& parent, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
               Engine::Vector2 position);
};
