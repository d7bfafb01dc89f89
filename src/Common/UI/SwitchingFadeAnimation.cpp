/*
 * Cross-fades a list of canvas groups by writing their alpha once a frame. Awake hides the pages,
 * shows page 0 and starts Cycle, which counts an ever-growing id and leaves both the wrapping onto
 * pages and the clamping of alpha to FadeCanvasGroup.
 */
#include "src/Common/UI/SwitchingFadeAnimation.h"

#include "engine/core/ResumableRoutine.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Quarn::Common::UI {

void SwitchingFadeAnimation::Awake() {
    Clear();
    if (_autoAnimation) {
        FadeCanvasGroup(0, 1.0f);
        m_cycle = Engine::StartResumableCoroutine(*this, Cycle());
    }
}

Engine::Routine SwitchingFadeAnimation::Cycle() {
    int id = 0;
    // Alpha change per second, worked out once when the cycle starts, so a later change of
    // _fadeSeconds has no effect on it. With 0.5 seconds the rate is 2, and frames of 0.25 seconds
    // take alpha from 1 to 0.5 to 0.
    const float rate = 1.0f / _fadeSeconds;
    for (;;) {
        co_await Engine::WaitForSeconds(_showSeconds);
        // The outgoing page fades out completely before the next one fades in.
        float a = 1.0f;
        while (a > 0.0f) {
            a -= rate * Engine::Time::DeltaTime();
            FadeCanvasGroup(id, a);
            co_await Engine::NextFrame{};
        }
        a = 0.0f;
        while (a < 1.0f) {
            a += rate * Engine::Time::DeltaTime();
            FadeCanvasGroup(id + 1, a);
            co_await Engine::NextFrame{};
        }
        ++id;
    }
}

void SwitchingFadeAnimation::FadeCanvasGroup(int id, float alpha) {
    if (_canvasGroups.empty()) {
        return;
    }
    const auto count = static_cast<long long>(_canvasGroups.size());
    // The second modulo brings negative ids into range: with 3 pages, -1 gives -1, then 2, the
    // last page. The empty check above keeps count from being zero here.
    const auto index = static_cast<std::size_t>(((static_cast<long long>(id) % count) + count) % count);
    if (const auto& group = _canvasGroups[index]) {
        group->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
    }
}

void SwitchingFadeAnimation::Clear() {
    for (const auto& group : _canvasGroups) {
        if (group) {
            group->SetAlpha(0.0f);
        }
    }
}

} // namespace Quarn::Common::UI
