#pragma once
// Finds the alignment bonuses a set of units (a deck's six cells, the supporter
// included) activates, and the bonus each unit of the set takes part in. A new
// searcher serves one request.

#include "src/Domain/Team/AlignmentUp/AlignmentUpUnit.h"
#include "src/Domain/Team/AlignmentUp/IAlignmentUpStatus.h"

#include <optional>
#include <vector>

namespace Quarn::Domain::AlignmentUp {

using StatusList = std::vector<std::shared_ptr<const IAlignmentUpStatus>>;
using UnitList = std::vector<std::shared_ptr<IAlignmentUpUnit>>;

class AlignmentUpSearcher {
public:
    // The active bonuses in the order their alignments first appear over the
    // units' alignments; none for an empty set. An alignment without a bonus row,
    // or carried by fewer units than its condition, is skipped.
    std::optional<StatusList> Search(const UnitDataList& unitDataList);

    // One bonus record per unit that takes part in an active bonus, in the order
    // the units first appear among the bonuses' targets; none when no bonus is
    // active.
    std::optional<UnitList> GetAlignmentUpRateEachUnits(const UnitDataList& unitDataList);

    // The units of the last searched set that carry the row's alignment, in set
    // order, each once.
    UnitDataList GetSameAlignmentUnit(const MasterModel::AlignmentUpStatusesData& row) const;

private:
    UnitDataList searchTargetUnitList;
};

} // namespace Quarn::Domain::AlignmentUp
