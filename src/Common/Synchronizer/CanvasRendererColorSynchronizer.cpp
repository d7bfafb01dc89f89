/*
 * Pushes one colour from the base renderer to each live target, from LateUpdate or on a direct
 * colorUpdate call. The methods here never leave the list pointer null, and both colorUpdate and
 * addTargetCanvasRenderer dereference it unchecked, so code assigning the public field must keep
 * to that too.
 */
#include "src/Common/Synchronizer/CanvasRendererColorSynchronizer.h"

#include "engine/core/GameObject.h"

#include <utility>

void CanvasRendererColorSynchronizer::setTargetCanvasRenderer(
    Engine::Handle<Engine::CanvasRenderer> iTargetCanvasRenderer) {
    m_TargetCanvasRenderer = std::make_shared<TargetList>(TargetList{std::move(iTargetCanvasRenderer)});
}

void CanvasRendererColorSynchronizer::setTargetCanvasRendererList(
    std::shared_ptr<TargetList> iTargetCanvasRendererList) {
    // A null list becomes an empty one, which keeps the pointer valid.
    m_TargetCanvasRenderer =
        iTargetCanvasRendererList ? std::move(iTargetCanvasRendererList) : std::make_shared<TargetList>();
}

void CanvasRendererColorSynchronizer::addTargetCanvasRenderer(
    Engine::Handle<Engine::CanvasRenderer> iTargetCanvasRenderer) {
    // Appending to a copy leaves a list shared with a caller untouched. From then on, the caller's
    // later changes to its own list no longer reach this component.
    auto targets = std::make_shared<TargetList>(*m_TargetCanvasRenderer);
    targets->push_back(std::move(iTargetCanvasRenderer));
    m_TargetCanvasRenderer = std::move(targets);
}

void CanvasRendererColorSynchronizer::clearTargetCanvasRendererList() {
    m_TargetCanvasRenderer = std::make_shared<TargetList>();
}

void CanvasRendererColorSynchronizer::colorUpdate() {
    Engine::CanvasRenderer* base = m_BaseCanvasRenderer.Get();
    if (base == nullptr) {
        return;
    }
    // Read once, so that each target gets the same colour even if setting one changes the base.
    const Engine::Color color = base->GetColor();
    // Hold the list, so that a target's setter cannot free it under the loop.
    const std::shared_ptr<TargetList> targets = m_TargetCanvasRenderer;
    for (const auto& target : *targets) {
        if (Engine::CanvasRenderer* renderer = target.Get()) {
            renderer->SetColor(color);
        }
    }
}

// Overwrites a base that was assigned earlier.
void CanvasRendererColorSynchronizer::OnValidate() { m_BaseCanvasRenderer = GetComponent<Engine::CanvasRenderer>(); }

void CanvasRendererColorSynchronizer::LateUpdate() { colorUpdate(); }
