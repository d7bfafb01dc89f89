#pragma once
// The developer start-up runner that a scene started directly (not through the
// title flow) waits for before it runs the scene initialisers: it reports when
// its start-up steps (master data, user data ...) have finished.

namespace CommonSceneManager {

class IDebugInitializeProcessor {
public:
    virtual ~IDebugInitializeProcessor() = default;
    virtual bool IsInitialized() const = 0;
};

} // namespace CommonSceneManager
