#pragma once
// Base of the compiled compositions: an engine component that owns one
// AfterEffectsInstance over its class's shared resource and advances it at
// most once per engine frame, whether it drives itself (each Update while
// updateEnabled is set) or a caller drives it through UpdateManually.
//
// When the component is enabled with _enablePlay set (the default), it plays
// its current cut from the start: nested compositions and self-starting
// indicators start this way when their object becomes active.

#include "src/Common/AfterEffectsToVelde/AfterEffectsInstance.h"

#include "engine/core/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace AfterEffectsToVelde {

class AfterEffectsAnimation : public Engine::Component {
public:
    using Callback = std::function<void()>;

    // Creates the instance over GetResource() and binds it; nothing when it
    // exists.
    void Initialize();
    bool isInitialized() const noexcept { return _instance != nullptr; }
    AfterEffectsInstance* instance() const noexcept { return _instance.get(); }

    // Rewinds to the named cut (the current one without a name) with the
    // stored callbacks, plays, and writes the first frame unless the
    // component has already advanced in this engine frame.
    void Play();
    void Play(const std::optional<std::string>& cutName);
    void Pause();
    bool isPlaying() const noexcept { return _instance && _instance->isPlaying(); }

    // Taken at the next Play. Return the component for chaining.
    AfterEffectsAnimation& SetLoopCallback(Callback callback);
    AfterEffectsAnimation& SetEndCallback(Callback callback);
    // The instance must exist (after Initialize or Play); without one it
    // throws Engine::InvalidOperationException.
    void AddCallback(int frame, Callback callback);
    void SetNormalizedTime(float t);

    float currentFrame() const noexcept { return _instance ? _instance->currentFrame() : 0.0f; }
    const std::string& currentCutName();

    // The display name: as set, else the class's name.
    const std::string& name() const override;

    bool enablePlay() const noexcept { return _enablePlay; }
    void SetEnablePlay(bool value) noexcept { _enablePlay = value; }
    bool updateEnabled() const noexcept { return _updateEnabled; }
    void SetUpdateEnabled(bool value) noexcept { _updateEnabled = value; }

    // Pose every layer at the composition's first frame, or at its end.
    virtual void SetFirstFrame() = 0;
    virtual void SetEndFrame() = 0;
    // Binds the layers to the resource's curves.
    virtual void InitializeInstance(AfterEffectsInstance& instance) = 0;
    // The composition's shared resource, built on the first call.
    virtual std::shared_ptr<AfterEffectsResource> GetResource() = 0;
    // Forgets the name and the instance.
    virtual void Dispose();
    bool IsDisposed() const noexcept { return _instance == nullptr; }
    // Advances once per engine frame at most (see the top of this file).
    virtual void UpdateManually(float deltaTime);

protected:
    AfterEffectsAnimation() = default;

    virtual void OnPlay() {}
    virtual void OnPreUpdate(float deltaTime) { static_cast<void>(deltaTime); }
    virtual void OnPostUpdate(float deltaTime) { static_cast<void>(deltaTime); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    bool _enablePlay = true;

private:
    mutable std::string _name;
    bool _updateEnabled = false;
    std::unique_ptr<AfterEffectsInstance> _instance;
    std::int64_t _lastUpdateFrame = -2147483647;
    Callback _loopCallback;
    Callback _endCallback;
};

} // namespace AfterEffectsToVelde
