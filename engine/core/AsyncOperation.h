#pragma once
// An operation that completes on a later frame: a scene load or unload.
// Awaitable in a routine (`co_await op`), pollable with IsDone().

#include <functional>
#include <string>
#include <vector>

namespace Engine {

namespace Detail {
struct World;
} // namespace Detail

class AsyncOperation {
public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    bool IsDone() const noexcept { return m_done; }
    // 0 while queued, 1 once done.
    float Progress() const noexcept { return m_done ? 1.0f : 0.0f; }
    // True when the operation could not be carried out (the reason was logged);
    // it is then also done.
    bool HasFailed() const noexcept { return m_failed; }
    const std::string& Error() const noexcept { return m_error; }

    // Calls `onCompleted` when the operation completes, or at once when it
    // already has.
    void OnCompleted(std::function<void(const AsyncOperation&)> onCompleted);

private:
    friend class Runtime;
    friend class SceneManager;
    friend struct Detail::World;
    void Complete();
    void Fail(std::string error);

    bool m_done = false;
    bool m_failed = false;
    std::string m_error;
    std::vector<std::function<void(const AsyncOperation&)>> m_onCompleted;
};

} // namespace Engine
