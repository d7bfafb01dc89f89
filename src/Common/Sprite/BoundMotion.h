#pragma once
// A squash "bounce" of an image: it squats to 97.5% of its height on its
// bottom edge and springs back, each pose held a little over one second.
//
// When it starts, the target (the image on the same object unless the template
// set one) gets its pivot moved to the bottom centre without moving on screen,
// and its size delta becomes the rest size. Every frame the timer adds the
// frame time; past one second it restarts from 0 (the excess dropped) and the
// pose toggles.
//
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class BoundMotion : public Engine::Component {
public:
    // Set in the template, else the image on the same object.
    Engine::Handle<Engine::Image> target;
    Engine::Handle<Engine::RectTransform> targetR;
    int state_id = 0;
    float timer = 0.0f;
    Engine::Vector2 defaultSize{};

    // Takes the rectangle's current size delta as the rest size (resolving the
    // target first when it is missing).
    void ResetSize();

protected:
    void Start() override;
    void Update() override;

private:
    void ResolveTarget();
};
