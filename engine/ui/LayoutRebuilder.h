#pragma once
// The layout pass: once a frame, right after LateUpdate and before anything
// is drawn, every enabled layout group and content size fitter on an active
// object is laid out, from the topmost rectangle of each chain of groups
// (deeper chains first). A pass gathers the sizes along the width bottom-up
// (ILayoutElement), sets the widths top-down (ILayoutController), then does
// the same for the heights, so heights may follow the widths just set.
//
// ForceRebuildLayoutImmediate lays out one rectangle's tree at once, for code
// that reads the sizes in the same frame it changed what they follow.
// Main thread only.

namespace Engine {

class Component;
class RectTransform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& rect);

    // The frame's pass (the runtime calls it; tests may, to lay out at once).
    static void RunLayoutPass();

    // Groups and fitters take part in the pass while they are enabled.
    static void Register(Component& controller);
    static void Unregister(Component& controller);
};

} // namespace Engine
