#pragma once
// Makes the safe-area scale data on its first frame when there is none yet
// (the background canvas waits for it).

#include "engine/core/Component.h"

namespace Common::UI {

class AutoScaleSafeArea : public Engine::Component {
protected:
    void Start() override;
};

} // namespace Common::UI
