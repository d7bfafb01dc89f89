#pragma once
// The scene-transition overlay: a full-screen cover that animates in before a
// scene change and out after it.
//
// It sits on an object with an AnimatorHelper whose animator has the states
// "Transition_In_Animation" and "Transition_Out_Animation". It is inactive
// except between In() and the end of the out-animation; an In() during an
// unfinished Out() keeps it shown.
//
// Main thread only.

#include "src/Common/AnimatorHelper.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string_view>

namespace Quarn::Common::Scene::Animation {

class Transition : public Engine::Component {
public:
    static constexpr std::string_view InState = "Transition_In_Animation";
    static constexpr std::string_view OutState = "Transition_Out_Animation";
    // Length of either animation, inside the scene transition's 0.5 s wait.
    static constexpr float AnimationSeconds = 0.4f;

    void In();
    void Out();

    // The overlay's animator with its two states and clips (a black cover
    // faded in and out through the object's canvas group), for its template.
    static void SetUpAnimator(const Engine::Handle<Engine::GameObject>& overlay);

protected:
    void Awake() override;

private:
    Engine::Handle<AnimatorHelper> animator;
};

} // namespace Quarn::Common::Scene::Animation
