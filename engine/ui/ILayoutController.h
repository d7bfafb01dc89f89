#pragma once
// A component that sets rectangle sizes in the layout pass: a layout group
// sets its children's, a size fitter its own. The pass sets every width
// (SetLayoutHorizontal, parents before children) before any height
// (SetLayoutVertical), each after the sizes along that axis were gathered
// (ILayoutElement). See LayoutRebuilder.h.

namespace Engine {

class ILayoutController {
public:
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

protected:
    ILayoutController() = default;
    ILayoutController(const ILayoutController&) = default;
    ILayoutController& operator=(const ILayoutController&) = default;
    ~ILayoutController() = default;
};

} // namespace Engine
