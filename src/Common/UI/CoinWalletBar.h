#pragma once
// The coin display: shows the wallet's coins with thousands separators, from
// when it wakes and at every change, for as long as it lives; UpdateView shows
// another amount the same way (the strengthening screen's coins after its
// local deductions).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

#include <cstdint>

namespace Quarn::Common::UI {

class CoinWalletBar : public Engine::Component {
public:
    Engine::Handle<Engine::Text> haveCoinText;

    void UpdateView(std::uint64_t coins);

protected:
    void Awake() override;
};

} // namespace Quarn::Common::UI
