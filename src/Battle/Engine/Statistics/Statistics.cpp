/*
 * Resets the counters in place, so map references handed out earlier stay valid and read empty.
 */
#include "src/Battle/Engine/Statistics/Statistics.h"

namespace AppBattle {

void Statistics::Clear() {
    deadEnemyCountDict.clear();
    sortieAllyCountDict.clear();
    usedSkillCountDict.clear();
    usedSkillUnitCountDict.clear();
    deadAllyCountDict.clear();
    expUpRate = 0;
}

} // namespace AppBattle
