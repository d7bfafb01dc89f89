/*
 * Logs from the main thread and from a worker, and checks at which point each entry reaches the
 * text component.
 */
#include "src/App/Diagnostics/TextErrorLog.h"

#include "tests/support/LogCapture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(TextErrorLog, EntriesAreAppendedWithoutASeparatorThoseOfWorkersInTheNextFrame) {
    TestSupport::LogCapture quiet;
    Engine::ManualClock clock;
    Engine::Runtime runtime(clock);
    auto object = Engine::GameObject::Create("ErrorLog");
    auto text = object->AddComponent<Engine::Text>();
    auto view = object->AddComponent<TextErrorLog>();
    (void)view;
    // The view is wired by its template; here the wiring follows its wake-up.
    view->m_textUI = text;

    Engine::Log::Error("first");
    Engine::Log::Warning("second");
    Engine::Log::Info("");
    EXPECT_EQ(text->text(), "firstsecond");

    // The join ends the worker before the check, so the unchanged text shows that its entry waits
    // for the tick.
    std::thread([] { Engine::Log::Error("+worker"); }).join();
    EXPECT_EQ(text->text(), "firstsecond");
    runtime.Tick();
    EXPECT_EQ(text->text(), "firstsecond+worker");

    Engine::Object::Destroy(object);
    runtime.Tick();
    // Nothing is checked afterwards: the test passes if logging gets by without the destroyed
    // view.
    Engine::Log::Error("after");
}

} // namespace
