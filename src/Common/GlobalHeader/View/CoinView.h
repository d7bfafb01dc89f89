#pragma once
// The header's coin count: the wallet's coins with thousands separators, redrawn
// on every change while the view lives.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace Quarn::Presentation::GlobalHeader::View {

class CoinView : public Engine::Component {
public:
    Engine::Handle<Engine::Text> amountText;

protected:
    void Start() override;
};

} // namespace Quarn::Presentation::GlobalHeader::View
