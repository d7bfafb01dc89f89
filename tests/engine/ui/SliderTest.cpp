#include "engine/ui/Slider.h"
#include "engine/ui/EventTrigger.h"
#include "tests/engine/ui/EventsFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace Engine;

namespace {

// A 400 × 40 slider from 0 to 10 with a fill area and a handle area as wide
// as itself, centred on the screen.
class SliderTest : public UiEventsTest::EventsFixture {
protected:
    SliderTest() {
        auto canvas = MakeCanvas("Canvas");
        auto rect = MakeRect("Slider", canvas->transform(), {0, 0}, {400, 40});
        rect->gameObject()->AddComponent<Image>();
        slider = rect->gameObject()->AddComponent<Slider>();
        auto fillArea = MakeRect("Fill Area", rect, {0, 0}, {400, 40});
        fill = MakeRect("Fill", fillArea, {0, 0}, {0, 0});
        auto handleArea = MakeRect("Handle Slide Area", rect, {0, 0}, {400, 40});
        handle = MakeRect("Handle", handleArea, {0, 0}, {20, 0});
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->SetMaxValue(10.0f);
        static_cast<void>(slider->onValueChanged().AddListener([this](float v) { values.push_back(v); }));
        Frame();
    }

    Handle<Slider> slider;
    Handle<RectTransform> fill;
    Handle<RectTransform> handle;
    std::vector<float> values;
};

TEST_F(SliderTest, ThePointerSetsTheValueAlongTheBar) {
    // Left edge of the bar at x = 467; 100 px in is a quarter.
    source->Press(0, {567, 375});
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    EXPECT_EQ(fill->anchorMax(), (Vector2{0.25f, 1.0f}));
    EXPECT_EQ(handle->anchorMin(), (Vector2{0.25f, 0.0f}));
    // The drag follows at once (no threshold), and stops at the ends.
    source->Move(0, {572, 375});
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 2.625f);
    source->Move(0, {2000, 375});
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    source->Release(0);
    Frame();
    EXPECT_EQ(values, (std::vector<float>{2.5f, 2.625f, 10.0f}));
}

TEST_F(SliderTest, WholeNumbersDirectionAndBadValues) {
    slider->SetWholeNumbers(true);
    slider->SetValue(2.5f);
    EXPECT_EQ(slider->value(), 2.0f); // half to even
    slider->SetValue(3.5f);
    EXPECT_EQ(slider->value(), 4.0f);
    slider->SetValue(-3.0f);
    EXPECT_EQ(slider->value(), 0.0f);
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider->value(), 0.0f);
    slider->SetValueWithoutNotify(7.0f);
    EXPECT_EQ(values, (std::vector<float>{2.0f, 4.0f, 0.0f}));
    EXPECT_NEAR(slider->normalizedValue(), 0.7f, 1e-6f);

    slider->SetDirection(Slider::Direction::RightToLeft);
    EXPECT_NEAR(fill->anchorMin().x, 0.3f, 1e-6f);
    EXPECT_EQ(fill->anchorMax().x, 1.0f);
    Tap({567, 375});                  // a quarter from the left is three quarters from the right
    EXPECT_EQ(slider->value(), 8.0f); // 7.5 rounded half to even
}

TEST_F(SliderTest, AReleaseTriggerOnTheSliderRunsBesideIt) {
    auto trigger = slider->gameObject()->AddComponent<EventTrigger>();
    std::vector<float> released;
    trigger->AddListener(EventTriggerType::PointerUp, [&](BaseEventData&) { released.push_back(slider->value()); });
    Drag({567, 375}, {667, 375}, 2);
    EXPECT_EQ(released, (std::vector<float>{5.0f}));
    EXPECT_EQ(values.back(), 5.0f);
}

} // namespace
