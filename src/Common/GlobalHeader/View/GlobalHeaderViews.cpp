// The header's views: coins, diamonds, level, stamina and its countdown.
#include "src/Common/GlobalHeader/View/CoinView.h"
#include "src/Common/GlobalHeader/View/DiamondView.h"
#include "src/Common/GlobalHeader/View/PlayerLevelView.h"
#include "src/Common/GlobalHeader/View/StaminaTimeView.h"
#include "src/Common/GlobalHeader/View/StaminaView.h"
#include "src/Common/GlobalHeader/View/TimeViewBase.h"

#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Sound/SoundManager.h"
#include "src/Application/Purchasing/Locator.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Data/MasterModel/Player/PlayerLevelSettings.h"
#include "src/Data/User/Account/UserAttribute.h"
#include "src/Data/User/Wallet/Wallet.h"
#include "src/Domain/Purchasing/UseCase/IShopStoreItemLineup.h"
#include "src/Presentation/QuestSelect/Modal/ModalStaminaCharge.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace Quarn::Presentation::GlobalHeader::View {

namespace {

using Quarn::Domain::User::UserAttribute;
using Quarn::Domain::User::Wallet;

// An empty handle is skipped, so a view whose text was not assigned still works.
void SetText(const Engine::Handle<Engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Groups the digits and shows no decimals: 12345 becomes "12,345".
std::string Amount(std::uint64_t value) { return Engine::Format("{0:N0}", value); }

// The D format takes an integer, hence the cast, which drops any fraction. Two digits is the least
// width, not a limit: 5 gives "05", 125 gives "125".
std::string TwoDigits(double value) { return Engine::Format("{0:D2}", static_cast<std::int64_t>(value)); }

} // namespace

// -- CoinView

void CoinView::Start() {
    // The callback holds a plain this, so AddTo ties the subscription to the component and it must
    // not outlive it.
    Wallet::Instance()
        ->Coin()
        .Subscribe([this](std::uint64_t coin) { SetText(amountText, Amount(coin)); })
        .AddTo(*this);
}

// -- DiamondView

void DiamondView::Start() {
    // The text is the sum of two separate streams. Each callback gets one new part and reads the
    // other's current value from the wallet, so a change of either redraws the whole sum: 30 free
    // and 120 paid show 150.
    const auto wallet = Wallet::Instance();
    wallet->FreeDiamond()
        .Subscribe(
            [this, wallet](std::uint64_t free) { SetText(amountText, Amount(free + wallet->PaidDiamond().Value())); })
        .AddTo(*this);
    wallet->PaidDiamond()
        .Subscribe(
            [this, wallet](std::uint64_t paid) { SetText(amountText, Amount(paid + wallet->FreeDiamond().Value())); })
        .AddTo(*this);
    if (plusButton) plusButton->OnClickAsObservable().Subscribe([this] { OnTouchPlus(); }).AddTo(*this);
}

void DiamondView::OnTouchPlus() {
    using Quarn::Domain::Purchasing::UseCase::IShopStoreItemLineup;
    std::shared_ptr<IShopStoreItemLineup> lineup;
    if (const auto locator =
            ServiceLocator::ServiceLocatorProvider::Resolve<Quarn::Application::Purchasing::Locator>()) {
        // A missing registration throws; it is swallowed here so that it ends in the same null
        // test as a missing locator. Other exceptions pass through to the caller.
        try {
            lineup = locator->Resolve<IShopStoreItemLineup>();
        } catch (const Engine::KeyNotFoundException&) {
        }
    }
    if (!lineup) {
        Engine::Log::Error("header: the currency store is not available");
        return;
    }
    lineup->Open(Quarn::Domain::Purchasing::UseCase::TabType::Normal);
}

// -- PlayerLevelView

void PlayerLevelView::Start() {
    // The delivered value is ignored because the level has to be read along with it. This is the
    // one subscription of the view, so the level must already be up to date when the total
    // experience reports a change.
    UserAttribute::Instance()->TotalExp().Subscribe([this](std::int32_t) { UpdateLevelInformation(); }).AddTo(*this);
}

void PlayerLevelView::UpdateLevelInformation() {
    const auto player = UserAttribute::Instance();
    const std::int32_t level = player->Level().Value();
    const auto& settings = Quarn::Domain::MasterModel::PlayerLevelSettings::GetInstance();
    // The total is turned into the part earned within this level, so that it compares with need:
    // 50 of 200 shows "50/200" and fills a quarter of the gauge.
    const std::int64_t current = settings.GetCurrentExp(level, player->TotalExp().Value());
    const std::int32_t need = settings.GetNeedExpForNextLevel(level);
    SetText(levelText, std::to_string(level));
    SetText(expText, std::to_string(current) + "/" + std::to_string(need));
    // At the highest level need is 0; the gauge shows the non-finite ratio as empty.
    if (expGauge) expGauge->SetGaugeRange(static_cast<float>(current) / static_cast<float>(need));
}

// -- TimeViewBase, StaminaTimeView

void TimeViewBase::Start() { _timeText = GetComponent<Engine::Text>(); }

void TimeViewBase::ShowText(float drawTime) {
    if (!_timeText) return;
    if (!_timeText->enabled()) _timeText->SetEnabled(true);
    const double time = drawTime;
    _timeText->SetText("回復まで" + TwoDigits(std::floor(time / 60.0)) + ":" +
                       TwoDigits(std::floor(std::fmod(time, 60.0))));
}

// Works from the time since the last point, which may span several intervals; the remainder is
// what has passed of the current one. With an interval of 300 and 720 seconds elapsed, rest is 120
// and 180 remain, shown as 03:00. An exact multiple, or a negative elapsed time, shows 00:00 and
// not a full interval.
void TimeViewBase::UpdateOnceHealTime() {
    const float interval = HealInterval();
    const auto elapsed = static_cast<float>(LastHealDiffToSecond());
    const float rest = std::fmod(elapsed, interval);
    ShowText(rest > 0.0f ? interval - rest : 0.0f);
}

float StaminaTimeView::HealInterval() const { return UserAttribute::SHealInterval; }

std::int64_t StaminaTimeView::LastHealDiffToSecond() const {
    return UserAttribute::Instance()->GetLastHealDiffToSecond();
}

// -- StaminaView

void StaminaView::Start() {
    const auto player = UserAttribute::Instance();
    player->Init();
    // As with the diamonds, each callback reads the other value itself. Both are cast to float
    // first, since an integer division would give 0 for anything below the maximum: 7 of 20 gives
    // 0.35. Stamina above the maximum gives a rate over 1, passed on as it is.
    player->StaminaMax()
        .Subscribe([this, player](std::int32_t max) {
            const std::int32_t now = player->Stamina().Value();
            SetStaminaText(max, now);
            SetStaminaGauge(static_cast<float>(now) / static_cast<float>(max));
        })
        .AddTo(*this);
    player->Stamina()
        .Subscribe([this, player](std::int32_t now) {
            const std::int32_t max = player->StaminaMax().Value();
            SetStaminaText(max, now);
            SetStaminaGauge(static_cast<float>(now) / static_cast<float>(max));
        })
        .AddTo(*this);
    if (plusButton) plusButton->OnClickAsObservable().Subscribe([this] { OnTouchPlus(); }).AddTo(*this);
}

// Whether the stamina is full is decided before this frame's recovery is applied, so the countdown
// disappears on the frame after the one that brings the last point.
void StaminaView::Update() {
    const auto player = UserAttribute::Instance();
    const bool full = player->Stamina().Value() >= player->StaminaMax().Value();
    // Recovery is driven from here, so it has to go on even when no countdown is attached.
    if (!_staminaTimeView) {
        if (!full) player->CalculationHealTime();
        return;
    }
    if (full) {
        _staminaTimeView->SetEnabled(false);
        _staminaTimeView->gameObject()->SetActive(false);
        return;
    }
    _staminaTimeView->SetEnabled(true);
    _staminaTimeView->gameObject()->SetActive(true);
    // The countdown's object is active by now, and the time is drawn before the recovery below is
    // applied.
    _staminaTimeView->UpdateOnceHealTime();
    player->CalculationHealTime();
}

void StaminaView::SetStaminaText(int max, int now) {
    SetText(staminaText, std::to_string(now) + "/" + std::to_string(max));
}

void StaminaView::SetStaminaGauge(float rate) {
    if (staminaGauge) staminaGauge->SetGaugeRange(rate);
}

void StaminaView::OnTouchPlus() {
    std::shared_ptr<Quarn::Common::Modal::IModalSystem> modal;
    if (const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>()) {
        try {
            modal = locator->Resolve<Quarn::Common::Modal::IModalSystem>();
        } catch (const Engine::KeyNotFoundException&) {
        }
    }
    // A missing modal system is raised as an exception so that it shares the log line of a dialog
    // that fails to open.
    try {
        if (!modal) throw Engine::InvalidOperationException("no modal system");
        modal->Open(std::make_shared<Quarn::Presentation::QuestSelect::Modal::ModalStaminaCharge::Parameters>(), true);
    } catch (const std::exception& error) {
        Engine::Log::ErrorFormat("header: the stamina refill dialog could not open: {0}", error.what());
    }
    // Outside the try block, so the tap is heard even when no dialog opened.
    Sound::SoundManager::Instance()->PlaySe(Sound::SE::Tap);
}

} // namespace Quarn::Presentation::GlobalHeader::View
