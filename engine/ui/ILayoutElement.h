#pragma once
// What a component tells the layout about the size its object wants: a
// minimum, a preferred size and a flexible share of what is left, per axis.
// A value below 0 means the component does not say; among the components of
// an object, those of the highest layoutPriority that do say decide (the
// largest value among them). The layout asks CalculateLayoutInputHorizontal
// before the widths and CalculateLayoutInputVertical before the heights, so a
// height may depend on the width just set (a text wrapping at it).

namespace Engine {

class ILayoutElement {
public:
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() = 0;
    virtual float preferredWidth() = 0;
    virtual float flexibleWidth() = 0;
    virtual float minHeight() = 0;
    virtual float preferredHeight() = 0;
    virtual float flexibleHeight() = 0;
    virtual int layoutPriority() = 0;

protected:
    ILayoutElement() = default;
    ILayoutElement(const ILayoutElement&) = default;
    ILayoutElement& operator=(const ILayoutElement&) = default;
    ~ILayoutElement() = default;
};

} // namespace Engine
