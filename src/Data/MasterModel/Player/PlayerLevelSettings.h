#pragma once
// The player level curve: per level, the experience that rises to it from the
// level below and the stamina maximum at it.

#include "src/Data/Master/Base/AbstractMaster.h"

#include <cstdint>
#include <memory>

namespace Quarn::Domain::MasterModel {

struct PlayerLevelSettingsData final : App::IHavePrimaryKey<std::int32_t> {
    std::int32_t Level = 0;
    // The experience needed to rise from the level below to this one.
    std::int32_t Exp = 0;
    std::int32_t StaminaMax = 0;

    std::int32_t GetPrimaryKey() const override { return Level; }
    static constexpr auto Fields() {
        return App::FieldList(App::Field{"Level", &PlayerLevelSettingsData::Level},
                              App::Field{"Exp", &PlayerLevelSettingsData::Exp},
                              App::Field{"StaminaMax", &PlayerLevelSettingsData::StaminaMax});
    }
};

class PlayerLevelSettings final
    : public App::AbstractMaster<PlayerLevelSettings, PlayerLevelSettingsData, std::int32_t> {
public:
    std::string GetTableName() const override { return "PlayerLevelSettings"; }

    // The number of rows of the shared instance.
    static std::int32_t Length();
    // The first row of the shared instance with that level, or null.
    static std::shared_ptr<const Data> GetData(std::int32_t level);

    // The experience gathered within the current level: the total minus the Exp
    // of every row up to and including nowLevel. Negative when the total lies
    // below that sum (totals the server keeps consistent never do). In 64 bits:
    // the sum of a long curve may pass the 32-bit range.
    std::int64_t GetCurrentExp(std::int32_t nowLevel, std::int64_t nowTotalExp) const;
    // The Exp of the level after nowLevel; 0 at the highest level.
    std::int32_t GetNeedExpForNextLevel(std::int32_t nowLevel) const;
};

} // namespace Quarn::Domain::MasterModel

QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::PlayerLevelSettings);
