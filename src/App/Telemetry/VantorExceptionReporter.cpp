#include "src/App/Telemetry/VantorExceptionReporter.h"

#include "src/App/Telemetry/FaultlogLogsSender.h"
#include "src/App/Telemetry/VantorAppInitializer.h"
#include "src/Data/UserModel/User.h"

#include "engine/base/Format.h"

#include <execinfo.h>

#include <cstdlib>
#include <mutex>
#include <string>

struct VantorExceptionReporter::Shared {
    std::mutex mutex;
    std::string userId;
};

namespace {

thread_local bool t_Reporting = false;

// The calls that led to the log entry, one per line, innermost first, without
// the reporter's and the logger's own frames.
std::string StackTrace() {
    constexpr int kMaxFrames = 48;
    constexpr int kOwnFrames = 4;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    std::string trace;
    char** symbols = backtrace_symbols(frames, count);
    if (symbols == nullptr) return trace;
    for (int i = kOwnFrames; i < count; ++i) {
        if (!trace.empty()) trace += '\n';
        trace += symbols[i];
    }
    std::free(symbols);
    return trace;
}

} // namespace

void VantorExceptionReporter::Awake() {
    if (!KeepOnlyInstance()) return;
    m_Shared = std::make_shared<Shared>();
    Quarn::Domain::UserModel::User::Instance()
        .UserId
        .Subscribe([shared = m_Shared](const std::string& userId) {
            const std::lock_guard lock(shared->mutex);
            shared->userId = userId;
        })
        .AddTo(*this);
    // The listener holds what it reads, so a call still running on another
    // thread when this component goes finds it alive.
    m_Listener = Engine::Log::AddListener([shared = m_Shared](Engine::LogType type, std::string_view condition) {
        if (type != Engine::LogType::Error && type != Engine::LogType::Exception) return;
        // Dropped anyway while the family is unavailable; no trace is taken for it.
        if (t_Reporting || !VantorAppInitializer::IsAvailable()) return;
        t_Reporting = true;
        if (condition.find("SecurityException") != std::string_view::npos) {
            std::string userId;
            {
                const std::lock_guard lock(shared->mutex);
                userId = shared->userId;
            }
            FaultlogLogsSender::LogException(Engine::Format("MemoryError Detect uuid = {0}", userId));
        } else {
            FaultlogLogsSender::LogException(std::string(condition) + "\n" + StackTrace());
        }
        t_Reporting = false;
    });
}

void VantorExceptionReporter::OnDestroy() {
    if (m_Listener != 0) Engine::Log::RemoveListener(m_Listener);
    m_Listener = 0;
}
