/*
 * Keeps the four wallet amounts under their caps. Setters and records clamp first and then write
 * the reactive values, so the clamping rule for paid and free diamonds has to hold in each path
 * that changes either. SetLimits loads new caps and runs the last record through the same clamping
 * again.
 */
#include "src/Data/User/Wallet/Wallet.h"

#include "src/Data/MasterModel/Player/LimitSettings.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace Quarn::Domain::User {

namespace {

using Quarn::Domain::MasterModel::LimitSettings;

// What may still be added to `held` under `cap`.
std::uint64_t Room(std::uint64_t cap, std::uint64_t held) { return held >= cap ? 0 : cap - held; }

// Changes the cap only when the setting exists and is not negative; otherwise the reference keeps
// the value it came in with.
void LoadCap(std::uint64_t& cap, std::string_view name) {
    if (!LimitSettings::Check(name)) {
        Engine::Log::Warning("Wallet: the limit settings have no \"" + std::string(name) + "\"; the cap stays " +
                             std::to_string(cap));
        return;
    }
    const std::int64_t value = LimitSettings::Get(name);
    // Must come before the cast: -1 as an unsigned 64-bit value would become the largest possible
    // cap.
    if (value < 0) {
        Engine::Log::Warning("Wallet: the limit \"" + std::string(name) + "\" is negative (" + std::to_string(value) +
                             "); the cap stays " + std::to_string(cap));
        return;
    }
    cap = static_cast<std::uint64_t>(value);
}

} // namespace

std::uint64_t Wallet::Diamond() const { return PrivateData.PaidDiamond.Value() + PrivateData.FreeDiamond.Value(); }

void Wallet::Publish(std::uint64_t paid, std::uint64_t free, std::uint64_t prizeItem, std::uint64_t coin) {
    PrivateData.PaidDiamond.SetValue(paid);
    PrivateData.FreeDiamond.SetValue(free);
    PrivateData.PrizeItem.SetValue(prizeItem);
    PrivateData.Coin.SetValue(coin);
}

void Wallet::SetPaidDiamond(std::uint64_t v) {
    const std::uint64_t paid = std::min(v, DIAMOND_MAX);
    // With a cap of 9,999,999, paid 9,000,000 leaves room for 999,999, so 2,000,000 free diamonds
    // drop to 999,999.
    const std::uint64_t free = std::min(PrivateData.FreeDiamond.Value(), Room(DIAMOND_MAX, paid));
    Publish(paid, free, PrivateData.PrizeItem.Value(), PrivateData.Coin.Value());
}

void Wallet::SetFreeDiamond(std::uint64_t v) {
    const std::uint64_t free = std::min(v, Room(DIAMOND_MAX, PrivateData.PaidDiamond.Value()));
    Publish(PrivateData.PaidDiamond.Value(), free, PrivateData.PrizeItem.Value(), PrivateData.Coin.Value());
}

void Wallet::SetPrizeItem(std::uint64_t v) { PrivateData.PrizeItem.SetValue(std::min(v, PRIZETOKEN_MAX)); }

void Wallet::SetCoin(std::uint64_t v) { PrivateData.Coin.SetValue(std::min(v, COIN_MAX)); }

void Wallet::SetWalletData(const Quarn::Api::Response::User::Wallet& data) {
    const std::uint64_t paid = std::min(data.PaidDiamond, DIAMOND_MAX);
    const std::uint64_t free = std::min(data.FreeDiamond, Room(DIAMOND_MAX, paid));
    // Kept as received, before clamping, so that a higher cap loaded later can bring back what the
    // old cap cut off.
    lastData = data;
    Publish(paid, free, std::min(data.PrizeItem, PRIZETOKEN_MAX), std::min(data.Coin, COIN_MAX));
}

void Wallet::SetLimits() {
    LoadCap(DIAMOND_MAX, LimitSettings::USER_DIAMOND_MAX);
    LoadCap(PRIZETOKEN_MAX, LimitSettings::USER_PRIZE_ITEM_MAX);
    LoadCap(COIN_MAX, LimitSettings::USER_COIN_MAX);
    if (lastData) {
        // A copy, because SetWalletData assigns lastData while still reading its argument.
        const auto record = *lastData;
        SetWalletData(record);
    }
}

// Compares against the remaining room rather than adding, so a huge amount cannot overflow. With
// 9,999,990 held under a cap of 9,999,999, adding 8 passes and 9 is refused. For a negative
// amount, one is added before negating so that the smallest int64 stays in range: -5 gives 4, then
// 5 taken.
bool Wallet::IsAddOK(std::int64_t iAddDiamond) const {
    const std::uint64_t held = Diamond();
    if (iAddDiamond >= 0) {
        return held < DIAMOND_MAX && static_cast<std::uint64_t>(iAddDiamond) < DIAMOND_MAX - held;
    }
    // A negative amount lowers the total; a total below zero is below any cap.
    const std::uint64_t taken = static_cast<std::uint64_t>(-(iAddDiamond + 1)) + 1;
    // The first test guards the unsigned subtraction, which would wrap if more were taken than
    // held.
    return held < taken || held - taken < DIAMOND_MAX;
}

void Wallet::Clear() { Publish(0, 0, 0, 0); }

} // namespace Quarn::Domain::User

QUARN_INSTANTIATE_USER_RECORD_TABLE(Quarn::Domain::User::Wallet);
