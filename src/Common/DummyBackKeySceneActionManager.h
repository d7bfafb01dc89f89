#pragma once
// The scene back-key action of platforms without a back key: does nothing.

#include "src/Common/IBackKeySceneActionManager.h"

namespace Quarn::Common {

class DummyBackKeySceneActionManager final : public IBackKeySceneActionManager {
public:
    void Register() override {}
    void UnRegister() override {}
};

} // namespace Quarn::Common
