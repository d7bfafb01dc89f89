#pragma once
// Covers and uncovers the screen for the scene transition by playing the
// transition overlay's animations.
//
// Kept across scene loads; a later scene's copy destroys itself when it wakes.
// Its template (TemplatePath) carries the overlay's canvas, drawn through the
// front camera when there is one, and the overlay itself.
//
// Main thread only.

#include "src/App/Singleton/SingletonBehaviour.h"
#include "src/Common/Scene/Animation/Transition.h"

#include "engine/core/Handle.h"
#include "engine/ui/Canvas.h"

#include <string_view>

class FadeManager : public SingletonBehaviour<FadeManager> {
public:
    static constexpr std::string_view ClassName = "FadeManager";
    static constexpr std::string_view TemplatePath = "Templates/Common/FadeManager";
    // Over the dialogs and the loading screen, under the dialogs shown over
    // the transition.
    static constexpr int SortingOrder = 200;

    static void RegisterTemplate();

    void SetTransition(Engine::Handle<Quarn::Common::Scene::Animation::Transition> transition) {
        _transition = std::move(transition);
    }
    const Engine::Handle<Quarn::Common::Scene::Animation::Transition>& transition() const noexcept {
        return _transition;
    }

    // Covers the screen.
    void ZoomIn();
    // Uncovers it; the overlay then hides itself.
    void ZoomOut();
    Engine::Handle<Engine::Canvas> GetCanvas() const;

protected:
    void Awake() override;

private:
    Engine::Handle<Quarn::Common::Scene::Animation::Transition> _transition;
};
