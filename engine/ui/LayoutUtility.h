#pragma once
// The sizes a rectangle's object asks of the layout, read from its enabled
// ILayoutElement components (see ILayoutElement.h for how they combine).
// Axis 0 is the width, 1 the height. Without a component that says, every
// size is 0. The preferred size is never below the minimum.

namespace Engine {

class RectTransform;

namespace LayoutUtility {

float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);

inline float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
inline float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
inline float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
inline float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
inline float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
inline float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }

} // namespace LayoutUtility

} // namespace Engine
