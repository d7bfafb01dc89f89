#pragma once
// The widgets' world: the sound tests' world (a runtime on a manual clock and
// a mixer recording what the sound manager plays) with a scripted touch
// source, an event system and a canvas over the whole screen.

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

namespace WidgetTests {

class WidgetFixture : public SoundTests::SoundFixture {
protected:
    WidgetFixture() {
        Engine::Input::SetSource(source);
        eventSystem = Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        PlaceManager();
        canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas")->AddComponent<Engine::Canvas>();
        Frames(1);
    }
    ~WidgetFixture() override { Engine::Input::SetSource(nullptr); }

    // The screen point `offset` from the middle of the screen (the canvas's centre).
    static Engine::Vector2 Screen(Engine::Vector2 offset = {}) {
        return {static_cast<float>(Engine::Screen::width()) / 2.0f + offset.x,
                static_cast<float>(Engine::Screen::height()) / 2.0f + offset.y};
    }

    // A rectangle of `size` centred `offset` from its parent's centre.
    static Engine::Handle<Engine::GameObject> MakeObject(std::string name,
                                                         const Engine::Handle<Engine::Transform>& parent,
                                                         Engine::Vector2 size, Engine::Vector2 offset = {}) {
        auto object = Engine::GameObject::Create<Engine::RectTransform>(std::move(name), parent);
        auto rect = Engine::HandleCast<Engine::RectTransform>(object->transform());
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(offset);
        return object;
    }
    // The same showing an image (a raycast target).
    static Engine::Handle<Engine::GameObject> MakeImageObject(std::string name,
                                                              const Engine::Handle<Engine::Transform>& parent,
                                                              Engine::Vector2 size, Engine::Vector2 offset = {}) {
        auto object = MakeObject(std::move(name), parent, size, offset);
        object->AddComponent<Engine::Image>();
        return object;
    }

    // A finger down for one frame and lifted, then one frame more.
    void Tap(Engine::Vector2 at) {
        source->Press(0, at);
        Frames(1);
        source->Release(0);
        Frames(1);
    }

    // Whether the tap sound (and nothing else) sounded in the last frame.
    bool HeardTap() const { return LastFramesAt(kTapLevel); }
    bool HeardNothing() const { return LastFramesAt(0.0f); }
    // Lets a quarter-second effect end.
    void Quiet() { Frames(20); }

    std::shared_ptr<Engine::InputSource> source = std::make_shared<Engine::InputSource>();
    Engine::Handle<Engine::EventSystem> eventSystem;
    Engine::Handle<Engine::Canvas> canvas;
};

} // namespace WidgetTests
