/*
 * Queues raw input events in call order until TakeEvents hands over the whole batch; nothing is
 * checked or merged here, as Input does that when it applies them.
 */
#include "engine/input/InputSource.h"

#include <utility>

namespace Engine {

void InputSource::Press(int fingerId, Vector2 position) {
    m_events.push_back(InputEvent{InputEvent::Kind::Press, fingerId, position, KeyCode::None, {}});
}

void InputSource::Move(int fingerId, Vector2 position) {
    m_events.push_back(InputEvent{InputEvent::Kind::Move, fingerId, position, KeyCode::None, {}});
}

void InputSource::Release(int fingerId) {
    m_events.push_back(InputEvent{InputEvent::Kind::Release, fingerId, {}, KeyCode::None, {}});
}

void InputSource::Cancel(int fingerId) {
    m_events.push_back(InputEvent{InputEvent::Kind::Cancel, fingerId, {}, KeyCode::None, {}});
}

void InputSource::KeyDown(KeyCode key) { m_events.push_back(InputEvent{InputEvent::Kind::KeyDown, 0, {}, key, {}}); }

void InputSource::KeyUp(KeyCode key) { m_events.push_back(InputEvent{InputEvent::Kind::KeyUp, 0, {}, key, {}}); }

// Empty text is not queued, so it does not make Empty() false.
void InputSource::TypeText(std::string text) {
    if (!text.empty()) {
        m_events.push_back(InputEvent{InputEvent::Kind::Text, 0, {}, KeyCode::None, std::move(text)});
    }
}

// The delta travels in the event's position field, where Input reads it for this kind.
void InputSource::Scroll(Vector2 delta) {
    m_events.push_back(InputEvent{InputEvent::Kind::Scroll, 0, delta, KeyCode::None, {}});
}

// The swap empties the queue and hands over its storage without copying events, so each event is
// delivered once.
std::vector<InputEvent> InputSource::TakeEvents() {
    std::vector<InputEvent> taken;
    taken.swap(m_events);
    return taken;
}

} // namespace Engine
