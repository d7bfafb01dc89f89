#pragma once
// The 25 banner texts, one per trigger, in the triggers' order.

#include "src/Battle/Engine/SystemInformation/IBattleSystemInformationModel.h"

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
    std::optional<std::string> GetText(MasterModel::VictoryCondition condition) const override;

    const std::vector<Data>& DataList() const noexcept { return _dataList; }

private:
    std::vector<Data> _dataList;
};

} // namespace Quarn::Domain::Battle::Model
