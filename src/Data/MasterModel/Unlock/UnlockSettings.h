#pragma once
// Unlock conditions: the story stage, in the normal mode, whose clear unlocks
// what names the row (survival lineups).

#include "src/Data/Master/Base/AbstractMaster.h"

#include <cstdint>
#include <memory>

namespace Quarn::Domain::MasterModel {

struct UnlockSettingsData final : App::IHavePrimaryKey<std::int32_t> {
    std::int32_t UnlockSettingId = 0;
    std::int32_t ChapterId = 0;
    std::int32_t StageId = 0;

    std::int32_t GetPrimaryKey() const override { return UnlockSettingId; }
    static constexpr auto Fields() {
        return App::FieldList(App::Field{"UnlockSettingId", &UnlockSettingsData::UnlockSettingId},
                              App::Field{"ChapterId", &UnlockSettingsData::ChapterId},
                              App::Field{"StageId", &UnlockSettingsData::StageId});
    }
};

class UnlockSettings final : public App::AbstractMaster<UnlockSettings, UnlockSettingsData, std::int32_t> {
public:
    std::string GetTableName() const override { return "UnlockSettings"; }

    // The first row of the shared instance with that id, or null.
    static std::shared_ptr<const Data> Get(std::int32_t iUnlockSettingId);
};

} // namespace Quarn::Domain::MasterModel

QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::UnlockSettings);
