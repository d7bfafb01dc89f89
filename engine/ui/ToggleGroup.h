#pragma once
// Keeps at most one of its toggles on (see Toggle.h). With allowSwitchOff
// (false by default) every toggle may be off; without it, one toggle stays
// on once one has been on, and when the group wakes with several on, all but
// the first registered are turned off. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace Engine {

class Toggle;

class ToggleGroup final : public Component {
public:
    bool allowSwitchOff() const noexcept { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool value) noexcept { m_allowSwitchOff = value; }

    void RegisterToggle(const Handle<Toggle>& toggle);
    void UnregisterToggle(const Handle<Toggle>& toggle);
    // Turns every other toggle off, reporting their changes when sendCallback.
    void NotifyToggleOn(const Handle<Toggle>& toggle, bool sendCallback = true);

    bool AnyTogglesOn() const;
    // The toggles that are on, in registration order.
    std::vector<Handle<Toggle>> ActiveToggles() const;
    // Turns every toggle off, allowSwitchOff or not.
    void SetAllTogglesOff(bool sendCallback = true);
    // Keeps the rule: without allowSwitchOff and with more than one on, all
    // but the first are turned off.
    void EnsureValidState();

    const std::vector<Handle<Toggle>>& toggles() const noexcept { return m_toggles; }

protected:
    void Start() override;

private:
    friend class Toggle;
    bool m_allowSwitchOff = false;
    bool m_forceOff = false;
    std::vector<Handle<Toggle>> m_toggles;
};

} // namespace Engine
