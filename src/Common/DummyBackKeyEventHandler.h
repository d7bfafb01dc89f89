#pragma once
// The back-key event handler of platforms without a back key: no stream.

#include "src/Common/IBackKeyEventHandler.h"

namespace Quarn::Common {

class DummyBackKeyEventHandler final : public IBackKeyEventHandler {
public:
    Rx::Observable<Rx::Unit> OnBackKeyEvent() override { return {}; }
    void Dispose() override {}
};

} // namespace Quarn::Common
