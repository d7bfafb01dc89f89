// The common widgets that need no touches: the marquee, the Bastion HP
// markers, background fitting, size followers, the coin display, UV scroll,
// the blink and banner animations.

#include "tests/engine/ui/TextFixture.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LogCapture.h"

#include "src/App/Device/SafeAreaScaleData.h"
#include "src/Common/UI/AdjustContentSizeFitter.h"
#include "src/Common/UI/AutoScaleSafeArea.h"
#include "src/Common/UI/BackGroundImageSizeAdjuster.h"
#include "src/Common/UI/BackgroundCanvas.h"
#include "src/Common/UI/BastionHp.h"
#include "src/Common/UI/BlinkAnimation.h"
#include "src/Common/UI/CoinWalletBar.h"
#include "src/Common/UI/Marquee.h"
#include "src/Common/UI/SizeFitter.h"
#include "src/Common/UI/SwitchingFadeAnimation.h"
#include "src/Common/UI/UIManualUvScroll.h"
#include "src/Data/User/Wallet/Wallet.h"

#include "engine/base/Exceptions.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Engine::GameObject;
using Engine::Handle;
using Engine::Vector2;

// Shared ground for the widget tests: each one puts its widget together by hand under this canvas,
// sets the widget's public fields, steps time with Frame() and reads the result back from the
// engine objects. Widgets that need their fields set before they wake are added to an inactive
// object, which is activated only once the fields are filled in.
class WidgetsTest : public UiTest::UiFixture {
protected:
    // The test font has to be the default before any Text is made, because the marquee tests
    // depend on its exact character widths.
    WidgetsTest() {
        Engine::Font::SetDefault(QuarnTest::TestFont());
        canvas = MakeCanvas("Canvas");
    }

    Handle<Engine::Canvas> canvas;
};

// -- marquee ---------------------------------------------------------------

class MarqueeTest : public WidgetsTest {
protected:
    // A text of five kana at 26 units (130 units wide) in a box `width` wide.
    void MakeMarquee(float width) {
        // The box is the window the text scrolls in. Its width against the text's 130 units
        // decides whether there is anything to scroll: 100 leaves 30 units hidden, 130 leaves
        // none.
        auto box = MakeRect("Box", canvas->transform(), {}, {width, 30.0f});
        // The label starts only 10 units wide, so a width of 130 read later shows that the marquee
        // resized it.
        auto label = Make<Engine::Text>("Label", box, {}, {10.0f, 30.0f});
        label->SetText("あいうえお");
        label->SetFontSize(26);
        label->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
        // Guards the arithmetic of the tests: if the font measured differently, the expected
        // positions below would mean nothing.
        ASSERT_EQ(130.0f, label->preferredWidth());
        text = label;
        marquee = box->gameObject()->AddComponent<Common::UI::Marquee>();
    }
    float X() const { return text->transform()->localPosition().x; }
    // Frames of a quarter second, which add up exactly.
    void Quarters(int count) {
        for (int i = 0; i < count; ++i) {
            Frame(0.25);
        }
    }

    Handle<Engine::Text> text;
    Handle<Common::UI::Marquee> marquee;
};

// Follows one whole cycle of three seconds: a second of waiting, a second of scrolling, a second
// of waiting at the end, then back to the start position.
TEST_F(MarqueeTest, ATextOf130UnitsInABoxOf100WaitsScrollsThirtyUnitsWaitsAndJumpsBack) {
    using State = Common::UI::Marquee::MarqueeState;
    MakeMarquee(100.0f);
    Quarters(4);                                             // the first frame starts it; a second of waiting
    EXPECT_EQ(130.0f, text->rectTransform()->sizeDelta().x); // the text's own width
    EXPECT_TRUE(marquee->isMarquee);
    EXPECT_EQ(State::Animation, marquee->state);
    EXPECT_EQ(0.0f, X());
    // The first frame after the wait already moves the text: 30 units a second for 0.25 seconds is
    // 7.5 units to the left.
    Quarters(1);
    EXPECT_FLOAT_EQ(-7.5f, X());
    // The distance is the part that does not fit, 100 - 130 = -30. The frame that reaches it also
    // switches the state to the end wait.
    Quarters(3); // one second of scrolling at 30 units a second
    EXPECT_FLOAT_EQ(-30.0f, X());
    EXPECT_EQ(State::EndWait, marquee->state);
    // Three quarters of the end wait change nothing. The fourth completes the second, and in that
    // same frame the text is back at 0 and waiting to start again.
    Quarters(3);
    EXPECT_FLOAT_EQ(-30.0f, X());
    Quarters(1);
    EXPECT_EQ(0.0f, X());
    EXPECT_EQ(State::StartWait, marquee->state);

    // A new text starts it over.
    Quarters(6);
    EXPECT_LT(X(), 0.0f);
    // The longer text still overflows the box, so the marquee stays on, but the old offset and
    // state must not carry over to it.
    text->SetText("あいうえおかきくけこ");
    Quarters(1);
    EXPECT_EQ(0.0f, X());
    EXPECT_EQ(State::StartWait, marquee->state);
}

// The boundary case: a text exactly as wide as its box hides 130 - 130 = 0 units and does not
// count as a marquee. Twenty quarters are five seconds, longer than the full cycle of the test
// above.
TEST_F(MarqueeTest, ATextAsWideAsItsBoxNeverMoves) {
    MakeMarquee(130.0f);
    Quarters(20);
    EXPECT_FALSE(marquee->isMarquee);
    EXPECT_EQ(0.0f, X());
}

// -- markers and sizes -------------------------------------------------------

TEST_F(WidgetsTest, BastionHpShowsOneMarkerPerPointUpToThree) {
    auto object = GameObject::Create("BastionHp");
    auto hp = object->AddComponent<Quarn::Common::UI::BastionHp>();
    std::array<Handle<GameObject>, 3> markers;
    // Pointers to the three separate fields let the loop below fill them by index, in the order
    // first, second, third.
    std::array<Handle<Quarn::Common::UI::BastionHpIcon>*, 3> icons{&hp->_first, &hp->_second, &hp->_third};
    for (int i = 0; i < 3; ++i) {
        auto iconObject = GameObject::Create("Icon", object->transform());
        *icons[i] = iconObject->AddComponent<Quarn::Common::UI::BastionHpIcon>();
        // The marker is a child of its icon, so either object being inactive hides it.
        markers[i] = GameObject::Create("Active", iconObject->transform());
        (*icons[i])->_activeIcon = markers[i];
    }
    // One widget goes through these values in turn, so markers must come back on as well as go
    // off: from 0 to 5 all three return. 5 lies above the number of markers and lights them all,
    // and -1 lights none, just as 0 does.
    const struct {
        int hp;
        std::array<bool, 3> shown;
    } cases[] = {
        {2, {true, true, false}}, {0, {false, false, false}}, {5, {true, true, true}}, {-1, {false, false, false}}};
    for (const auto& c : cases) {
        hp->SetHp(c.hp);
        for (int i = 0; i < 3; ++i) {
            // Asks for visibility in the hierarchy, not for the marker's own flag, so the check
            // holds whichever object the widget switches.
            EXPECT_EQ(c.shown[i], markers[i]->ActiveInHierarchy()) << "hp " << c.hp << " marker " << i;
        }
    }
}

TEST_F(WidgetsTest, ABackgroundTextureIsScaledToTheReferenceScreen) {
    auto image = Make<Engine::Image>("Background", canvas->transform(), {}, {10.0f, 10.0f});
    Quarn::Common::UI::BackGroundImageSizeAdjuster adjuster(image);
    {
        // The capture covers only this first call. Without a sprite there is no size to divide by,
        // so the adjuster logs an error and leaves the scale at one.
        TestSupport::LogCapture log;
        adjuster.Adjust();
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "back ground sprite is empty."));
        EXPECT_EQ(Engine::Vector3::One(), image->transform()->localScale());
    }
    image->SetSprite(MakeSprite(2048, 1024, {}, 2048, 1024));
    adjuster.Adjust();
    const Engine::Vector3 scale = image->transform()->localScale();
    // Each axis is scaled on its own: 1334 / 2048 = 0.6513671875 and 750 / 1024 = 0.732421875, so
    // the proportions of the texture are not kept. Both divisors are powers of two, which makes
    // the quotients exact and allows EXPECT_EQ.
    EXPECT_EQ(0.6513671875f, scale.x);
    EXPECT_EQ(0.732421875f, scale.y);
    // The rectangle takes the sprite's own size in place of 10 by 10, and the scale then brings it
    // down to 1334 by 750.
    EXPECT_EQ(Vector2(2048.0f, 1024.0f), image->rectTransform()->sizeDelta());
}

TEST_F(WidgetsTest, TheBackgroundFrameFollowsTheSafeAreaOnceItsDataExists) {
    auto frame = MakeRect("Frame", canvas->transform(), {0.0f, 10.0f}, {1334.0f, 750.0f});
    auto background = GameObject::Create("BackgroundCanvas")->AddComponent<Common::UI::BackgroundCanvas>();
    background->_frame = frame;
    Frame();
    Frame();
    EXPECT_FALSE(background->_isInitialize); // no data yet: it tries again

    // With the rates set the frame shrinks by the smaller panel rate and
    // moves up to stay centred.
    SafeAreaScaleData::CreateInstance().SetScaleRate({1334.0f, 750.0f}, {1200.0f, 600.0f}, {1.0f, 1.0f}, {0.9f, 0.8f});
    // The next frame after the data appears is enough, since the component kept trying. Of the
    // last two rates, 0.9 and 0.8, the smaller is used for both axes.
    Frame();
    EXPECT_TRUE(background->_isInitialize);
    EXPECT_FLOAT_EQ(0.8f, frame->localScale().x);
    EXPECT_FLOAT_EQ(0.8f, frame->localScale().y);
    // At 0.8 the height of 750 becomes 600. Half of the lost 150 units, 75, is added to the 10 the
    // frame started at.
    EXPECT_FLOAT_EQ(10.0f + 75.0f, frame->anchoredPosition().y);

    // It runs once.
    SafeAreaScaleData::Instance()->SetScaleRate({1334.0f, 750.0f}, {1200.0f, 600.0f}, {1.0f, 1.0f}, {0.5f, 0.5f});
    Frame();
    // The flag set by the first success stops later rates from being applied: 0.5 is ignored and
    // the scale stays at 0.8.
    EXPECT_FLOAT_EQ(0.8f, frame->localScale().x);
}

TEST_F(WidgetsTest, WithoutAChangedScaleTheFrameStaysAsItIs) {
    // The safe-area component makes the data on its first frame, and keeps one
    // that exists.
    GameObject::Create("SafeArea")->AddComponent<Common::UI::AutoScaleSafeArea>();
    Frame();
    SafeAreaScaleData* made = SafeAreaScaleData::Instance();
    // An assertion, not an expectation, because two null pointers would also compare equal further
    // down.
    ASSERT_NE(nullptr, made);
    GameObject::Create("SafeArea")->AddComponent<Common::UI::AutoScaleSafeArea>();
    Frame();
    // The same address shows that the second component reused the existing data and did not
    // replace it.
    EXPECT_EQ(made, SafeAreaScaleData::Instance());

    auto frame = MakeRect("Frame", canvas->transform(), {}, {1334.0f, 750.0f});
    auto background = GameObject::Create("BackgroundCanvas")->AddComponent<Common::UI::BackgroundCanvas>();
    background->_frame = frame;
    Frame();
    // The flag tells that the data was found, not that something moved: with an unchanged scale
    // the frame keeps scale one and position zero.
    EXPECT_TRUE(background->_isInitialize);
    EXPECT_EQ(Engine::Vector3::One(), frame->localScale());
    EXPECT_EQ(Vector2(0.0f, 0.0f), frame->anchoredPosition());
}

TEST_F(WidgetsTest, ASizeFitterFollowsItsTargetPlusTheOffset) {
    auto target = MakeRect("Target", canvas->transform(), {}, {100.0f, 50.0f});
    auto own = MakeRect("Own", canvas->transform(), {}, {1.0f, 1.0f});
    auto fitter = own->gameObject()->AddComponent<Quarn::Common::UI::SizeFitter>();
    fitter->_target = target;
    fitter->_offset = {10.0f, 20.0f};
    Frame();
    // Target plus offset on each axis: 100 + 10 and 50 + 20.
    EXPECT_EQ(Vector2(110.0f, 70.0f), own->sizeDelta());

    // Unchanged (or changed by less than 1e-5 units), the target is not applied again.
    own->SetSizeDelta({5.0f, 5.0f});
    target->SetSizeDelta({100.000002f, 50.0f});
    Frame();
    EXPECT_EQ(Vector2(5.0f, 5.0f), own->sizeDelta());
    target->SetSizeDelta({120.0f, 50.0f});
    Frame();
    // A change of width alone writes both axes again: 120 + 10 = 130, and the height goes from the
    // marker's 5 back to 50 + 20 = 70.
    EXPECT_EQ(Vector2(130.0f, 70.0f), own->sizeDelta());
}

TEST_F(WidgetsTest, AContentFitterWidensToItsChildrenPaddingAndSpacing) {
    auto row = MakeRect("Row", canvas->transform(), {}, {10.0f, 40.0f});
    auto fitter = row->gameObject()->AddComponent<Common::UI::AdjustContentSizeFitter>();
    fitter->HorizontalFit_PreferredSize(); // no layout group: nothing
    EXPECT_EQ(Vector2(10.0f, 40.0f), row->sizeDelta());

    auto layout = row->gameObject()->AddComponent<Engine::HorizontalLayoutGroup>();
    // Only the first two values count towards the width, 10 + 20 = 30. The 3 and 4 play no part,
    // and the height of 40 stays untouched throughout.
    layout->SetPadding({10, 20, 3, 4});
    layout->SetSpacing(5.0f);
    MakeRect("A", row, {}, {100.0f, 40.0f});
    fitter->HorizontalFit_PreferredSize(); // one child: no spacing
    EXPECT_EQ(Vector2(130.0f, 40.0f), row->sizeDelta());
    MakeRect("B", row, {}, {50.0f, 40.0f});
    MakeRect("C", row, {}, {30.0f, 40.0f});
    fitter->HorizontalFit_PreferredSize();
    // Spacing lies between children, so three of them have two gaps: 180 of children, 30 of
    // padding and 10 of spacing make 220.
    EXPECT_EQ(Vector2(100.0f + 50.0f + 30.0f + 10.0f + 20.0f + 2 * 5.0f, 40.0f), row->sizeDelta());

    // A child that is no interface rectangle is a fault of the template.
    GameObject::Create("Plain", row);
    EXPECT_THROW(fitter->HorizontalFit_PreferredSize(), Engine::NullReferenceException);

    using Common::UI::AdjustContentSizeFitter;
    // Spacing comes back as a vector whatever the kind of group: a row fills only x, a column only
    // y, a grid both.
    EXPECT_EQ(Vector2(5.0f, 0.0f), AdjustContentSizeFitter::GetSpacing(layout));
    auto column = GameObject::Create<Engine::RectTransform>("Column")->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetSpacing(7.0f);
    EXPECT_EQ(Vector2(0.0f, 7.0f), AdjustContentSizeFitter::GetSpacing(column));
    auto grid = GameObject::Create<Engine::RectTransform>("Grid")->AddComponent<Engine::GridLayoutGroup>();
    grid->SetSpacing({3.0f, 4.0f});
    EXPECT_EQ(Vector2(3.0f, 4.0f), AdjustContentSizeFitter::GetSpacing(grid));
    // An empty handle gives zero spacing and does not throw.
    EXPECT_EQ(Vector2(0.0f, 0.0f), AdjustContentSizeFitter::GetSpacing({}));
}

// -- coins and materials -------------------------------------------------------

TEST_F(WidgetsTest, TheCoinBarShowsTheWalletFromWhenItWakesWithSeparators) {
    // The wallet is a shared instance, so its amount is set before the bar wakes, and the bar has
    // to pick up a value that it never saw change.
    auto wallet = Quarn::Domain::User::Wallet::Instance();
    wallet->SetCoin(1234567);
    auto text = Make<Engine::Text>("Coins", canvas->transform(), {}, {200.0f, 30.0f});
    auto object = text->gameObject();
    // The bar must not wake before its text field is set, so its object stays inactive until then.
    object->SetActive(false);
    auto bar = object->AddComponent<Quarn::Common::UI::CoinWalletBar>();
    bar->haveCoinText = text;
    object->SetActive(true);
    EXPECT_EQ("1,234,567", text->text());
    wallet->SetCoin(1000);
    // From here the wallet drives the text: setting the coins is enough, with no frame in between.
    EXPECT_EQ("1,000", text->text());
    bar->UpdateView(999);
    EXPECT_EQ("999", text->text());

    // Its subscription ends with it.
    Engine::Object::DestroyImmediate(bar);
    wallet->SetCoin(5);
    EXPECT_EQ("999", text->text());
}

TEST_F(WidgetsTest, UvScrollSetsTheOffsetOnTheImagesOwnMaterial) {
    auto shared = std::make_shared<Engine::Material>("UI/UvScroll");
    auto first = Make<Engine::Image>("First", canvas->transform(), {}, {10.0f, 10.0f});
    auto second = Make<Engine::Image>("Second", canvas->transform(), {}, {10.0f, 10.0f});
    first->SetMaterial(shared);
    // Both images start on the same material, so a write to it would scroll the second image too.
    second->SetMaterial(shared);
    Common::UI::UIManualUvScroll scroll(first);
    scroll.UpdateUvScroll(0.25f, 0.5f);
    // The image now holds a different material with the same shader, and the offsets are found
    // there.
    ASSERT_NE(shared, first->material());
    EXPECT_EQ("UI/UvScroll", first->material()->shaderName());
    EXPECT_EQ(0.25f, first->material()->GetFloat("_UvPositionX"));
    EXPECT_EQ(0.5f, first->material()->GetFloat("_UvPositionY"));
    // The other half of the check: the second image still has the shared material, which never
    // received an offset.
    EXPECT_EQ(shared, second->material());
    EXPECT_FALSE(shared->HasFloat("_UvPositionX"));
}

// -- animations ----------------------------------------------------------------

TEST_F(WidgetsTest, ABlinkRunsTheAlphaToZeroAndBackForEver) {
    auto group =
        MakeRect("Group", canvas->transform(), {}, {10.0f, 10.0f})->gameObject()->AddComponent<Engine::CanvasGroup>();
    auto object = group->gameObject();
    // The group and interval are set while the object sleeps, because the tween is built from
    // them.
    object->SetActive(false);
    auto blink = object->AddComponent<Common::UI::BlinkAnimation>();
    blink->_canvasGroup = group;
    // The interval covers one direction only. At 0.125 seconds a frame the alpha falls from 1 to 0
    // in four steps of 0.25 and needs four more to return.
    blink->_blinkInterval = 0.5f;
    object->SetActive(true);
    Frame(0.125); // its first frame makes the tween, which moves from the next one
    // The last value, 0.75 after the 1.0, is the first step of a second round, which shows that
    // the blink loops.
    const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f};
    for (const float alpha : expected) {
        Frame(0.125);
        EXPECT_NEAR(alpha, group->alpha(), 1e-5f);
    }
}

// Builds a banner of three pages and records their alphas frame by frame, so that a test can check
// any moment of the cycle by index.
class SwitchingFadeTest : public WidgetsTest {
protected:
    void MakeBanner(bool autoAnimation) {
        auto object = MakeRect("Banner", canvas->transform(), {}, {300.0f, 100.0f})->gameObject();
        object->SetActive(false);
        banner = object->AddComponent<Quarn::Common::UI::SwitchingFadeAnimation>();
        for (int i = 0; i < 3; ++i) {
            pages.push_back(MakeRect("Page", object->transform(), {}, {300.0f, 100.0f})
                                ->gameObject()
                                ->AddComponent<Engine::CanvasGroup>());
            // The banner and the test keep the pages in the same order, so an index in Alphas() is
            // the banner's page index.
            banner->_canvasGroups.push_back(pages.back());
        }
        // In frames of an eighth of a second a page shows for 16 frames, and each fade takes 4,
        // with steps of 0.25.
        banner->_showSeconds = 2.0f;
        banner->_fadeSeconds = 0.5f;
        banner->_autoAnimation = autoAnimation;
        object->SetActive(true);
    }
    std::array<float, 3> Alphas() const { return {pages[0]->alpha(), pages[1]->alpha(), pages[2]->alpha()}; }
    // `count` frames of an eighth of a second; the alphas after each.
    std::vector<std::array<float, 3>> Eighths(int count) {
        std::vector<std::array<float, 3>> seen;
        for (int i = 0; i < count; ++i) {
            Frame(0.125);
            seen.push_back(Alphas());
        }
        return seen;
    }

    Handle<Quarn::Common::UI::SwitchingFadeAnimation> banner;
    std::vector<Handle<Engine::CanvasGroup>> pages;
};

TEST_F(SwitchingFadeTest, ThreePagesShowForTwoSecondsAndCrossFadeOneAfterAnother) {
    MakeBanner(true);
    // Activating the object already puts page 0 on and the others off, before any frame has run.
    EXPECT_EQ((std::array<float, 3>{1, 0, 0}), Alphas());
    // Frames 1 to 16 show page 0 (two seconds); 17 to 20 fade it out, 21 to 24
    // fade page 1 in; 25 to 40 show it; ... 65 to 68 fade page 2 out and 69 to
    // 72 fade page 0 in again.
    const auto seen = Eighths(72);
    // Counts frames from 1, as the schedule above does, while the vector starts at 0.
    auto at = [&](int frame) { return seen[static_cast<std::size_t>(frame - 1)]; };
    for (int frame = 1; frame <= 16; ++frame) {
        EXPECT_EQ((std::array<float, 3>{1, 0, 0}), at(frame)) << frame;
    }
    EXPECT_EQ((std::array<float, 3>{0.75f, 0, 0}), at(17));
    // The fades do not overlap: page 0 is fully out at frame 20, and page 1 begins only at frame
    // 21.
    EXPECT_EQ((std::array<float, 3>{0, 0, 0}), at(20));
    EXPECT_EQ((std::array<float, 3>{0, 0.25f, 0}), at(21));
    EXPECT_EQ((std::array<float, 3>{0, 1, 0}), at(24));
    EXPECT_EQ((std::array<float, 3>{0, 1, 0}), at(40));
    EXPECT_EQ((std::array<float, 3>{0, 0.75f, 0}), at(41));
    // A page's turn takes 4 + 4 + 16 = 24 frames, so page 2 is fully in 24 frames after page 1,
    // and page 0 again at 72.
    EXPECT_EQ((std::array<float, 3>{0, 0, 1}), at(48));
    EXPECT_EQ((std::array<float, 3>{0, 0, 1}), at(64));
    EXPECT_EQ((std::array<float, 3>{0, 0, 0.75f}), at(65));
    EXPECT_EQ((std::array<float, 3>{0.25f, 0, 0}), at(69));
    EXPECT_EQ((std::array<float, 3>{1, 0, 0}), at(72));
}

TEST_F(SwitchingFadeTest, TheCyclePausesWhileDisabledAndGoesOnWhereItStopped) {
    MakeBanner(true);
    // 16 frames of showing and 2 of the 4 fading frames: 1 - 2 * 0.25 = 0.5.
    Eighths(18); // page 0 half faded out
    EXPECT_EQ((std::array<float, 3>{0.5f, 0, 0}), Alphas());
    banner->SetEnabled(false);
    Eighths(10);
    EXPECT_EQ((std::array<float, 3>{0.5f, 0, 0}), Alphas());
    banner->SetEnabled(true);
    // These continue the count as frames 19 to 24: seen[0] is the third fading step, seen[2] the
    // first step of page 1, and seen[5] its last.
    auto seen = Eighths(6);
    EXPECT_EQ((std::array<float, 3>{0.25f, 0, 0}), seen[0]);
    EXPECT_EQ((std::array<float, 3>{0, 0.25f, 0}), seen[2]);
    EXPECT_EQ((std::array<float, 3>{0, 1, 0}), seen[5]);

    // Page 1's two seconds: four frames of them, then the banner's object is
    // hidden for a while; the other twelve frames follow when it is shown.
    seen = Eighths(4);
    banner->gameObject()->SetActive(false);
    // Five seconds hidden, far more than the page's two, yet none of it may count.
    Eighths(40);
    banner->gameObject()->SetActive(true);
    // 4 + 12 = 16 frames complete the two seconds at seen[11], and the thirteenth frame starts the
    // fade out.
    seen = Eighths(13);
    EXPECT_EQ((std::array<float, 3>{0, 1, 0}), seen[11]);
    EXPECT_EQ((std::array<float, 3>{0, 0.75f, 0}), seen[12]);
}

TEST_F(SwitchingFadeTest, DrivenByHandPagesWrapAndClamp) {
    MakeBanner(false);
    // With the automatic cycle off no page comes on by itself, not even the first.
    Eighths(40);
    EXPECT_EQ((std::array<float, 3>{0, 0, 0}), Alphas());
    // Indices wrap around the three pages and alphas are held between 0 and 1: page 4 is page 1
    // and 2.0 becomes 1, while page 3 is page 0. Setting one page leaves the others alone.
    banner->FadeCanvasGroup(4, 2.0f);
    banner->FadeCanvasGroup(3, 0.5f);
    EXPECT_EQ((std::array<float, 3>{0.5f, 1, 0}), Alphas());
    banner->FadeCanvasGroup(5, -1.0f);
    banner->Clear();
    EXPECT_EQ((std::array<float, 3>{0, 0, 0}), Alphas());
    // With an empty list there is no count to wrap the index by, so the call has to return before
    // it looks for a page.
    banner->_canvasGroups.clear();
    banner->FadeCanvasGroup(1, 1.0f); // no pages: nothing
}

} // namespace
