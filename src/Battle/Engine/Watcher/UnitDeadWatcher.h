#pragma once
// Follows the allies the unit manager puts on the lane and records their deaths:
// a fallen supporter sets IsDeadSupporter, any other fallen unit adds its unit
// id once. Each unit's death listener ends with the unit. Main thread only.

#include "src/Battle/Engine/Watcher/IUnitDeadWatcher.h"

#include "engine/core/Handle.h"
#include "engine/rx/CompositeDisposable.h"

#include <memory>

namespace AppBattle::Units {
class UnitBase;
} // namespace AppBattle::Units

namespace AppBattle {

class UnitDeadWatcher final : public IUnitDeadWatcher {
public:
    explicit UnitDeadWatcher(std::vector<std::int32_t> deadUnitList = {}) : deadUnitList(std::move(deadUnitList)) {}
    ~UnitDeadWatcher() override { m_Subscriptions.Dispose(); }
    UnitDeadWatcher(const UnitDeadWatcher&) = delete;
    UnitDeadWatcher& operator=(const UnitDeadWatcher&) = delete;

    // Listens to the live unit manager's spawns (nothing without one); a second
    // call listens once only.
    void Initialize() override;
    const std::vector<std::int32_t>& DeadUnitList() const override { return deadUnitList; }
    bool IsDeadSupporter() const override { return m_IsDeadSupporter; }
    void SetIsDeadSupporter(bool value) override { m_IsDeadSupporter = value; }

    // Records the death of the unit.
    void AddUnit(const Engine::Handle<Units::UnitBase>& unitBase);

private:
    std::vector<std::int32_t> deadUnitList;
    bool m_IsDeadSupporter = false;
    Rx::CompositeDisposable m_Subscriptions;
    // Expires with the watcher: a unit outliving it reports to nobody.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace AppBattle
