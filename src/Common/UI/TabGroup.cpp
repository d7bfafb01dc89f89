/*
 * Keeps one key selected among the tabs found in Awake. A click goes from the tab to OnTabChanged,
 * which drops the current key, then to ForceTabChanged, which stores the key, runs the group's
 * callback and updates the tabs.
 */
#include "src/Common/UI/TabGroup.h"

#include "engine/core/GameObject.h"

namespace Common::UI {

void TabGroup::Awake() {
    m_tabs = gameObject()->GetComponentsInChildren<Tab>();
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        m_tabs[i]->Initialize(static_cast<int>(i));
        m_tabs[i]->SetButtonEvent([this](int key) { OnTabChanged(key); });
    }
}

void TabGroup::OnEnable() { ChangeTabSelected(m_nowSelectId); }

void TabGroup::ForceTabChanged(int key) {
    m_nowSelectId = key;
    if (m_buttonEvent) {
        m_buttonEvent(key);
    }
    // Reads the member again instead of key: if the callback for key 1 forces key 2, this outer
    // call also shows 2.
    ChangeTabSelected(m_nowSelectId);
}

void TabGroup::OnTabChanged(int key) {
    if (key != m_nowSelectId) {
        ForceTabChanged(key);
    }
}

// Changes only how the tabs look, not the stored selection; a key that no tab has leaves them all
// unselected.
void TabGroup::ChangeTabSelected(int key) {
    for (const auto& tab : m_tabs) {
        if (tab) {
            tab->ChangeSelected(tab->Key == key);
        }
    }
}

// Reaches only tabs already in m_tabs, so it has no effect before Awake, and it does not redraw
// them.
void TabGroup::SetSelectChangeEvent(const std::function<void(Tab&)>& callback) {
    for (const auto& tab : m_tabs) {
        if (tab) {
            tab->SetSelectChangeEvent(callback);
        }
    }
}

} // namespace Common::UI
