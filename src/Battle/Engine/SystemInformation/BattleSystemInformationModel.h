#pragma once
// The 25 banner texts, one per trigger, in the triggers' order.

#include "src/Battle/Engine/SystemInformation/IBattleSystemInformationModel.h"

#include <string_view>
#include <vector>

namespace Quarn::Domain::Battle::Model {

class BattleSystemInformationModel final : public IBattleSystemInformationModel {
public:
    struct Data {
        InfomationTriggerCondition Condition;
        std::string Message;
    };

    BattleSystemInformationModel();

    std::string GetText(InfomationTriggerCondition trigger) const override;
    // The same text, read in place (valid as long as the model).
    std::string_view TextOf(InfomationTriggerCondition trigger) const noexcept;
    std::optional<std::string> GetText(MasterModel::VictoryCondition condition) const override;

    const std::vector<Data>& DataList() const noexcept { return _dataList; }

private:
    std::vector<Data> _dataList;
};

} // namespace Quarn::Domain::Battle::Model
