#pragma once
// The deck a battle is fought with: the six cells in slot order and the borrowed
// supporter, if any. The battle carries it unchanged into its result model.

#include "src/Data/Model/Chara/IUnitCellModel.h"
#include "src/Data/Supporter/ISupporterData.h"

#include <memory>
#include <vector>

namespace Quarn::Domain::Team::Model {

class ITeamDeckModel {
public:
    virtual ~ITeamDeckModel() = default;

    // The six cells in slot order; an empty slot is a cell with unit id 0 or less.
    virtual const std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>>& TeamCellModels() const = 0;
    // The borrowed supporter, or null.
    virtual std::shared_ptr<const Quarn::Domain::Chara::ISupporterData> Supporter() const = 0;
};

} // namespace Quarn::Domain::Team::Model
