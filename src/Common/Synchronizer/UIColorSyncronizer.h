#pragma once
// Copies a base graphic's own colour to a list of target graphics once a frame,
// after the frame's updates. A base or target that is gone is skipped. The target
// list is shared as in CanvasRendererColorSynchronizer: setTargetUIArray keeps the
// caller's list itself. `_color` is the colour given to the image on its own
// object while scene content is edited.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Color.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <vector>

class UIColorSyncronizer : public Engine::Component {
public:
    using TargetList = std::vector<Engine::Handle<Engine::Graphic>>;

    Engine::Color _color{0.0f, 0.0f, 0.0f, 0.0f};
    Engine::Handle<Engine::Graphic> m_BaseUI;
    std::shared_ptr<TargetList> m_TargetUIArray = std::make_shared<TargetList>();

    void setTargetUI(Engine::Handle<Engine::Graphic> iTargetUI);
    void setTargetUIArray(std::shared_ptr<TargetList> iTargetUIArray);
    void addTargetUI(Engine::Handle<Engine::Graphic> iTargetImage);
    void clearTargetUIArray();

    // Copies the base colour to the targets at once.
    void colorUpdate();

    // Scene editing: the graphic of its own object becomes the base; the image
    // of its own object takes `_color`, which is copied at once.
    void OnValidate();
    void OnValidateColor();

protected:
    void LateUpdate() override;
};
