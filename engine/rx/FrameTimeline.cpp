#include "engine/rx/FrameTimeline.h"

#include "engine/rx/FrameClock.h"
#include "engine/rx/Observer.h"
#include "engine/rx/detail/FramePumpSteps.h"

#include <exception>
#include <utility>

namespace Rx {

namespace detail {

std::uint64_t g_framePumpSteps = 0;

} // namespace detail

namespace {

class FunctionFrameNode final : public detail::FrameNode {
public:
    explicit FunctionFrameNode(std::function<void()> onFrame) : m_onFrame(std::move(onFrame)) {}
    void OnFrame() override { m_onFrame(); }

private:
    void ReleaseTarget() noexcept override { std::function<void()> released = std::move(m_onFrame); }

    std::function<void()> m_onFrame;
};

// The code a place keeps for a node: OnFrame itself where the compiler can
// bind a member function to an object's class (GCC: the final overrider),
// which takes the node as its first argument; elsewhere code that calls it.
detail::SubscriptionList::ErasedRun CallOf([[maybe_unused]] detail::FrameNode* node) noexcept {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
    return reinterpret_cast<detail::SubscriptionList::ErasedRun>(
        (void (*)(detail::FrameNode*))(node->*(&detail::FrameNode::OnFrame)));
#pragma GCC diagnostic pop
#else
    return reinterpret_cast<detail::SubscriptionList::ErasedRun>(+[](detail::FrameNode* target) { target->OnFrame(); });
#endif
}

// What a place with nothing to call (a detached node's) runs.
void Idle(detail::FrameNode*) {}

} // namespace

FrameTimeline::Frames::Frames() noexcept
    : SubscriptionList(reinterpret_cast<detail::SubscriptionList::ErasedRun>(&Idle)) {}

FrameTimeline::FrameTimeline() = default;

FrameTimeline::~FrameTimeline() {
    if (FrameClock::Bound() == this) {
        FrameClock::Bind(nullptr);
    }
    m_subscriptions.Clear();
}

void FrameTimeline::Frames::Pump() noexcept {
    // The steps' count moves as the walk begins and after each call.
    ++detail::g_framePumpSteps;
    const auto callAt = [this](std::size_t offset) {
        // A detached node's place has the idle code.
        auto* node = static_cast<detail::FrameNode*>(TargetAtOffset(offset));
        const ErasedRun run = RunAtOffset(offset);
        // A callback that throws is detached, and its error, with no handler
        // to take it, is logged.
        try {
            reinterpret_cast<void (*)(detail::FrameNode*)>(run)(node);
        } catch (...) {
            Detach(node);
            detail::ReportUnhandled(std::current_exception());
        }
        ++detail::g_framePumpSteps;
    };
    // By bytes into the places, each read anew (TargetAtOffset), two places
    // a turn after an odd one first, so that a turn's step and test serve both.
    const std::size_t count = BeginDelivery();
    const std::size_t endOffset = count * sizeof(Call);
    std::size_t offset = 0;
    if ((count & 1) != 0) {
        callAt(offset);
        offset += sizeof(Call);
    }
    for (; offset != endOffset; offset += 2 * sizeof(Call)) {
        callAt(offset);
        callAt(offset + sizeof(Call));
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
    m_subscriptions.Append(node, node, CallOf(node));
    return detail::SubscriptionNode::Handle(node);
}

} // namespace Rx
