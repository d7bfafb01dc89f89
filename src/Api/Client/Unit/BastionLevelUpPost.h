#pragma once
// The body of bastion training: the four training levels the player chose, each
// compared, when the body is made, with the player's current level in the user
// tables. A level equal to the current one is kept as 0 (unchanged) and not
// sent; the others are sent, in this order and only those:
// "StrategyAttackLevel", "StrategyAttackChargeLevel", "BaseMaxPointRateLevel",
// "BaseChargePointRateLevel". Note that the constructor takes the base
// charge-point-rate level before the base max-point-rate level, while the form
// writes them the other way round.

#include "src/Api/Client/Common/IPostData.h"

#include <cstdint>

namespace Quarn::Api::Post {

class IBastionLevelUpPost : public IPostData {
public:
    // Whether any level changed; with none the training screen sends nothing.
    virtual bool NeedApiConnect() const = 0;
};

class BastionLevelUpPost final : public IBastionLevelUpPost {
public:
    BastionLevelUpPost(std::int32_t battleStrategyAttackLevel, std::int32_t battleStrategyAttackChargeLevel,
                       std::int32_t battleBaseChargePointRateLevel, std::int32_t battleBaseMaxPointRateLevel);

    bool NeedApiConnect() const override;
    FormFields GetPostData() const override;

private:
    std::int32_t _battleStrategyAttackLevel;
    std::int32_t _battleStrategyAttackChargeLevel;
    std::int32_t _battleBaseChargePointRateLevel;
    std::int32_t _battleBaseMaxPointRateLevel;
};

} // namespace Quarn::Api::Post
