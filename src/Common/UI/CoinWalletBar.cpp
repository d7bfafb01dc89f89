/*
 * Passes each coin amount from the wallet to the text, so 1234567 shows as "1,234,567".
 */
#include "src/Common/UI/CoinWalletBar.h"

#include "src/App/Utility/ExtensionMethodUtil.h"
#include "src/Data/User/Wallet/Wallet.h"

namespace Quarn::Common::UI {

void CoinWalletBar::Awake() {
    // The subscription is bound to this component, because the lambda uses a bare this.
    Quarn::Domain::User::Wallet::Instance()
        ->Coin()
        .Subscribe([this](std::uint64_t coins) { UpdateView(coins); })
        .AddTo(*this);
}

void CoinWalletBar::UpdateView(std::uint64_t coins) {
    if (haveCoinText) {
        haveCoinText->SetText(ExtensionMethodUtil::ToStringComma(coins));
    }
}

} // namespace Quarn::Common::UI
