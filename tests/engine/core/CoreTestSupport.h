#pragma once
// A runtime on a manual clock, and a component that writes down every callback.

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CoreTest {

using Journal = std::vector<std::string>;

class RuntimeTest : public ::testing::Test {
public:
    explicit RuntimeTest(Engine::RuntimeOptions options = {}) {
        auto clock = std::make_unique<Engine::ManualClock>();
        m_clock = clock.get();
        m_runtime = std::make_unique<Engine::Runtime>(std::move(clock), std::move(options));
    }

    // One frame of `seconds` on the manual clock.
    void Step(double seconds = 1.0 / 60.0) {
        m_clock->Advance(seconds);
        m_runtime->Tick();
    }
    void Steps(int frames, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) {
            Step(seconds);
        }
    }

    // Declared before the runtime, so that the callbacks of the runtime's
    // shutdown still have it.
    Journal journal;
    Engine::ManualClock* m_clock = nullptr;
    std::unique_ptr<Engine::Runtime> m_runtime;
};

// Writes "<tag>.<Callback>" into the journal for every callback, and runs
// the hook set for a callback, if any.
class Recorder : public Engine::Component {
public:
    Recorder(Journal& journal, std::string tag) : m_journal(&journal), m_tag(std::move(tag)) {}

    Journal& journal() { return *m_journal; }

    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onLateUpdate, onEnable, onDisable, onDestroy;

public:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    void Note(const char* what, const std::function<void(Recorder&)>& hook) {
        m_journal->push_back(m_tag + "." + what);
        if (hook) {
            hook(*this);
        }
    }

    Journal* m_journal;
    std::string m_tag;
};

} // namespace CoreTest
