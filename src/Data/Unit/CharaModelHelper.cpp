/*
 * Turns a unit and a sort choice into what a list cell draws. The frame is found by going from the
 * unit to its rank and on to the rank's atlas entry. The label and the text are each chosen from
 * the same SortType in separate methods, so a change to one needs the matching change in the
 * other.
 */
#include "src/Data/Unit/CharaModelHelper.h"

#include "src/Data/Unit/IUnitData.h"

#include "src/Data/Sprite/SpriteManager.h"
#include "src/Data/ValueObject/Rank.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Quarn::Domain::Chara {

namespace {

std::optional<std::string_view> MemberName(SortType sortType) {
    // With no default case, a compiler that checks enum switches can point out a member left out;
    // a number that is no member falls through to nullopt.
    switch (sortType) {
    case SortType::レベル:
        return "レベル";
    case SortType::戦力:
        return "戦力";
    case SortType::覚醒:
        return "覚醒";
    case SortType::レアリティ:
        return "レアリティ";
    case SortType::攻撃力:
        return "攻撃力";
    case SortType::HP:
        return "HP";
    case SortType::脚力:
        return "脚力";
    case SortType::五十音順:
        return "五十音順";
    case SortType::出撃pt:
        return "出撃pt";
    }
    return std::nullopt;
}

std::string NameOrNumber(SortType sortType) {
    if (const auto name = MemberName(sortType)) return std::string(*name);
    return std::to_string(static_cast<std::int32_t>(sortType));
}

} // namespace

std::shared_ptr<Engine::Sprite> CharaModelHelper::GetFrameSprite(const IUnitData* unitData) {
    // The null test comes first so that the rank is not read through a null pointer.
    if (unitData == nullptr || unitData->Rank().Value() == 0) return nullptr;
    return GetFrameSprite(unitData->Rank());
}

std::shared_ptr<Engine::Sprite> CharaModelHelper::GetFrameSprite(const ValueObject::Rank& rank) {
    const auto& frame = rank.CharaFrame();
    return SpriteManager::GetSprite(frame.Atlas, frame.Name, "", false, false);
}

std::shared_ptr<Engine::Sprite> CharaModelHelper::GetCharaSprite(const IUnitData* unitData) {
    if (unitData == nullptr || unitData->UnitId() == 0) return nullptr;
    return SpriteManager::GetSprite(SpriteManager::Atlas::None, "battle_sample_chara_1",
                                    "Sprites/01_permanent/battle/chara_icon/chara_sample/chara_sample", false, false);
}

std::string CharaModelHelper::GetStatusName(SortType sortType) {
    // GetStatusValue shows the level for both of these sorts, so their own names would mislabel
    // the number.
    if (sortType == SortType::五十音順 || sortType == SortType::レアリティ) return "レベル";
    return NameOrNumber(sortType);
}

std::string CharaModelHelper::GetStatusValue(const IUnitData& unitData, SortType sortType) {
    switch (sortType) {
    case SortType::戦力:
        return Engine::Format("{0}", unitData.Strength().Value());
    case SortType::覚醒:
        // 覚醒 shows the rank number, the same value that picks the frame.
        return Engine::Format("{0}", unitData.Rank().Value());
    case SortType::攻撃力:
        return Engine::Format("{0}", unitData.Attack());
    case SortType::HP:
        return Engine::Format("{0}", unitData.MaxHp());
    case SortType::脚力:
        return Engine::Format("{0}", unitData.WalkSpeed());
    case SortType::出撃pt:
        return Engine::Format("{0}", unitData.Cost());
    case SortType::レベル:
    case SortType::レアリティ:
    case SortType::五十音順:
        return Engine::Format("{0}", unitData.Level());
    }
    // Each SortType listed above has returned by now, so the log names the value by its number,
    // and the level still gives the cell a text.
    Engine::Log::Error("Don`t Supported SortType : " + NameOrNumber(sortType));
    return Engine::Format("{0}", unitData.Level());
}

} // namespace Quarn::Domain::Chara
