#pragma once
// The player's wallet: free and paid diamonds, prize items and coins, each a
// reactive value clamped to its cap. The caps start at the values below and
// come from the limit settings once master data is loaded (SetLimits).
//
// An amount is published once per change, already clamped: a subscriber never
// sees a value above its cap. When a record is applied, the paid diamonds are
// clamped first, so when paid and free together pass the diamond cap it is the
// free part that gives way.
//
// Clear resets the amounts in place (subscriptions survive it); the caps and
// the last applied record stay. Main thread only.

#include "src/Data/UserUpdate/UserTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"

#include "engine/rx/ReactiveProperty.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Domain::User {

struct WalletData {
    Rx::ReactiveProperty<std::uint64_t> FreeDiamond;
    Rx::ReactiveProperty<std::uint64_t> PaidDiamond;
    Rx::ReactiveProperty<std::uint64_t> PrizeItem;
    Rx::ReactiveProperty<std::uint64_t> Coin;
};

class Wallet final : public Usecase::UserRecordTable<Wallet, WalletData, Quarn::Api::Response::User::Wallet> {
public:
    // Process-wide caps; only SetLimits changes them.
    // Paid and free diamonds together.
    static inline std::uint64_t DIAMOND_MAX = 9'999'999;
    static inline std::uint64_t PRIZETOKEN_MAX = 99'999'999;
    static inline std::uint64_t COIN_MAX = 99'999'999;

    static constexpr std::string_view TableName = "Wallet";

    // Paid + free diamonds.
    std::uint64_t Diamond() const;
    Rx::ReadOnlyReactiveProperty<std::uint64_t> FreeDiamond() const { return PrivateData.FreeDiamond; }
    Rx::ReadOnlyReactiveProperty<std::uint64_t> PaidDiamond() const { return PrivateData.PaidDiamond; }
    Rx::ReadOnlyReactiveProperty<std::uint64_t> PrizeItem() const { return PrivateData.PrizeItem; }
    Rx::ReadOnlyReactiveProperty<std::uint64_t> Coin() const { return PrivateData.Coin; }

    // Paid = min(v, DIAMOND_MAX); the free part is then lowered so that both
    // together stay within DIAMOND_MAX.
    void SetPaidDiamond(std::uint64_t v);
    // Free = v, lowered so that paid and free together stay within DIAMOND_MAX.
    void SetFreeDiamond(std::uint64_t v);
    void SetPrizeItem(std::uint64_t v);
    void SetCoin(std::uint64_t v);

    // Applies a record (paid, then free, prize items, coins) and keeps it as
    // the last record.
    void SetWalletData(const Quarn::Api::Response::User::Wallet& data);

    // Loads the three caps from the limit settings ("user_diamond_max",
    // "user_prize_item_max", "user_coin_max") and re-applies the last record.
    // A limit the settings lack, or one below zero, keeps the cap it had (and
    // is logged): no cap falls to 0 because a row is missing.
    void SetLimits();

    // Whether Diamond() + iAddDiamond stays below DIAMOND_MAX (a total equal to
    // the cap is refused).
    bool IsAddOK(std::int64_t iAddDiamond) const;

    // The delta's record: SetWalletData.
    void Reflection(const Quarn::Api::Response::User::Wallet& record) { SetWalletData(record); }

    // The four amounts to 0, in place.
    void Clear() override;

private:
    // The values after clamping, published in order: paid, free, prize, coin.
    void Publish(std::uint64_t paid, std::uint64_t free, std::uint64_t prizeItem, std::uint64_t coin);

    std::optional<Quarn::Api::Response::User::Wallet> lastData;
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_RECORD_TABLE(Quarn::Domain::User::Wallet);
