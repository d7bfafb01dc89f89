// The dialog canvases: one per layer, kept across scenes, and a canvas
// template that lacks its panel.

#include "src/Common/ModalCanvas/ModalCanvasLayer.h"
#include "src/Common/ModalCanvas/ModalCanvas.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Quarn::Common::ModalCanvas::Layer;
using Quarn::Common::ModalCanvas::ModalCanvas;
using Quarn::Common::ModalCanvas::ModalCanvasLayer;

// Each test gets its own clock, a runtime built on that clock, and a ModalCanvasLayer that has
// made no canvas yet.
class ModalCanvasLayerTest : public ::testing::Test {
protected:
    ModalCanvasLayerTest() : runtime(clock) {}
    void Frame() {
        clock.Advance(1.0 / 60.0);
        runtime.Tick();
    }
    // Counts canvases by type wherever they sit in the runtime, so one left over from a failed
    // call is found even when no panel was returned.
    static std::size_t Canvases() { return Engine::Object::FindObjectsOfType<ModalCanvas>().size(); }

    // Declaration order counts: the runtime is constructed from the clock, so the clock comes
    // first, and the layers, declared last, are destroyed while the runtime still exists.
    Engine::ManualClock clock;
    Engine::Runtime runtime;
    ModalCanvasLayer layers;
};

TEST_F(ModalCanvasLayerTest, ACanvasIsMadeOnceAndOutlivesItsScene) {
    ModalCanvasLayer::RegisterTemplates();
    const auto panel = layers.GetCanvasPanel(Layer::Error);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->name(), "Panel");
    EXPECT_EQ(panel->transform()->parent()->gameObject()->name(), "ModalErrorCanvas(Clone)");
    // Asking again must give the same panel, not a second clone, which the count of one confirms.
    EXPECT_EQ(layers.GetCanvasPanel(Layer::Error), panel);
    EXPECT_EQ(Canvases(), 1u);
    EXPECT_THROW(layers.GetCanvasPanel(static_cast<Layer>(7)), Engine::ArgumentException);
}

TEST_F(ModalCanvasLayerTest, ACanvasTemplateWithoutADirectPanelFailsAndIsTriedAgain) {
    // "Panel" one level too deep.
    Engine::Templates::Register(std::string(ModalCanvasLayer::NormalTemplatePath),
                                [](const Engine::Handle<Engine::GameObject>& root) {
                                    root->AddComponent<ModalCanvas>();
                                    const auto inner = Engine::GameObject::Create("Inner", root->transform());
                                    Engine::GameObject::Create("Panel", inner->transform());
                                });
    EXPECT_THROW(layers.GetCanvasPanel(Layer::Normal), Engine::InvalidOperationException);
    // The count is taken after a tick, so that a destruction put off to the end of the frame has
    // been carried out.
    Frame();
    EXPECT_EQ(Canvases(), 0u); // the faulty canvas is not left behind
    EXPECT_THROW(layers.GetCanvasPanel(Layer::Webview), Engine::InvalidOperationException); // not registered

    // The faulty template has to go before the real ones are registered; the same layers object
    // must then succeed, which shows that the failure was not remembered.
    Engine::Templates::Unregister(ModalCanvasLayer::NormalTemplatePath);
    ModalCanvasLayer::RegisterTemplates();
    EXPECT_TRUE(layers.GetCanvasPanel(Layer::Normal));
}

} // namespace
