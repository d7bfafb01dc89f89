#include "engine/services/Toast.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/services/OverlayCanvas.h"

#include <algorithm>
#include <deque>

namespace Engine {

namespace {

struct Queued {
    std::string text;
    double start = 0.0;
    double end = 0.0;
};

struct ToastState {
    std::vector<std::string> history;
    std::deque<Queued> queue;
};

ProcessGlobal<ToastState> s_Toasts{"the toasts"};

} // namespace

void Toast::Show(std::string_view text) {
    OverlayCanvas::Attach();
    auto& state = s_Toasts.Get();
    const double now = Time::RealtimeSinceStartup();
    // Those that have gone are forgotten here too, so a run that draws no
    // frames (headless) keeps no more than the toasts still to come.
    while (!state.queue.empty() && state.queue.front().end <= now) {
        state.queue.pop_front();
    }
    const double start = state.queue.empty() ? now : std::max(now, state.queue.back().end);
    state.queue.push_back(Queued{std::string(text), start, start + kToastSeconds});
    state.history.emplace_back(text);
    Log::Info("Toast: " + std::string(text));
}

const std::vector<std::string>& Toast::History() { return s_Toasts.Get().history; }

std::optional<std::string> Toast::Showing(double realTime) {
    auto& queue = s_Toasts.Get().queue;
    while (!queue.empty() && queue.front().end <= realTime) queue.pop_front();
    if (queue.empty() || queue.front().start > realTime) return std::nullopt;
    return queue.front().text;
}

} // namespace Engine
