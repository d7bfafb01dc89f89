#include "engine/rx/FrameTimeline.h"

#include "engine/rx/FrameClock.h"
#include "engine/rx/Unit.h"
#include "engine/rx/detail/ObserverList.h"

#include <utility>

namespace Rx {

FrameTimeline::FrameTimeline() : m_subscriptions(std::make_shared<detail::ObserverList<Unit>>()) {}

FrameTimeline::~FrameTimeline() {
    if (FrameClock::Bound() == this) {
        FrameClock::Bind(nullptr);
    }
    m_subscriptions->Clear();
}

void FrameTimeline::Pump(float deltaTime, float unscaledDeltaTime) {
    ++m_frameCount;
    m_deltaTime = deltaTime;
    m_unscaledDeltaTime = unscaledDeltaTime;
    m_time += deltaTime;
    m_unscaledTime += unscaledDeltaTime;
    if (m_subscriptions->Empty()) {
        return;
    }
    struct PumpingScope {
        explicit PumpingScope(bool& flag) : pumping(flag), was(flag) { pumping = true; }
        ~PumpingScope() { pumping = was; }
        bool& pumping;
        bool was;
    } scope(m_pumping);
    // A callback that throws is detached, and its error, with no handler to
    // take it, is logged.
    m_subscriptions->Next(Unit{});
}

Disposable FrameTimeline::Subscribe(std::function<void()> onFrame) {
    auto entry = m_subscriptions->Add(Observer<Unit>([onFrame = std::move(onFrame)](const Unit&) { onFrame(); }));
    return detail::ObserverList<Unit>::Handle(m_subscriptions, entry);
}

} // namespace Rx
