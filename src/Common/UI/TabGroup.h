#pragma once
// A tab bar: the tabs under it (found when it wakes, active ones in hierarchy
// order, keyed 0, 1, 2, ...) with one selected. A tap on another tab selects
// it and calls the group's button callback with its key; a tap on the
// selected tab changes nothing. ForceTabChanged selects and calls back even
// for the selected key. The selection survives disabling and is shown again
// when the group is enabled.

#include "src/Common/UI/Tab.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>
#include <vector>

namespace Common::UI {

class TabGroup : public Engine::Component {
public:
    std::vector<Engine::Handle<Tab>> m_tabs;
    std::function<void(int)> m_buttonEvent;
    int m_nowSelectId = 0;

    void Initialize() { ForceTabChanged(0); }
    // Selects `key` and calls the button callback with it; then shows the
    // selection as it stands after the callback (a callback that selects
    // another tab wins).
    void ForceTabChanged(int key);
    // Every tab's button callback.
    void OnTabChanged(int key);
    // Shows the current selection again.
    void UpdateStatus() { ChangeTabSelected(m_nowSelectId); }
    void ChangeTabSelected(int key);
    void SetButtonEvent(std::function<void(int)> callback) { m_buttonEvent = std::move(callback); }
    void SetSelectChangeEvent(const std::function<void(Tab&)>& callback);
    int NowSelectId() const { return m_nowSelectId; }

protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace Common::UI
