#pragma once
// The kinds of quest. The quest screens own them; the request clients read them
// to report cleared and skipped stages.

#include <cstdint>

namespace Quarn::Domain::QuestSelect::Data {

class QuestGroupType {
public:
    QuestGroupType() = delete;

    enum class eQuestGroupType : std::int32_t {
        None = 0,
        Story = 1,
        Event = 2,
        EventBoss = 3,
        Special = 4,
        Survival = 5,
    };
};

} // namespace Quarn::Domain::QuestSelect::Data
