#include "src/Common/Synchronizer/UguiSizeSyncronizer.h"

void UguiSizeSyncronizer::UpdateSize() {
    Engine::RectTransform* base = m_BaseRectTransform.Get();
    if (base == nullptr) {
        return;
    }
    const Engine::Vector2 size = base->sizeDelta();
    // Copied, so that a target's setter cannot change the list under the loop.
    const auto targets = m_TargetRectTransform;
    for (const auto& target : targets) {
        if (Engine::RectTransform* rect = target.Get()) {
            rect->SetSizeDelta(size);
        }
    }
}

void UguiSizeSyncronizer::OnValidate() { m_BaseRectTransform = Engine::HandleCast<Engine::RectTransform>(transform()); }

void UguiSizeSyncronizer::Start() { UpdateSize(); }
