/*
 * Drives the scroll of one text line as a small state machine timed by elapsedTime. Start finds
 * the rectangles, then Update polls the text and advances the current state. OnUpdateMessage
 * measures the text and decides through isMarquee whether the states advance at all, and
 * ResetScroll takes both a new text and a finished cycle back to the first wait.
 */
#include "src/Common/UI/Marquee.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Common::UI {

void Marquee::Start() {
    if (!_target) {
        _target = GetComponentInChildren<Engine::Text>();
    }
    if (!_target) {
        return;
    }
    parentRect = gameObject()->GetComponent<Engine::RectTransform>();
    targetRect = _target->rectTransform();
    m_watching = true;
    m_lastText = _target->text();
    OnUpdateMessage();
}

void Marquee::Update() {
    if (!m_watching || !_target || !parentRect || !targetRect) {
        return;
    }
    // Polled ahead of the isMarquee test, so a short text replaced by a long one begins to scroll.
    if (_target->text() != m_lastText) {
        m_lastText = _target->text();
        OnUpdateMessage();
    }
    if (!isMarquee) {
        return;
    }
    elapsedTime += Engine::Time::DeltaTime();
    switch (state) {
    case MarqueeState::StartWait:
        if (elapsedTime >= WAIT_TIME) {
            state = MarqueeState::Animation;
            elapsedTime = 0.0f;
        }
        break;
    case MarqueeState::Animation: {
        // The position follows from the time spent in this state: a text 200 wide in a box 140
        // wide reaches the limit 140 - 200 = -60 after 2 s.
        const float x = -elapsedTime * ANIMATION_SPEED;
        SetTargetX(x);
        if (x <= parentRect->sizeDelta().x - targetRect->sizeDelta().x) {
            state = MarqueeState::EndWait;
            elapsedTime = 0.0f;
        }
        break;
    }
    case MarqueeState::EndWait:
        if (elapsedTime >= WAIT_TIME) {
            ResetScroll();
        }
        break;
    case MarqueeState::None:
        break;
    }
}

void Marquee::OnUpdateMessage() {
    if (!_target || !parentRect || !targetRect) {
        return;
    }
    // The rectangle takes the text's preferred width first, since the comparison below reads that
    // rectangle.
    targetRect->SetSizeDelta({_target->preferredWidth(), targetRect->sizeDelta().y});
    isMarquee = parentRect->rect().width < targetRect->rect().width;
    ResetScroll();
}

void Marquee::ResetScroll() {
    SetTargetX(0.0f);
    elapsedTime = 0.0f;
    state = MarqueeState::StartWait;
}

void Marquee::SetTargetX(float x) {
    const Engine::Vector3 position = targetRect->localPosition();
    targetRect->SetLocalPosition({x, position.y, 0.0f});
}

} // namespace Common::UI
