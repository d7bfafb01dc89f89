#pragma once
// UI trees driven by scripted touches: a runtime on a manual clock, an input
// source, an event system, and a component that writes down the events it gets.

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace UiEventsTest {

// Writes "<event>" for each event it gets.
class EventLog final : public Engine::Component,
                       public Engine::IPointerDownHandler,
                       public Engine::IPointerUpHandler,
                       public Engine::IPointerClickHandler,
                       public Engine::IPointerEnterHandler,
                       public Engine::IPointerExitHandler,
                       public Engine::IDropHandler {
public:
    std::vector<std::string> events;
    Engine::Handle<Engine::GameObject> dropped;

    void OnPointerDown(Engine::PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(Engine::PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(Engine::PointerEventData&) override { events.push_back("click"); }
    void OnPointerEnter(Engine::PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(Engine::PointerEventData&) override { events.push_back("exit"); }
    void OnDrop(Engine::PointerEventData& data) override {
        events.push_back("drop");
        dropped = data.pointerDrag;
    }
};

// Something that can be dragged, writing down its drags.
class DragLog final : public Engine::Component,
                      public Engine::IBeginDragHandler,
                      public Engine::IDragHandler,
                      public Engine::IEndDragHandler {
public:
    std::vector<std::string> events;
    void OnBeginDrag(Engine::PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(Engine::PointerEventData&) override { events.push_back("drag"); }
    void OnEndDrag(Engine::PointerEventData&) override { events.push_back("end"); }
};

class EventsFixture : public ::testing::Test {
protected:
    EventsFixture() : m_runtime(m_clock) {
        Engine::Input::SetSource(source);
        eventSystem = Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    }
    ~EventsFixture() override { Engine::Input::SetSource(nullptr); }

    void Frame(double seconds = 1.0 / 60.0) {
        m_clock.Advance(seconds);
        m_runtime.Tick();
    }

    // The screen is 1334 × 750; an overlay canvas's centre is (667, 375).
    static constexpr Engine::Vector2 kCentre{667.0f, 375.0f};

    static Engine::Handle<Engine::Canvas> MakeCanvas(std::string name, int sortingOrder = 0) {
        auto object = Engine::GameObject::Create<Engine::RectTransform>(std::move(name));
        auto canvas = object->AddComponent<Engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }

    // A rectangle of `size` whose centre sits `centre` from its parent's centre.
    static Engine::Handle<Engine::RectTransform> MakeRect(std::string name,
                                                          const Engine::Handle<Engine::Transform>& parent,
                                                          Engine::Vector2 centre, Engine::Vector2 size) {
        auto object = Engine::GameObject::Create<Engine::RectTransform>(std::move(name), parent);
        auto rect = Engine::HandleCast<Engine::RectTransform>(object->transform());
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(centre);
        return rect;
    }

    // An image (a raycast target) with an event log.
    static Engine::Handle<EventLog> MakeTarget(std::string name, const Engine::Handle<Engine::Transform>& parent,
                                               Engine::Vector2 centre, Engine::Vector2 size) {
        auto rect = MakeRect(std::move(name), parent, centre, size);
        rect->gameObject()->AddComponent<Engine::Image>();
        return rect->gameObject()->AddComponent<EventLog>();
    }

    // A touch of finger 0 at `at`, held for a frame, and lifted.
    void Tap(Engine::Vector2 at) {
        source->Press(0, at);
        Frame();
        source->Release(0);
        Frame();
        Frame();
    }

    // Press at `from`, move in `steps` even steps to `to`, one a frame, release.
    void Drag(Engine::Vector2 from, Engine::Vector2 to, int steps = 6) {
        source->Press(0, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            source->Move(0, from + (to - from) * t);
            Frame();
        }
        source->Release(0);
        Frame();
        Frame();
    }

    std::shared_ptr<Engine::InputSource> source = std::make_shared<Engine::InputSource>();
    Engine::Handle<Engine::EventSystem> eventSystem;

private:
    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
};

} // namespace UiEventsTest
