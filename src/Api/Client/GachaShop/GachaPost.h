/*
 * Gives each request an interface with id getters on top of IPostData and one final class behind
 * it, so the client takes the interface and can read both the form fields and the ids from it.
 */
#pragma once
// The bodies of a lottery draw and of a unit exchange in a lineup.

#include "src/Api/Client/Common/IPostData.h"

#include <cstdint>

namespace Quarn::Api::Post {

class IGachaRollPost : public IPostData {
public:
    // GachaApi::RequestRoll reads this besides GetPostData, because its analytics report takes the
    // number and not the field text.
    virtual std::int32_t GachaLineupId() const = 0;
    virtual std::int32_t GachaSettingId() const = 0;
};

class IGachaUnitExchangePost : public IPostData {
public:
    virtual std::int32_t GachaLineupId() const = 0;
    virtual std::int32_t UnitId() const = 0;
};

// Fields "GachaLineupId", "GachaSettingId".
class GachaRollPost final : public IGachaRollPost {
public:
    GachaRollPost(std::int32_t iGachaLineupId, std::int32_t iGachaSettingId);

    std::int32_t GachaLineupId() const override { return m_GachaLineupId; }
    std::int32_t GachaSettingId() const override { return m_GachaSettingId; }
    FormFields GetPostData() const override;

private:
    // Set by the constructor and without a setter, so the getters and GetPostData work from the
    // same values.
    std::int32_t m_GachaLineupId;
    std::int32_t m_GachaSettingId;
};

// Fields "GachaLineupId", "UnitId".
class GachaUnitExchangePost final : public IGachaUnitExchangePost {
public:
    GachaUnitExchangePost(std::int32_t iGachaLineupId, std::int32_t iUnitId);

    std::int32_t GachaLineupId() const override { return m_GachaLineupId; }
    std::int32_t UnitId() const override { return m_UnitId; }
    FormFields GetPostData() const override;

private:
    std::int32_t m_GachaLineupId;
    std::int32_t m_UnitId;
};

} // namespace Quarn::Api::Post
