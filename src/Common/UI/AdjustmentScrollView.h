#pragma once
// Scrolls a vertical layout list so that a given cell comes into view: the
// content moves up by whole cells counted from the end of the list, less the
// layout's top and bottom padding. From the last cell but one on, the content
// stands one cell high and the padding counts twice. A plain object, not a
// component. Main thread only.

#include "engine/core/Handle.h"

namespace Engine {
class RectTransform;
class Transform;
class VerticalLayoutGroup;
} // namespace Engine

namespace Quarn::Common::UI {

class AdjustmentScrollView {
public:
    Engine::Handle<Engine::RectTransform> CellRect;
    int CellLength = 0;
    Engine::Handle<Engine::Transform> Content;
    Engine::Handle<Engine::VerticalLayoutGroup> LayoutGroup;

    void Initialize(Engine::Handle<Engine::Transform> content, Engine::Handle<Engine::VerticalLayoutGroup> layoutGroup,
                    Engine::Handle<Engine::RectTransform> cellRect, int cellLength);
    void ToIndexPosition(int index);
};

} // namespace Quarn::Common::UI
