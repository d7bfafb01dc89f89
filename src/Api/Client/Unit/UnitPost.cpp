/*
 * Turns the typed arguments of the unit requests into named text fields, with numbers written by
 * Decimal and slot lists joined into one string. Most bodies fill m_Fields in the constructor and
 * later hand out copies of it, so the arguments are not needed again.
 */
#include "src/Api/Client/Unit/UnitPost.h"

#include "src/Api/Client/Common/PostFieldText.h"

namespace Quarn::Api::Post {

using PostFieldText::Decimal;

UnitRankUpPost::UnitRankUpPost(std::int32_t unitId, std::int32_t rank)
    : m_UnitId(unitId), m_Rank(rank), m_Fields{{"UnitId", Decimal(unitId)}, {"Rank", Decimal(rank)}} {}

UnitLevelUpPost::UnitLevelUpPost(std::int32_t unitId, std::int32_t level)
    : m_Fields{{"UnitId", Decimal(unitId)}, {"Level", Decimal(level)}} {}

UnitSkillLevelUpPost::UnitSkillLevelUpPost(std::int32_t unitId, std::int32_t skillNumber, std::int32_t level)
    : m_Fields{{"UnitId", Decimal(unitId)}, {"SkillNumber", Decimal(skillNumber)}, {"Level", Decimal(level)}} {}

UnitRarityUpPost::UnitRarityUpPost(std::int32_t unitId) : m_UnitId(unitId), m_Fields{{"UnitId", Decimal(unitId)}} {}

UnitExchangePost::UnitExchangePost(std::int32_t unitId) : m_UnitId(unitId), m_Fields{{"UnitId", Decimal(unitId)}} {}

SimpleLevelUpPost::SimpleLevelUpPost(std::int32_t unitId, std::int32_t unitLevel, SkillLevelMap skillLevels,
                                     const std::vector<std::int32_t>& equipmentSlots)
    : m_UnitId(unitId), m_UnitLevel(unitLevel), m_SkillLevelDict(std::move(skillLevels)),
      m_EquipmentSlots(PostFieldText::JoinComma(equipmentSlots)) {
    // For unit 7, level 0, skills {1, 3} and {2, 5} and slots 1 and 4, the fields are UnitId=7,
    // EquipmentSlots=1,4, SkillNumber1=3 and SkillNumber2=5; UnitLevel is left out.
    m_Fields.Add("UnitId", Decimal(m_UnitId));
    m_Fields.Add("EquipmentSlots", m_EquipmentSlots);
    if (m_UnitLevel > 0) m_Fields.Add("UnitLevel", Decimal(m_UnitLevel));
    for (const auto& [skillNumber, level] : m_SkillLevelDict) {
        m_Fields.Add("SkillNumber" + Decimal(skillNumber), Decimal(level));
    }
}

UnitEquipmentPost::UnitEquipmentPost(std::int32_t unitId, const std::vector<std::int32_t>& equipmentSlots)
    : m_UnitId(unitId), m_EquipmentSlots(PostFieldText::JoinComma(equipmentSlots)) {}

// Builds a fresh set from the stored id and joined slots, so no FormFields member is kept.
FormFields UnitEquipmentPost::GetPostData() const {
    return FormFields{{"UnitId", Decimal(m_UnitId)}, {"EquipmentSlots", m_EquipmentSlots}};
}

} // namespace Quarn::Api::Post
