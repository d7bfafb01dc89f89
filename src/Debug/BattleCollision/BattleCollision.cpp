/*
 * Builds a see-through picture as a child of the unit, sized once from the unit's rectangle when
 * SetData is called; a later change of size needs another call.
 */
#include "src/Debug/BattleCollision/BattleCollision.h"

#if QUARN_DEVELOPMENT_BUILD

#include "src/Battle/Engine/Units/UnitBase.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void BattleCollision::SetData(AppBattle::Units::UnitBase& unit) {
    // A repeated call replaces the old picture, so one component keeps at most one.
    if (m_Overlay) Engine::Object::Destroy(m_Overlay);
    const auto parent = unit.SelfRectTransform();
    m_Overlay = Engine::GameObject::Create<Engine::RectTransform>(OverlayName, unit.transform());
    const auto rect = m_Overlay->GetComponent<Engine::RectTransform>();
    const auto size = parent->rect();
    rect->SetAnchorMin({0.5f, 0.0f});
    rect->SetAnchorMax({0.5f, 0.0f});
    rect->SetPivot({0.5f, 0.0f});
    // Both anchors are the same point, so the size difference is the actual size: a unit of 200 by
    // 300 gets 100 by 300.
    rect->SetSizeDelta({size.width * 0.5f, size.height});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    const auto image = m_Overlay->AddComponent<Engine::Image>();
    image->SetColor(Engine::Color{0.0f, 1.0f, 0.0f, 0.3f});
    image->SetRaycastTarget(false);
}

void BattleCollision::OnDestroy() {
    if (m_Overlay) Engine::Object::Destroy(m_Overlay);
}

#endif
