#pragma once
// Copies the renderer colour of a base element's canvas renderer to a list of
// target renderers once a frame, after the frame's updates, so that a tint or a
// fade on the base shows on the targets too. A base or target that is gone is
// skipped.
//
// The target list is shared: setTargetCanvasRendererList keeps the caller's own
// list, so that later changes to it show through; the other operations replace
// it with a new list.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/CanvasRenderer.h"

#include <memory>
#include <vector>

class CanvasRendererColorSynchronizer : public Engine::Component {
public:
    using TargetList = std::vector<Engine::Handle<Engine::CanvasRenderer>>;

    Engine::Handle<Engine::CanvasRenderer> m_BaseCanvasRenderer;
    std::shared_ptr<TargetList> m_TargetCanvasRenderer = std::make_shared<TargetList>();

    void setTargetCanvasRenderer(Engine::Handle<Engine::CanvasRenderer> iTargetCanvasRenderer);
    void setTargetCanvasRendererList(std::shared_ptr<TargetList> iTargetCanvasRendererList);
    void addTargetCanvasRenderer(Engine::Handle<Engine::CanvasRenderer> iTargetCanvasRenderer);
    void clearTargetCanvasRendererList();

    // Copies the base colour to the targets at once.
    void colorUpdate();

    // Takes the canvas renderer of its own object as the base (when the
    // component's settings are validated in scene content).
    virtual void OnValidate();

protected:
    void LateUpdate() override;
};
