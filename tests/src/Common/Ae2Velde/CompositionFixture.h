#pragma once
// A runtime on a manual clock with the compositions' templates registered, a
// 1334 x 750 overlay canvas, and engine frames of 1/60 s (half a composition
// frame, so the steps do not land on whole frames).

#include "src/Common/Ae2Velde/Composition.h"
#include "src/Common/Ae2Velde/CompositionTemplates.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <string>

namespace Ae2VeldeTest {

class CompositionFixture : public ::testing::Test {
protected:
    CompositionFixture() : m_runtime(m_clock) {
        Engine::Screen::SetResolution(1334, 750, false);
        Ae2Velde::CompositionTemplates::Register();
        m_canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas")->AddComponent<Engine::Canvas>();
    }

    // An instance of the composition's template on the canvas.
    template <class T>
    Engine::Handle<T> Make(const std::string& className) {
        auto object = Engine::Instantiate(
            Engine::Templates::Find(std::string(Ae2Velde::CompositionTemplates::kPathPrefix) + className),
            m_canvas->transform());
        return object->template GetComponent<T>();
    }

    void Frame(double seconds = 1.0 / 60.0) {
        m_clock.Advance(seconds);
        m_runtime.Tick();
    }

    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
    Engine::Handle<Engine::Canvas> m_canvas;
};

} // namespace Ae2VeldeTest
