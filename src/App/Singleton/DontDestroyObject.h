#pragma once
// Keeps one copy of a named object across scene loads.
//
// Object templates that must exist once per run carry this component. When it
// wakes it looks for the first active game object of the same name in the
// loaded scenes, an object already kept across scene loads coming first: when
// that is another object, this object destroys itself (the copy that each
// later scene load brings removes itself); otherwise this object is kept
// across scene loads. Names are compared exactly, never read as paths.

#include "engine/core/Component.h"

namespace Common::Utility {

class DontDestroyObject final : public Engine::Component {
protected:
    void Awake() override;
};

} // namespace Common::Utility
