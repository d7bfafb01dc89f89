/*
 * Holds one lazily built preselection behind a static pointer, so what one scene stores is still
 * there for the next.
 */
#include "src/Domain/QuestSelect/Data/QuestParameter.h"

namespace Quarn::Domain::QuestSelect::Data {

std::unique_ptr<QuestParameter> QuestParameter::s_instance;

QuestParameter& QuestParameter::Instance() {
    if (!s_instance) {
        s_instance.reset(new QuestParameter());
    }
    return *s_instance;
}

// References taken from Instance or GetData dangle after this.
void QuestParameter::Delete() { s_instance.reset(); }

void QuestParameter::SetData(std::int32_t iChapterId, std::int32_t iStageId, QuestGroupType::eQuestGroupType iQuestType,
                             std::int32_t iStageMode, std::int32_t iEventId) {
    // Data lists the stage first, the parameters the chapter.
    m_data = Data{iStageId, iChapterId, iQuestType, iStageMode, iEventId};
}

} // namespace Quarn::Domain::QuestSelect::Data
