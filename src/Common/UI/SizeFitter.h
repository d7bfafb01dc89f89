#pragma once
// Keeps its own rectangle's size setting at a target rectangle's plus an
// offset: once a frame, when the target's size setting has changed since it
// was last applied (differences whose squared length is below 1e-10 count as
// none), it is applied again.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/ui/RectTransform.h"

namespace Quarn::Common::UI {

class SizeFitter : public Engine::Component {
public:
    Engine::Handle<Engine::RectTransform> _target;
    Engine::Vector2 _offset{};
    // The target size last applied.
    Engine::Vector2 _nowSize{};

protected:
    void Update() override;

private:
    Engine::Handle<Engine::RectTransform> m_rectTransform;
    bool m_lookedUp = false;
};

} // namespace Quarn::Common::UI
