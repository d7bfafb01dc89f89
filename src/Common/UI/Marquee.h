#pragma once
// A text line that scrolls when it is wider than its box (the component's own
// rectangle): it waits WAIT_TIME, scrolls left at ANIMATION_SPEED until its
// right end meets the box's, waits WAIT_TIME, jumps back and repeats. Every
// change of the text's content starts this over; a text no wider than its box
// never moves. The text is the one set, else the first text under the
// component; without one it stays idle.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace Common::UI {

class Marquee : public Engine::Component {
public:
    enum class MarqueeState { None = 0, StartWait = 1, Animation = 2, EndWait = 3 };

    static constexpr float WAIT_TIME = 1.0f;
    static constexpr float ANIMATION_SPEED = 30.0f;

    Engine::Handle<Engine::Text> _target;
    bool isMarquee = false;
    Engine::Handle<Engine::RectTransform> parentRect;
    Engine::Handle<Engine::RectTransform> targetRect;
    float elapsedTime = 0.0f;
    MarqueeState state = MarqueeState::None;

    void OnUpdateMessage();

protected:
    void Start() override;
    void Update() override;

private:
    void ResetScroll();
    void SetTargetX(float x);

    bool m_watching = false;
    std::string m_lastText;
};

} // namespace Common::UI
