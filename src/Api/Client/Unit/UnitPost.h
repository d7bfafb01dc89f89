#pragma once
// The bodies of the unit growth requests and of equipping. The unit bodies build
// their fields once, when made, and always hand out those; the equipment body
// builds them on each call. Each body is immutable once made.

#include "src/Api/Client/Common/IPostData.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Quarn::Api::Post {

class IUnitRankUpPost : public IPostData {
public:
    virtual std::int32_t UnitId() const = 0;
    virtual std::int32_t Rank() const = 0;
};

class IUnitLevelUpPost : public IPostData {};

class IUnitSkillLevelUpPost : public IPostData {};

class IUnitRarityUpPost : public IPostData {
public:
    virtual std::int32_t UnitId() const = 0;
};

class IUnitExchangePost : public IPostData {
public:
    virtual std::int32_t UnitId() const = 0;
};

// Skill number to target skill level, in the order the skills were raised.
using SkillLevelMap = std::vector<std::pair<std::int32_t, std::int32_t>>;

class ISimpleLevelUpPost : public IPostData {
public:
    virtual std::int32_t UnitId() const = 0;
    // The target unit level; 0 when the batch did not level the unit.
    virtual std::int32_t UnitLevel() const = 0;
    virtual const SkillLevelMap& SkillLevelDict() const = 0;
    // The equipped slot numbers joined by ",".
    virtual const std::string& EquipmentSlots() const = 0;
};

class IUnitEquipmentPost : public IPostData {
public:
    virtual std::int32_t UnitId() const = 0;
    // The slot numbers joined by ",".
    virtual const std::string& EquipmentSlots() const = 0;
};

// "UnitId", "Rank".
class UnitRankUpPost final : public IUnitRankUpPost {
public:
    UnitRankUpPost(std::int32_t unitId, std::int32_t rank);

    std::int32_t UnitId() const override { return m_UnitId; }
    std::int32_t Rank() const override { return m_Rank; }
    FormFields GetPostData() const override { return m_Fields; }

private:
    std::int32_t m_UnitId;
    std::int32_t m_Rank;
    FormFields m_Fields;
};

// "UnitId", "Level" (the target level).
class UnitLevelUpPost final : public IUnitLevelUpPost {
public:
    UnitLevelUpPost(std::int32_t unitId, std::int32_t level);

    FormFields GetPostData() const override { return m_Fields; }

private:
    FormFields m_Fields;
};

// "UnitId", "SkillNumber", "Level" (the target skill level).
class UnitSkillLevelUpPost final : public IUnitSkillLevelUpPost {
public:
    UnitSkillLevelUpPost(std::int32_t unitId, std::int32_t skillNumber, std::int32_t level);

    FormFields GetPostData() const override { return m_Fields; }

private:
    FormFields m_Fields;
};

// "UnitId".
class UnitRarityUpPost final : public IUnitRarityUpPost {
public:
    explicit UnitRarityUpPost(std::int32_t unitId);

    std::int32_t UnitId() const override { return m_UnitId; }
    FormFields GetPostData() const override { return m_Fields; }

private:
    std::int32_t m_UnitId;
    FormFields m_Fields;
};

// "UnitId".
class UnitExchangePost final : public IUnitExchangePost {
public:
    explicit UnitExchangePost(std::int32_t unitId);

    std::int32_t UnitId() const override { return m_UnitId; }
    FormFields GetPostData() const override { return m_Fields; }

private:
    std::int32_t m_UnitId;
    FormFields m_Fields;
};

// The batch of unit strengthening: "UnitId", "EquipmentSlots" (the slots the
// batch equipped, joined by ",", empty for none), "UnitLevel" only when the
// target level is above 0, then one field per raised skill, named
// "SkillNumber{n}" after its skill number, with the target skill level. A skill
// number given twice throws Engine::DuplicateKeyException.
class SimpleLevelUpPost final : public ISimpleLevelUpPost {
public:
    SimpleLevelUpPost(std::int32_t unitId, std::int32_t unitLevel, SkillLevelMap skillLevels,
                      const std::vector<std::int32_t>& equipmentSlots);

    std::int32_t UnitId() const override { return m_UnitId; }
    std::int32_t UnitLevel() const override { return m_UnitLevel; }
    const SkillLevelMap& SkillLevelDict() const override { return m_SkillLevelDict; }
    const std::string& EquipmentSlots() const override { return m_EquipmentSlots; }
    FormFields GetPostData() const override { return m_Fields; }

private:
    std::int32_t m_UnitId;
    std::int32_t m_UnitLevel;
    SkillLevelMap m_SkillLevelDict;
    std::string m_EquipmentSlots;
    FormFields m_Fields;
};

// "UnitId", "EquipmentSlots" (joined by ",").
class UnitEquipmentPost final : public IUnitEquipmentPost {
public:
    UnitEquipmentPost(std::int32_t unitId, const std::vector<std::int32_t>& equipmentSlots);

    std::int32_t UnitId() const override { return m_UnitId; }
    const std::string& EquipmentSlots() const override { return m_EquipmentSlots; }
    FormFields GetPostData() const override;

private:
    std::int32_t m_UnitId;
    std::string m_EquipmentSlots;
};

} // namespace Quarn::Api::Post
