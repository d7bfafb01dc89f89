#pragma once
// Copies a base rectangle's size difference to its anchors (sizeDelta) to a list
// of target rectangles: once when the component starts, and again on
// UpdateSize(). A target with other anchors than the base therefore gets another
// rendered size. A base or target that is gone is skipped.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

#include <vector>

class UguiSizeSyncronizer : public Engine::Component {
public:
    Engine::Handle<Engine::RectTransform> m_BaseRectTransform;
    std::vector<Engine::Handle<Engine::RectTransform>> m_TargetRectTransform;

    void UpdateSize();

    // Takes the rectangle of its own object as the base (scene editing).
    void OnValidate();

protected:
    void Start() override;
};
