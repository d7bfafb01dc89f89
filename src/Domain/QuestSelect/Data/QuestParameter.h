#pragma once
// The quest to preselect when the quest selection scene next opens: written by
// another scene just before it loads the quest selection (the battle's lose and
// retire paths among them), read once by the quest screen as it starts, then
// dropped with Delete. Survives scene changes. Main thread only.

#include "src/Api/Client/Common/QuestGroupType.h"

#include <cstdint>
#include <memory>

namespace Quarn::Domain::QuestSelect::Data {

class QuestParameter {
public:
    struct Data {
        std::int32_t StageId = 0;
        std::int32_t ChapterId = 0;
        // None: nothing preselected.
        QuestGroupType::eQuestGroupType QuestType = QuestGroupType::eQuestGroupType::None;
        std::int32_t StageMode = 0;
        std::int32_t EventId = 0;
    };

    // The preselection, created (all zero) on first use and after Delete.
    static QuestParameter& Instance();
    // Drops the preselection; the next Instance() is a fresh one.
    static void Delete();

    // Stores the quest to preselect.
    void SetData(std::int32_t iChapterId, std::int32_t iStageId, QuestGroupType::eQuestGroupType iQuestType,
                 std::int32_t iStageMode, std::int32_t iEventId);
    const Data& GetData() const { return m_data; }

private:
    QuestParameter() = default;

    Data m_data;
    static std::unique_ptr<QuestParameter> s_instance;
};

} // namespace Quarn::Domain::QuestSelect::Data
