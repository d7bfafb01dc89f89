#include "engine/rx/FrameTimeline.h"

#include "engine/rx/FrameClock.h"
#include "engine/rx/Observer.h"

#include <exception>
#include <utility>

namespace Rx {

namespace {

class FunctionFrameNode final : public detail::FrameNode {
public:
    explicit FunctionFrameNode(std::function<void()> onFrame) : m_onFrame(std::move(onFrame)) {}
    void OnFrame() override { m_onFrame(); }

private:
    void ReleaseTarget() noexcept override { std::function<void()> released = std::move(m_onFrame); }

    std::function<void()> m_onFrame;
};

} // namespace

FrameTimeline::FrameTimeline() = default;

FrameTimeline::~FrameTimeline() {
    if (FrameClock::Bound() == this) {
        FrameClock::Bind(nullptr);
    }
    m_subscriptions.Clear();
}

void FrameTimeline::Frames::Pump() noexcept {
    const std::size_t end = BeginDelivery();
    for (std::size_t i = 0; i < end; ++i) {
        PrefetchTarget(i + kPrefetchAhead, end);
        auto* node = static_cast<detail::FrameNode*>(TargetAt(i));
        if (node == nullptr) {
            continue;
        }
        // A callback that throws is detached, and its error, with no handler
        // to take it, is logged.
        try {
            node->OnFrame();
        } catch (...) {
            Detach(node);
            detail::ReportUnhandled(std::current_exception());
        }
    }
    EndDelivery();
}

void FrameTimeline::Pump(float deltaTime, float unscaledDeltaTime) {
    ++m_frameCount;
    m_deltaTime = deltaTime;
    m_unscaledDeltaTime = unscaledDeltaTime;
    m_time += deltaTime;
    m_unscaledTime += unscaledDeltaTime;
    if (m_subscriptions.Empty()) {
        return;
    }
    struct PumpingScope {
        explicit PumpingScope(bool& flag) : pumping(flag), was(flag) { pumping = true; }
        ~PumpingScope() { pumping = was; }
        bool& pumping;
        bool was;
    } scope(m_pumping);
    m_subscriptions.Pump();
}

Disposable FrameTimeline::Subscribe(std::function<void()> onFrame) {
    return Subscribe(new FunctionFrameNode(std::move(onFrame)));
}

Disposable FrameTimeline::Subscribe(detail::FrameNode* node) {
    m_subscriptions.Append(node, node);
    return detail::SubscriptionNode::Handle(node);
}

} // namespace Rx
