#pragma once
// The texts of the battle's announcement banners. A text may hold "{0}", which
// the banner fills with a unit's name or a count as a formatting argument.

#include "src/Battle/Engine/SystemInformation/InfomationTriggerCondition.h"
#include "src/Data/MasterModel/Stage/StageEnums.h"

#include <optional>
#include <string>

namespace Quarn::Domain::Battle::Model {

class IBattleSystemInformationModel {
public:
    virtual ~IBattleSystemInformationModel() = default;

    // The text of that trigger; empty when it has none.
    virtual std::string GetText(InfomationTriggerCondition trigger) const = 0;
    // The goal banner of a stage of that victory condition; none for a value
    // that is no victory condition.
    virtual std::optional<std::string> GetText(MasterModel::VictoryCondition condition) const = 0;
};

} // namespace Quarn::Domain::Battle::Model
