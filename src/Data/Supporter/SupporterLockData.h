#pragma once
// Whether a rentable supporter may be chosen for today's survival run. While a
// supporter is locked into the run (the lock record names its lender and slot),
// that supporter is the chosen one when the record says it is locked, and every
// other supporter is refused.

#include "src/Api/Client/BattleSupport/BattleSupporterApiResponse.h"

namespace Quarn::Domain::Chara {

class ISupporterLockData {
public:
    virtual ~ISupporterLockData() = default;

    virtual bool IsSelectedLock() const = 0;
    virtual bool IsUnSelectedLock() const = 0;
};

class SupporterLockData final : public ISupporterLockData {
public:
    using Supporter = Api::Response::BattleSupporterUnitApiResponse::Supporter;
    using LockBattleSupporter = Api::Response::SurvivalBattleSupporterUnitApiResponse::LockBattleSupporter;

    // The lock of `supporter` under the lock record (nullptr: none). With no lock
    // both flags are false.
    SupporterLockData(const Supporter& supporter, const LockBattleSupporter* lock);
    SupporterLockData(bool isSelectedLock, bool isUnSelectedLock)
        : m_IsSelectedLock(isSelectedLock), m_IsUnSelectedLock(isUnSelectedLock) {}

    bool IsSelectedLock() const override { return m_IsSelectedLock; }
    bool IsUnSelectedLock() const override { return m_IsUnSelectedLock; }

    // A supporter is locked in: the record is present, its slot is 1 or more and
    // its friend id is not empty.
    static bool ExistLockBattleSupporter(const LockBattleSupporter* lock);

private:
    bool m_IsSelectedLock = false;
    bool m_IsUnSelectedLock = false;
};

} // namespace Quarn::Domain::Chara
