/*
 * Looks up special stage progress by StageId alone, hands out the shared challenge counter, and
 * rebuilds the battle's position map whenever its record arrives.
 */
#include "src/Data/User/Stage/SpecialStageTables.h"

#include <algorithm>

namespace Quarn::Domain::User {

std::shared_ptr<const SpecialStage> SpecialStageList::GetStage(std::int32_t stageId) const {
    return FindRow([&](const SpecialStage& row) { return row.StageId() == stageId; });
}

std::int32_t SpecialStageList::LastestStageId() const {
    // On an empty list max_element returns end(), which must not be dereferenced below.
    if (m_Rows->empty()) {
        return 1;
    }
    // Compares ids, so list order doesn't matter: 3, 7, 5 gives 7.
    const auto highest = std::max_element(m_Rows->begin(), m_Rows->end(),
                                          [](const auto& a, const auto& b) { return a->StageId() < b->StageId(); });
    return (*highest)->StageId();
}

std::shared_ptr<const SpecialStageChallenge> SpecialStageChallengeList::GetStage() const {
    // Rows have no key to search by, so the front row is the counter.
    return m_Rows->empty() ? nullptr : m_Rows->front();
}

void SpecialStageBattle::Reflection(const Quarn::Api::Response::User::SpecialStageBattle& record) {
    UserRecordTable::Reflection(record);
    m_Slot = MakeSlotMap(record);
}

} // namespace Quarn::Domain::User

QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::SpecialStageList);
QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::SpecialStageChallengeList);
QUARN_INSTANTIATE_USER_RECORD_TABLE(Quarn::Domain::User::SpecialStageBattle);
