#pragma once
// The developer's own description of a battle, independent of the server: the
// stage, its enemies and the player's team by slot. The debug battle launcher
// fills the shared record; the battle's debug ally set-up reads its team.
// Development builds only. Main thread only.

#if QUARN_DEVELOPMENT_BUILD

#include "src/Battle/Presentation/Model/IBattleStage.h"
#include "src/Battle/Presentation/Model/IBattleStageEnemy.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace BattleDebug {

class BattleData {
public:
    // The player's (or an opponent's) team, by slot number.
    class TeamData {
    public:
        // One slot's unit; every value 0 when not set.
        struct SlotData {
            std::int32_t _unitId = 0;
            std::int32_t _unitLevel = 0;
            std::int32_t _unitRarity = 0;
            std::int32_t _unitRank = 0;
            std::int32_t _unitSkill1Level = 0;
            std::int32_t _unitSkill2Level = 0;
            std::int32_t _unitSkill3Level = 0;
        };

        std::map<std::int32_t, SlotData> _slotDataDic;
    };

    // The process-wide shared record, made on first use and kept for the run.
    static BattleData& _battleData();

    std::int32_t _eventId = 0;
    std::int32_t _stageId = 0;
    std::shared_ptr<Quarn::Domain::Battle::Model::IBattleStage> _battleStage;
    std::vector<std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStageEnemy>> _battleStageEnemies;
    TeamData _teamData;
    // An opposing player's team: made empty, never filled.
    TeamData _vsPlayerTeamData;
};

} // namespace BattleDebug

#endif
