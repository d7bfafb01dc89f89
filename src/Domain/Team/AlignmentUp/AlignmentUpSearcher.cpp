/*
 * Collects the distinct alignment ids of a unit set, looks up the bonus row of each and keeps
 * those that enough units carry. The per-unit records build on that result: every record is
 * offered every active bonus and keeps the ones that target it. Search stores the set in the
 * searcher and GetSameAlignmentUnit reads it there, so the latter depends on an earlier search.
 */
#include "src/Domain/Team/AlignmentUp/AlignmentUpSearcher.h"

#include "src/Domain/Team/AlignmentUp/AlignmentUpStatus.h"

#include <algorithm>

namespace Quarn::Domain::AlignmentUp {

namespace {

bool Carries(const Chara::IUnitData& unit, int alignmentId) {
    const auto& alignments = unit.Alignments();
    return std::any_of(alignments.begin(), alignments.end(),
                       [alignmentId](const auto& row) { return row && row->AlignmentId == alignmentId; });
}

} // namespace

std::optional<StatusList> AlignmentUpSearcher::Search(const UnitDataList& unitDataList) {
    // Returns before the set is stored, so an empty request leaves the previous set in place.
    if (unitDataList.empty()) return std::nullopt;
    searchTargetUnitList = unitDataList;

    std::vector<int> alignmentIds;
    for (const auto& unit : searchTargetUnitList) {
        if (!unit) continue;
        for (const auto& alignment : unit->Alignments()) {
            if (!alignment) continue;
            // A linear search over a vector keeps first-seen order, which sets the order of the
            // bonuses.
            if (std::find(alignmentIds.begin(), alignmentIds.end(), alignment->AlignmentId) == alignmentIds.end()) {
                alignmentIds.push_back(alignment->AlignmentId);
            }
        }
    }

    StatusList statuses;
    const auto& table = MasterModel::AlignmentUpStatuses::GetInstance();
    for (const int alignmentId : alignmentIds) {
        const auto row = table.GetData(alignmentId, true);
        if (!row) continue;
        UnitDataList targets = GetSameAlignmentUnit(*row);
        // With a condition of 3, two carriers are skipped and three pass.
        if (static_cast<std::int64_t>(targets.size()) < row->EffectConditionValue) continue;
        statuses.push_back(
            std::make_shared<AlignmentUpStatus>(row->Name, row->EffectType, row->EffectValue, std::move(targets)));
    }
    // May be an empty list, unlike the nullopt for an empty set.
    return statuses;
}

std::optional<UnitList> AlignmentUpSearcher::GetAlignmentUpRateEachUnits(const UnitDataList& unitDataList) {
    const auto statuses = Search(unitDataList);
    if (!statuses || statuses->empty()) return std::nullopt;

    std::vector<std::int32_t> unitIds;
    for (const auto& status : *statuses) {
        for (const auto& unit : status->TargetUnits()) {
            // Compared by unit id, so two entries with the same id share one record. Targets hold
            // no null, as GetSameAlignmentUnit drops them.
            if (std::find(unitIds.begin(), unitIds.end(), unit->UnitId()) == unitIds.end()) {
                unitIds.push_back(unit->UnitId());
            }
        }
    }

    UnitList result;
    result.reserve(unitIds.size());
    for (const std::int32_t unitId : unitIds) {
        auto unit = std::make_shared<AlignmentUpUnit>(unitId);
        for (const auto& status : *statuses) unit->AddAlignmentUpStatus(status);
        result.push_back(std::move(unit));
    }
    return result;
}

UnitDataList AlignmentUpSearcher::GetSameAlignmentUnit(const MasterModel::AlignmentUpStatusesData& row) const {
    UnitDataList units;
    for (const auto& unit : searchTargetUnitList) {
        if (unit && Carries(*unit, row.AlignmentId)) units.push_back(unit);
    }
    return units;
}

} // namespace Quarn::Domain::AlignmentUp
