#include "src/Presentation/Chara/View/OsteographPreDestoryProcessor.h"

#include "engine/skeletal/SkeletonGraphic.h"

#include <utility>

namespace Quarn::Presentation::Chara::View {

void OsteographPreDestoryProcessor::Initialize(Engine::Handle<Engine::SkeletonGraphic> graphic) {
    m_Graphic = std::move(graphic);
    RemoveFadedAction();
    m_Transition = SceneTransition::Instance();
    if (!m_Transition) return;
    const Engine::Handle<OsteographPreDestoryProcessor> self(this);
    // By handle: a component that went without OnDestroy (never woke) freezes nothing.
    m_FreezeAction = m_Transition->addFadedAction([self] {
        if (self) self->Freeze();
    });
}

void OsteographPreDestoryProcessor::Freeze() {
    if (m_Graphic) m_Graphic->SetFreeze(true);
}

void OsteographPreDestoryProcessor::OnDestroy() { RemoveFadedAction(); }

void OsteographPreDestoryProcessor::RemoveFadedAction() {
    // Only the transition that holds the action: creating one while the
    // picture goes away would outlive its scene for nothing.
    if (m_Transition && m_FreezeAction) m_Transition->removeFadedAction(m_FreezeAction);
    m_Transition = {};
    m_FreezeAction = nullptr;
}

} // namespace Quarn::Presentation::Chara::View
