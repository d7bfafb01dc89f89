#pragma once
// Forwards error and exception log entries to the crash-reporting client.
//
// The first copy to wake is the singleton and is kept across scene loads;
// later copies destroy themselves. From its wake-up to its destruction every
// entry of type error or exception is reported through
// FaultlogLogsSender::LogException (and so only while the analytics client
// family is available): an entry whose text contains "SecurityException" as
// "MemoryError Detect uuid = " and the signed-in user's id alone, any other as
// its text, a line break and the stack trace of the call that logged it.
// Warnings, assertions and information entries are never reported.
//
// Threads: the engine's log calls listeners on the thread that wrote the
// entry, so forwarding may happen on any thread. The user id it reports is a
// copy the reporter keeps in step with the user model on the main thread,
// under a lock, so a worker never reads the model while the main thread
// changes it. An entry written while that thread is already reporting one (a
// failing report that logs) is not reported again.

#include "src/App/Singleton/SingletonBehaviour.h"

#include "engine/base/Log.h"

#include <memory>
#include <string_view>

class VantorExceptionReporter final : public SingletonBehaviour<VantorExceptionReporter> {
public:
    static constexpr std::string_view ClassName = "VantorExceptionReporter";

    struct Shared;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Shared> m_Shared;
    Engine::Log::ListenerId m_Listener = 0;
};
