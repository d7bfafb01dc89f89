#pragma once
// Sizes its own rectangle to what its object asks of the layout: on each
// axis, nothing (Unconstrained, the default), the minimum or the preferred
// size (LayoutUtility.h), keeping its anchors and pivot. A text under a fitter
// grows with its text; a group under one grows with its children. It runs in
// the layout pass (LayoutRebuilder.h) while enabled on an active object.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/ui/ILayoutController.h"

namespace Engine {

class RectTransform;

class ContentSizeFitter final : public Component, public ILayoutController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit() const noexcept { return m_horizontalFit; }
    void SetHorizontalFit(FitMode value) noexcept { m_horizontalFit = value; }
    FitMode verticalFit() const noexcept { return m_verticalFit; }
    void SetVerticalFit(FitMode value) noexcept { m_verticalFit = value; }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);

    FitMode m_horizontalFit = FitMode::Unconstrained;
    FitMode m_verticalFit = FitMode::Unconstrained;
};

} // namespace Engine
