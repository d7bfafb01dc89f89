/*
 * Creates an AfterEffectsInstance on first need, restarts it on Play and steps it from the
 * engine's Update or from a caller. Both paths meet in UpdateManually, which advances a playing
 * instance and wraps each step in the OnPreUpdate and OnPostUpdate hooks. Callbacks are kept here,
 * not in the instance, so they outlast Dispose and reach the next one through Rewind.
 */
#include "src/Common/AfterEffectsToVelde/AfterEffectsAnimation.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Time.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace AfterEffectsToVelde {

namespace {

// The class's own name, without its namespaces.
std::string ClassName(const std::type_info& type) {
    // __cxa_demangle allocates its result with malloc, hence the free below, which also accepts
    // null. "Ae2Velde::TitleLogo" gives "TitleLogo"; a failed demangling falls back to the raw
    // type name.
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    const auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

} // namespace

void AfterEffectsAnimation::Initialize() {
    if (_instance) {
        return;
    }
    // Lets a new instance update even in an engine frame where the previous one already advanced.
    _lastUpdateFrame = -2147483647;
    _instance = std::make_unique<AfterEffectsInstance>(GetResource());
    InitializeInstance(*_instance);
}

void AfterEffectsAnimation::Play() { Play(std::nullopt); }

void AfterEffectsAnimation::Play(const std::optional<std::string>& cutName) {
    Initialize();
    _instance->Rewind(cutName, _endCallback, _loopCallback);
    OnPlay();
    _instance->Play();
    // Must follow the instance's Play, since UpdateManually returns early while nothing is
    // playing.
    UpdateManually(0.0f);
}

void AfterEffectsAnimation::Pause() {
    if (_instance) {
        _instance->Pause();
    }
}

AfterEffectsAnimation& AfterEffectsAnimation::SetLoopCallback(Callback callback) {
    _loopCallback = std::move(callback);
    return *this;
}

AfterEffectsAnimation& AfterEffectsAnimation::SetEndCallback(Callback callback) {
    _endCallback = std::move(callback);
    return *this;
}

void AfterEffectsAnimation::AddCallback(int frame, Callback callback) {
    if (!_instance) {
        throw Engine::InvalidOperationException("AddCallback needs the animation's instance: Initialize or Play first");
    }
    _instance->AddCallback(frame, std::move(callback));
}

void AfterEffectsAnimation::SetNormalizedTime(float t) {
    if (_instance) {
        _instance->SetNormalizedTime(t);
    }
}

const std::string& AfterEffectsAnimation::currentCutName() {
    Initialize();
    return _instance->currentCutName();
}

const std::string& AfterEffectsAnimation::name() const {
    if (_name.empty()) {
        _name = ClassName(typeid(*this));
    }
    return _name;
}

void AfterEffectsAnimation::Dispose() {
    _name.clear();
    _instance.reset();
}

void AfterEffectsAnimation::UpdateManually(float deltaTime) {
    if (!_instance || !_instance->isPlaying()) {
        return;
    }
    const std::int64_t frame = Engine::Time::FrameCount();
    if (_lastUpdateFrame >= frame) {
        return;
    }
    // Recorded before the hooks run, so a nested call in the same frame returns at once.
    _lastUpdateFrame = frame;
    OnPreUpdate(deltaTime);
    _instance->UpdatePerFrame(deltaTime);
    OnPostUpdate(deltaTime);
}

// Overwrites an earlier SetUpdateEnabled(false), so callers that drive the component themselves
// must clear the flag after Awake.
void AfterEffectsAnimation::Awake() { _updateEnabled = true; }

void AfterEffectsAnimation::OnEnable() {
    if (_enablePlay) {
        Play(std::nullopt);
    }
}

void AfterEffectsAnimation::Update() {
    if (_updateEnabled) {
        UpdateManually(Engine::Time::DeltaTime());
    }
}

} // namespace AfterEffectsToVelde
