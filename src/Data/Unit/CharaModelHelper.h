#pragma once
// What a unit list cell shows of a unit: its frame sprite, and the label and text
// of the status the list is sorted by. Main thread only (sprite loading).

#include "src/Data/Unit/CharaEnums.h"

#include <memory>
#include <string>

namespace Engine {
class Sprite;
} // namespace Engine

namespace Quarn::Domain::ValueObject {
class Rank;
} // namespace Quarn::Domain::ValueObject

namespace Quarn::Domain::Chara {

class IUnitData;

class CharaModelHelper {
public:
    CharaModelHelper() = delete;

    // None for no unit or a unit of rank 0; otherwise the frame of its rank.
    static std::shared_ptr<Engine::Sprite> GetFrameSprite(const IUnitData* unitData);
    // The rank's unit-icon frame, from its atlas with no atlas suffix.
    static std::shared_ptr<Engine::Sprite> GetFrameSprite(const ValueObject::Rank& rank);
    // None for no unit or unit id 0; otherwise the sample picture
    // "battle_sample_chara_1" that stands for every unit.
    static std::shared_ptr<Engine::Sprite> GetCharaSprite(const IUnitData* unitData);

    // The label of a sort: the member's name, レベル for 五十音順 and レアリティ, the
    // number for a value that is no member.
    static std::string GetStatusName(SortType sortType);
    // The unit's value for a sort, as text: integers in plain decimals, floats in
    // their default text (at most 7 significant digits, no trailing zeros). The
    // sorts by rarity and by name, and any value that is no member (logged), show
    // the level.
    static std::string GetStatusValue(const IUnitData& unitData, SortType sortType);
};

} // namespace Quarn::Domain::Chara
