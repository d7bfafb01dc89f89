#pragma once
// The lottery's client: the lineups on offer, a draw, and a unit exchange. The
// connector has applied the answer's user-data delta (wallets, units, pieces)
// before the answer arrives here.
//
// Each success hands the answer on (nullptr when it is of another class; nothing
// when the callback is empty). A draw is reported to analytics after its answer
// was handed on, whether or not there was a callback. Only the unit exchange
// takes a failure action, which runs before the connector's own handling; every
// other failure is the connector's alone. Stateless. Main thread only.

#include "src/Api/Client/GachaShop/GachaApiResponse.h"
#include "src/Api/Client/GachaShop/GachaPost.h"

#include <functional>
#include <memory>

namespace Quarn::Api::Connector {

class IGachaApi {
public:
    using RollSucceeded = std::function<void(std::shared_ptr<const Response::GachaRollApiResponse>)>;
    using UnitExchangeSucceeded = std::function<void(std::shared_ptr<const Response::GachaUnitExchangeApiResponse>)>;
    using Failed = std::function<void()>;

    virtual ~IGachaApi() = default;

    // "Gacha/Roll", POST of the body.
    virtual void RequestRoll(const Post::IGachaRollPost& iGachaRollPost, RollSucceeded iSucceeded) = 0;
    // "Gacha/UnitExchange", POST of the body.
    virtual void RequestUnitExchange(const Post::IGachaUnitExchangePost& iPost, UnitExchangeSucceeded iSucceeded,
                                     Failed iFailed) = 0;
};

class GachaApi final : public IGachaApi {
public:
    using LineupSucceeded = std::function<void(std::shared_ptr<const Response::GachaLineupApiResponse>)>;

    // "Gacha/Lineup", GET.
    void RequestLineup(LineupSucceeded iSucceeded);
    void RequestRoll(const Post::IGachaRollPost& iGachaRollPost, RollSucceeded iSucceeded) override;
    void RequestUnitExchange(const Post::IGachaUnitExchangePost& iPost, UnitExchangeSucceeded iSucceeded,
                             Failed iFailed) override;
};

} // namespace Quarn::Api::Connector
