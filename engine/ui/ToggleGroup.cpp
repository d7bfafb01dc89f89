/*
 * Holds the registered toggles and turns them off through Toggle::Set, so each one updates its own
 * graphic and listeners. Set in turn reads ActiveToggles and m_forceOff to decide whether a toggle
 * may go off, so control passes back and forth between the two classes.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace Engine {

void ToggleGroup::RegisterToggle(const Handle<Toggle>& toggle) {
    if (toggle && std::find(m_toggles.begin(), m_toggles.end(), toggle) == m_toggles.end()) {
        m_toggles.push_back(toggle);
    }
}

void ToggleGroup::UnregisterToggle(const Handle<Toggle>& toggle) { std::erase(m_toggles, toggle); }

void ToggleGroup::NotifyToggleOn(const Handle<Toggle>& toggle, bool sendCallback) {
    // A copy: the toggles' listeners may join or leave the group.
    const std::vector<Handle<Toggle>> toggles = m_toggles;
    for (const Handle<Toggle>& other : toggles) {
        if (other && other != toggle && other->isOn()) {
            other->Set(false, sendCallback);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(m_toggles.begin(), m_toggles.end(), [](const Handle<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Handle<Toggle>> ToggleGroup::ActiveToggles() const {
    std::vector<Handle<Toggle>> on;
    for (const Handle<Toggle>& toggle : m_toggles) {
        if (toggle && toggle->isOn()) {
            on.push_back(toggle);
        }
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool previous = m_forceOff;
    // Lifts the refusal in Toggle::Set, without which the last toggle still on would stay on.
    m_forceOff = true;
    const std::vector<Handle<Toggle>> toggles = m_toggles;
    for (const Handle<Toggle>& toggle : toggles) {
        if (toggle) {
            toggle->Set(false, sendCallback);
        }
    }
    // Puts back the earlier value, not false, so a nested call from a listener leaves the outer
    // loop's override in place.
    m_forceOff = previous;
}

void ToggleGroup::EnsureValidState() {
    if (m_allowSwitchOff) {
        return;
    }
    const auto on = ActiveToggles();
    if (on.size() > 1) {
        // The first one stays on, so the others' Set(false) calls are accepted.
        NotifyToggleOn(on.front());
    }
}

void ToggleGroup::Start() { EnsureValidState(); }

} // namespace Engine
