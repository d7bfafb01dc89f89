#pragma once
// Keeps a unit's skeletal picture from animating through the end of its scene:
// from Initialize on, the next scene change freezes the picture as soon as the
// screen is covered, before the old scene is torn down. The freeze is one of
// the scene transition's one-shot faded actions; a picture destroyed before
// any change takes its action back out. A frozen picture stays frozen (also
// when it outlives a scene added on top or taken away). Main thread only.

#include "src/App/SceneManager/SceneTransition.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class SkeletonGraphic;
} // namespace Engine

namespace Quarn::Presentation::Chara::View {

class OsteographPreDestoryProcessor final : public Engine::Component {
public:
    // Guards `graphic` and adds Freeze to the faded actions of the scene
    // transition. A second call guards the new graphic with one action.
    void Initialize(Engine::Handle<Engine::SkeletonGraphic> graphic);
    // Stops the picture's animation.
    void Freeze();

    const Engine::Handle<Engine::SkeletonGraphic>& Graphic() const { return m_Graphic; }

protected:
    void OnDestroy() override;

private:
    void RemoveFadedAction();

    Engine::Handle<Engine::SkeletonGraphic> m_Graphic;
    // The transition holding this component's action, and the action itself.
    Engine::Handle<SceneTransition> m_Transition;
    SceneTransition::FadedAction m_FreezeAction;
};

} // namespace Quarn::Presentation::Chara::View
