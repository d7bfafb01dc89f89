// The value widgets: the gauge's fill, the count badge's cap, the notice's two
// timers and the amount selector's buttons.

#include "tests/src/Common/Button/ButtonFixture.h"

#include "src/Common/Button/LongPressButton.h"
#include "src/Common/View/AmountSelector.h"
#include "src/Common/View/CountBadge.h"
#include "src/Common/View/Gauge.h"
#include "src/Common/View/LineInfomation.h"

#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using ButtonTests::ButtonFixture;
using Engine::Handle;
using namespace Quarn::Presentation::Common::View;

class ValueWidgetsTest : public ButtonFixture {};

// The fill moves left by the part of its width that the value leaves empty: at 0.25 the missing
// 0.75 of 200 gives x = -150. Values past either end are held there, so 1.5 gives 0 and -0.5 gives
// -200.
TEST_F(ValueWidgetsTest, TheGaugeSlidesItsFillOutByTheMissingShare) {
    auto object = MakeImageObject("Gauge", canvas->transform(), {200.0f, 20.0f});
    auto gauge = object->AddComponent<Gauge>();
    gauge->gaugeRange = Engine::HandleCast<Engine::RectTransform>(
        MakeImageObject("Fill", object->transform(), {200.0f, 20.0f})->transform());
    // The start is off zero on all three axes, so the loop shows that x is replaced outright, not
    // added to, while y and z are kept.
    gauge->gaugeRange->SetLocalPosition({5.0f, 7.0f, 3.0f});
    // Dividing this by itself gives NaN. NaN and infinity both have to leave the gauge empty;
    // infinity does not count as a full gauge, although 1.5 does.
    const float zero = 0.0f;
    struct Case {
        float value;
        float x;
    };
    // The full cases sit between the others so that the NaN and -0.5 cases have to move the fill
    // from 0 back to -200. A gauge that skipped the write for a bad value would stay at 0 and
    // fail.
    for (const Case c :
         {Case{0.25f, -150.0f}, Case{1.5f, 0.0f}, Case{zero / zero, -200.0f}, Case{1.0f, 0.0f}, Case{-0.5f, -200.0f},
          Case{std::numeric_limits<float>::infinity(), -200.0f}, Case{0.0f, -200.0f}}) {
        gauge->SetGaugeRange(c.value);
        EXPECT_FLOAT_EQ(c.x, gauge->gaugeRange->localPosition().x) << c.value;
        EXPECT_FLOAT_EQ(7.0f, gauge->gaugeRange->localPosition().y);
        EXPECT_FLOAT_EQ(3.0f, gauge->gaugeRange->localPosition().z);
    }
}

// Checks the drawn result and not just the position: the mask object stays put and carries the
// gauge, while its child slides beneath it and is cut at the mask's edge.
TEST_F(ValueWidgetsTest, UnderItsMaskAQuarterGaugeShowsAQuarterOfItsFill) {
    auto mask = MakeImageObject("Mask", canvas->transform(), {400.0f, 40.0f});
    // Black under a pure green fill, so a pixel with full green and no red can be counted as fill.
    mask->GetComponent<Engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    mask->AddComponent<Engine::Mask>();
    auto fill = MakeImageObject("Fill", mask->transform(), {400.0f, 40.0f});
    fill->GetComponent<Engine::Image>()->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    auto gauge = mask->AddComponent<Gauge>();
    gauge->gaugeRange = Engine::HandleCast<Engine::RectTransform>(fill->transform());
    gauge->SetGaugeRange(0.25f);
    Frames(1);

    const Engine::Framebuffer& frame = Engine::Renderer::RenderFrame();
    // Turns the y of the centre into a row index by counting from the opposite edge. The extra 1
    // is there because rows run from 0 to height - 1.
    const auto row = static_cast<std::size_t>(frame.height() - 1 - static_cast<int>(Centre().y));
    const auto pixels = frame.pixels();
    std::vector<int> green;
    for (int x = 0; x < frame.width(); ++x) {
        // Four bytes to a pixel in row order, so `at` is the red byte of column x and `at + 1` its
        // green byte.
        const std::size_t at = (row * static_cast<std::size_t>(frame.width()) + static_cast<std::size_t>(x)) * 4;
        if (pixels[at + 1] == 255 && pixels[at] == 0) green.push_back(x);
    }
    // The mask spans 467 .. 866; the fill, slid 300 to the left, shows only its
    // right quarter inside it and nothing of the part slid out.
    ASSERT_EQ(100u, green.size());
    // With exactly 100 green columns, a first at 467 and a last at 566 also prove that the run has
    // no gaps. The right edge is the mask's 866 less the slide of 300. The assertion above also
    // keeps front() and back() off an empty vector.
    EXPECT_EQ(467, green.front());
    EXPECT_EQ(566, green.back());
}

// A badge with a lower cap, as a screen's own badge may have.
class SmallBadge final : public CountBadge {
public:
    // The badge reads its cap through this virtual call, so overriding it is enough to move both
    // the limit and the number shown before the plus sign.
    int MAX_COUNT() const override { return 9; }
};

// A count above zero shows the badge object, and zero or less hides it. Up to the cap the number
// itself is the text; beyond it the text is the cap with a plus sign.
TEST_F(ValueWidgetsTest, TheBadgeHidesAtZeroAndCapsItsText) {
    auto object = MakeImageObject("Badge", canvas->transform(), {40.0f, 40.0f});
    auto badge = object->AddComponent<CountBadge>();
    badge->countText =
        Engine::GameObject::Create<Engine::RectTransform>("Count", object->transform())->AddComponent<Engine::Text>();
    struct Case {
        int count;
        bool shown;
        const char* text;
    };
    // 99 and 100 sit on the two sides of the cap. The 99 straight after the 0 shows that a hidden
    // badge comes back, and -3 shows that the text is still written when the badge is hidden.
    for (const Case c : {Case{0, false, ""}, Case{99, true, "99"}, Case{1, true, "1"}, Case{100, true, "99+"},
                         Case{123456, true, "99+"}, Case{-3, false, "-3"}}) {
        badge->OnUpdateBadge(c.count);
        EXPECT_EQ(c.shown, object->ActiveSelf()) << c.count;
        if (c.text[0] != '\0') {
            EXPECT_EQ(c.text, badge->countText->text()) << c.count;
        }
    }
    auto smallObject = MakeImageObject("SmallBadge", canvas->transform(), {40.0f, 40.0f});
    auto small = smallObject->AddComponent<SmallBadge>();
    small->countText = Engine::GameObject::Create<Engine::RectTransform>("Count", smallObject->transform())
                           ->AddComponent<Engine::Text>();
    // 10 is the first count above the lower cap of 9; the standard badge would show it as it is.
    small->OnUpdateBadge(10);
    EXPECT_EQ("9+", small->countText->text());
}

class LineInfomationTest : public ButtonFixture {
protected:
    // A sixteenth of a second is exact in binary, so summed ticks carry no rounding error: 32
    // ticks are exactly 2 s, and the tests can stop one tick to either side of it.
    static constexpr double kTick = 1.0 / 16.0;

    // Registers the template before loading it by its path, then places a copy under the canvas.
    // It may be called more than once in a test; each call makes a separate notice.
    Handle<LineInfomation> Place() {
        LineInfomation::RegisterTemplate();
        auto object = Engine::Instantiate(Engine::Resources::Load<Engine::GameObject>(LineInfomation::TemplatePath),
                                          canvas->transform());
        // This tick passes before the caller has the notice, so the ticks counted in the tests run
        // from their own Show calls.
        Frames(1, kTick);
        return object->GetComponent<LineInfomation>();
    }
};

TEST_F(LineInfomationTest, ShowReActiveRestartsTheTimer) {
    auto notice = Place();
    // Hidden first, so that the next call has to activate the object as well as set its text.
    notice->gameObject()->SetActive(false);
    notice->ShowReActive("first");
    EXPECT_TRUE(notice->gameObject()->ActiveSelf());
    Frames(24, kTick); // 1.5 s
    // The first timer has 0.5 s left here, which is 8 ticks. The notice is still up 31 ticks
    // later, so the first timer no longer has any effect.
    notice->ShowReActive("second");
    EXPECT_EQ("second", notice->_text->text());
    Frames(31, kTick); // 1.9375 s after the second call
    EXPECT_TRUE(notice->gameObject()->ActiveSelf());
    Frames(2, kTick); // 2.0625 s
    EXPECT_FALSE(notice->gameObject()->ActiveSelf());
}

TEST_F(LineInfomationTest, ShowKeepsTheFirstTimerAndDoesNotShowTheObject) {
    auto notice = Place();
    notice->Show("first");
    Frames(24, kTick);
    // Replaces the text while the first timer runs on. The notice therefore goes 2 s after the
    // first call, when the second text has been up for only about half a second.
    notice->Show("second");
    Frames(7, kTick); // 1.9375 s after the first call
    EXPECT_TRUE(notice->gameObject()->ActiveSelf());
    Frames(2, kTick);
    EXPECT_FALSE(notice->gameObject()->ActiveSelf()); // 2 s after the first
    EXPECT_EQ("second", notice->_text->text());
    // On a hidden notice Show leaves the object inactive; a caller who needs it visible has to use
    // ShowReActive.
    notice->Show("hidden");
    EXPECT_FALSE(notice->gameObject()->ActiveSelf());

    // A timer outlived by its notice ends with it.
    auto other = Place();
    // The object is destroyed with its timer still running, and the 40 ticks that follow are 2.5
    // s, past the moment it would have fired. There is nothing to compare: the test passes if
    // those frames run through.
    other->Show("gone");
    Engine::Object::DestroyImmediate(other->gameObject());
    Frames(40, kTick);
}

class AmountSelectorTest : public ButtonFixture {
protected:
    void Place() {
        auto object = MakeImageObject("Selector", canvas->transform(), {600.0f, 120.0f});
        selector = object->AddComponent<AmountSelector>();
        selector->AmountText = Engine::GameObject::Create<Engine::RectTransform>("Amount", object->transform())
                                   ->AddComponent<Engine::Text>();
        selector->plusButton =
            MakeImageObject("Plus", object->transform(), {100.0f, 100.0f}, kPlus)->AddComponent<Engine::Button>();
        selector->minusButton =
            MakeImageObject("Minus", object->transform(), {100.0f, 100.0f}, kMinus)->AddComponent<Engine::Button>();
        // Stands for a click action that belongs to the button itself. Init may replace its own
        // handler but must leave this one, and templateClicks shows that it still runs.
        selector->plusButton->onClick().AddPersistentListener([this] { ++templateClicks; });
        Frames(1);
    }

    // The owner: keeps the value, bounds it and shows it.
    void Update(int step) {
        // The step is recorded as reported, before the amount is held at zero or above, so `steps`
        // shows what the selector sent. The selector does not change the number by itself; the
        // text follows because this owner calls SetAmountView.
        steps.push_back(step);
        amount = std::max(0, amount + step);
        selector->SetAmountView(amount);
    }

    // These offsets both place the buttons and aim the taps, so moving a button here moves its
    // taps too.
    static constexpr Engine::Vector2 kPlus{200.0f, 0.0f};
    static constexpr Engine::Vector2 kMinus{-200.0f, 0.0f};
    Handle<AmountSelector> selector;
    // Large enough to need a thousands separator, so the text checks cover the grouping as well as
    // the value.
    int amount = 12344;
    int templateClicks = 0;
    std::vector<int> steps;
};

// Init has to be repeatable: if the second call added a handler beside the first, one tap would
// report two steps and move the amount by two.
TEST_F(AmountSelectorTest, EachClickReportsOneStepAndInitTwiceKeepsOneHandler) {
    Place();
    selector->Init([this](int step) { Update(step); }, amount, "", false);
    selector->Init([this](int step) { Update(step); }, amount, "", false);
    // Run-time listeners and persistent ones are counted apart, so the plus button has one of each
    // although it runs two actions per click.
    EXPECT_EQ(1u, selector->plusButton->onClick().GetListenerCount());
    EXPECT_EQ(1u, selector->minusButton->onClick().GetListenerCount());
    EXPECT_EQ(1u, selector->plusButton->onClick().GetPersistentEventCount());
    EXPECT_EQ("12,344", selector->AmountText->text());

    Tap(Centre() + kPlus);
    EXPECT_EQ(std::vector<int>{1}, steps);
    EXPECT_EQ("12,345", selector->AmountText->text());
    EXPECT_EQ(1, templateClicks);
    Tap(Centre() + kMinus);
    EXPECT_EQ((std::vector<int>{1, -1}), steps);

    // The grouped number takes the place of {0}. SetAmountView only displays what it is given; the
    // owner's amount is untouched by these calls.
    selector->SetFormat("×{0}");
    selector->SetAmountView(1234567);
    EXPECT_EQ("×1,234,567", selector->AmountText->text());
    selector->SetFormat("");
    selector->SetAmountView(-1000);
    EXPECT_EQ("-1,000", selector->AmountText->text());
    // With the last argument of Init false, no long-press component is put on the button.
    EXPECT_FALSE(selector->plusButton->GetComponent<LongPressButton>());
}

TEST_F(AmountSelectorTest, WithTheLongTouchAHeldButtonRepeats) {
    Place();
    selector->Init([this](int step) { Update(step); }, amount, "{0}", true);
    ASSERT_TRUE(selector->minusButton->GetComponent<LongPressButton>());
    Press(Centre() + kMinus);
    Frames(40); // about 0.2 s of repeats
    Release();
    // A lower bound, because the exact number of repeats depends on the delay and interval of the
    // long press. A single click would give just one step.
    EXPECT_GE(steps.size(), 10u);
    for (int step : steps) EXPECT_EQ(-1, step);
    // Kept before the vector is cleared, to compare with the second hold.
    const std::size_t held = steps.size();
    // Setting it up again replaces the long-press listeners instead of adding to them.
    selector->SetupLongTouch();
    steps.clear();
    Press(Centre() + kPlus);
    Frames(40);
    Release();
    EXPECT_GE(steps.size(), 10u);
    // If the listeners had been added a second time, the same 40 frames would report twice as many
    // steps; the lower bound above would not notice that.
    EXPECT_EQ(held, steps.size()); // the same hold, the same count
    for (int step : steps) EXPECT_EQ(1, step);
}

} // namespace
