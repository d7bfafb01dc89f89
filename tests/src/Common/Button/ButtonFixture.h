#pragma once
// The buttons' world: the sound tests' world (a runtime on a manual clock and a
// mixer that records what the sound manager plays) with a scripted input
// source, an event system and an overlay canvas over the whole screen.

#include "tests/src/App/Sound/SoundFixture.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <memory>
#include <string>
#include <utility>

namespace ButtonTests {

class ButtonFixture : public SoundTests::SoundFixture {
protected:
    ButtonFixture() {
        Engine::Input::SetSource(source);
        eventSystem = Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        PlaceManager();
        canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas")->AddComponent<Engine::Canvas>();
        Frames(1);
    }
    ~ButtonFixture() override { Engine::Input::SetSource(nullptr); }

    // The middle of the screen, where the canvas's centre is.
    static Engine::Vector2 Centre() {
        return {static_cast<float>(Engine::Screen::width()) / 2.0f,
                static_cast<float>(Engine::Screen::height()) / 2.0f};
    }

    // A rectangle of `size` centred `offset` from its parent's centre, showing
    // an image (a raycast target).
    static Engine::Handle<Engine::GameObject> MakeImageObject(std::string name,
                                                              const Engine::Handle<Engine::Transform>& parent,
                                                              Engine::Vector2 size,
                                                              Engine::Vector2 offset = Engine::Vector2::Zero()) {
        auto object = Engine::GameObject::Create<Engine::RectTransform>(std::move(name), parent);
        auto rect = Engine::HandleCast<Engine::RectTransform>(object->transform());
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(offset);
        object->AddComponent<Engine::Image>();
        return object;
    }

    // One finger: down, moved, lifted, each followed by one frame.
    void Press(Engine::Vector2 at, double seconds = kFrame) {
        source->Press(0, at);
        Frames(1, seconds);
    }
    void MoveTo(Engine::Vector2 at, double seconds = kFrame) {
        source->Move(0, at);
        Frames(1, seconds);
    }
    void Release(double seconds = kFrame) {
        source->Release(0);
        Frames(1, seconds);
    }
    void Tap(Engine::Vector2 at) {
        Press(at);
        Release();
    }

    std::shared_ptr<Engine::InputSource> source = std::make_shared<Engine::InputSource>();
    Engine::Handle<Engine::EventSystem> eventSystem;
    Engine::Handle<Engine::Canvas> canvas;
};

} // namespace ButtonTests
