#pragma once
// Sizes a template gives an object for the layout, above what its other
// components say (priority 1). A value below 0 (the default) says nothing.
// ignoreLayout takes the object out of its parent's layout group altogether.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine {

class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout() const noexcept { return m_ignoreLayout; }
    void SetIgnoreLayout(bool value) noexcept { m_ignoreLayout = value; }
    void SetMinWidth(float value) noexcept { m_minWidth = value; }
    void SetMinHeight(float value) noexcept { m_minHeight = value; }
    void SetPreferredWidth(float value) noexcept { m_preferredWidth = value; }
    void SetPreferredHeight(float value) noexcept { m_preferredHeight = value; }
    void SetFlexibleWidth(float value) noexcept { m_flexibleWidth = value; }
    void SetFlexibleHeight(float value) noexcept { m_flexibleHeight = value; }
    void SetLayoutPriority(int value) noexcept { m_layoutPriority = value; }

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() override { return m_minWidth; }
    float preferredWidth() override { return m_preferredWidth; }
    float flexibleWidth() override { return m_flexibleWidth; }
    float minHeight() override { return m_minHeight; }
    float preferredHeight() override { return m_preferredHeight; }
    float flexibleHeight() override { return m_flexibleHeight; }
    int layoutPriority() override { return m_layoutPriority; }

private:
    bool m_ignoreLayout = false;
    float m_minWidth = -1.0f;
    float m_minHeight = -1.0f;
    float m_preferredWidth = -1.0f;
    float m_preferredHeight = -1.0f;
    float m_flexibleWidth = -1.0f;
    float m_flexibleHeight = -1.0f;
    int m_layoutPriority = 1;
};

} // namespace Engine
