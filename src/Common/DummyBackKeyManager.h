#pragma once
// The back-key registry of platforms without a back key: registers nothing and
// hands out null handles.

#include "src/Common/IBackKeyManager.h"

namespace Quarn::Common {

class DummyBackKeyManager final : public IBackKeyManager {
public:
    std::shared_ptr<IBackKeyAction> RegisterAction(BackKeyActionType, Callback) override { return nullptr; }
    void UnRegisterAction(const std::shared_ptr<IBackKeyAction>&) override {}
};

} // namespace Quarn::Common
