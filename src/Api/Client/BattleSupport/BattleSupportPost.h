#pragma once
// The bodies of the changes to the player's own lending slots.

#include "src/Api/Client/Common/IPostData.h"

#include <cstdint>

namespace Quarn::Api::Post {

class IBattleSupportSetUnitPost : public IPostData {
public:
    virtual std::int32_t Slot() const = 0;
    virtual std::int32_t UnitId() const = 0;
};

class IBattleSupportUnSetUnitPost : public IPostData {
public:
    virtual std::int32_t Slot() const = 0;
};

// Puts a unit into a lending slot: "Slot", "UnitId".
class BattleSupportSetUnitPost final : public IBattleSupportSetUnitPost {
public:
    BattleSupportSetUnitPost(std::int32_t slot, std::int32_t unitId) : m_Slot(slot), m_UnitId(unitId) {}

    std::int32_t Slot() const override { return m_Slot; }
    std::int32_t UnitId() const override { return m_UnitId; }
    FormFields GetPostData() const override;

private:
    std::int32_t m_Slot;
    std::int32_t m_UnitId;
};

// Takes the unit out of a lending slot: "Slot".
class BattleSupportUnSetUnitPost final : public IBattleSupportUnSetUnitPost {
public:
    explicit BattleSupportUnSetUnitPost(std::int32_t slot) : m_Slot(slot) {}

    std::int32_t Slot() const override { return m_Slot; }
    FormFields GetPostData() const override;

private:
    std::int32_t m_Slot;
};

} // namespace Quarn::Api::Post
