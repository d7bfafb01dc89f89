#pragma once
// The player's progress through the scripted tutorial: the last step passed and
// whether the tutorial runs, each a reactive value. The tutorial counts as
// finished when IsTutorial is false. A new instance holds None and false; Clear
// sets, in place, IsTutorial true and then Status None. Main thread only.

#include "src/Data/UserUpdate/UserTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"

#include "engine/rx/ReactiveProperty.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quarn::Domain::User {

// Tutorial::eStatus. Grows as the tutorial passes its steps. The server may send
// a value that is no member; it is kept as it came.
enum class TutorialStatus : std::int32_t {
    None = 0,
    ClearedFirstBattle = 1,
    ClearedSecondBattle = 2,
    ReceivedMissionReward = 3,
    UnitEquipped = 4,
    UnitLeveledUp = 5,
    UnitSkillLeveledUp = 6,
    DrewGacha = 7,
};

struct TutorialData {
    Rx::ReactiveProperty<TutorialStatus> Status{TutorialStatus::None};
    Rx::ReactiveProperty<bool> IsTutorial{false};
};

class Tutorial final : public Usecase::UserRecordTable<Tutorial, TutorialData, Quarn::Api::Response::User::Tutorial> {
public:
    using eStatus = TutorialStatus;

    static constexpr std::string_view TableName = "Tutorial";

    Rx::ReadOnlyReactiveProperty<eStatus> Status() const { return PrivateData.Status; }
    Rx::ReadOnlyReactiveProperty<bool> IsTutorial() const { return PrivateData.IsTutorial; }

    // Status from the record, then IsTutorial = (the record's IsTutorial is 1).
    void Reflection(const Quarn::Api::Response::User::Tutorial& record);
    void Clear() override;
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_RECORD_TABLE(Quarn::Domain::User::Tutorial);
