/*
 * Compares one supporter with the lock record to set its two flags, which stay false when no valid
 * lock exists.
 */
#include "src/Data/Supporter/SupporterLockData.h"

namespace Quarn::Domain::Chara {

SupporterLockData::SupporterLockData(const Supporter& supporter, const LockBattleSupporter* lock) {
    if (!ExistLockBattleSupporter(lock)) return;
    const bool isLocked = supporter.FriendId == lock->FriendId && supporter.Slot == lock->Slot;
    // A matching supporter whose record has IsLock false gets neither flag.
    m_IsSelectedLock = isLocked && lock->IsLock;
    m_IsUnSelectedLock = !isLocked;
}

bool SupporterLockData::ExistLockBattleSupporter(const LockBattleSupporter* lock) {
    return lock != nullptr && lock->Slot >= 1 && !lock->FriendId.empty();
}

} // namespace Quarn::Domain::Chara
