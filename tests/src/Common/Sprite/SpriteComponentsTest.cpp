/*
 * Drives three sprite components through whole engine frames and checks what they leave on their
 * objects. The tests lean on frames of a sixteenth of a second, which floats hold exactly, so a
 * timer can be stopped precisely on its limit and the step past it seen one frame later. Each test
 * builds an object, sets its fields, ticks the runtime and reads back sizes, sprite names, scales
 * or callback counts. Sprites are named by their index, so the name an image shows tells which
 * step the animation is at.
 */
#include "SpriteFixture.h"

#include "src/Common/Sprite/AutoScaleQuad.h"
#include "src/Common/Sprite/AutoSpriteAnimation.h"
#include "src/Common/Sprite/BoundMotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace SpriteTests {
namespace {

using Engine::GameObject;
using Engine::Handle;
using Engine::Vector2;
using Engine::Vector3;

class SpriteComponentsTest : public SpriteFixture {};

TEST_F(SpriteComponentsTest, BounceMovesThePivotToTheBottomThenSquatsAndSpringsBackEachSecond) {
    auto object = GameObject::Create<Engine::RectTransform>("Chara");
    // An anchored rectangle with its pivot at the centre: moving that pivot to the bottom edge
    // shifts it by half of the height 80, so the anchored position must drop by 40 for the corners
    // to stay put.
    auto rect = Engine::HandleCast<Engine::RectTransform>(object->transform());
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({100.0f, 80.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    object->AddComponent<Engine::Image>();
    const auto cornersBefore = rect->GetWorldCorners();
    auto bounce = object->AddComponent<BoundMotion>();

    Frame(); // Start, then the first Update
    EXPECT_EQ(Vector2(0.5f, 0.0f), rect->pivot());
    EXPECT_EQ(Vector2(0.0f, -40.0f), rect->anchoredPosition());
    EXPECT_EQ(cornersBefore, rect->GetWorldCorners()) << "nothing moved on screen";
    EXPECT_EQ(Vector2(100.0f, 80.0f), bounce->defaultSize);

    // With the frame above this makes 16 frames of 1/16 s, a timer of exactly 1.0. The comparison
    // is strict, so the change comes in the 17th frame.
    Frames(15); // exactly one second: not past it yet
    EXPECT_FLOAT_EQ(80.0f, rect->sizeDelta().y);
    Frame();
    // The squat takes a fortieth off the height: 80 becomes 78 here, and the rest height of 40
    // further down becomes 39. A fixed step of two units would fail that second check.
    EXPECT_FLOAT_EQ(78.0f, rect->sizeDelta().y);
    EXPECT_FLOAT_EQ(100.0f, rect->sizeDelta().x);
    EXPECT_EQ(1, bounce->state_id);
    EXPECT_EQ(cornersBefore[0], rect->GetWorldCorners()[0]) << "it squats on its bottom edge";
    // The timer starts again from zero at each change. Had it kept the 1/16 s left over, the
    // spring back would come one frame earlier, within these sixteen.
    Frames(16);
    EXPECT_FLOAT_EQ(78.0f, rect->sizeDelta().y);
    Frame();
    EXPECT_EQ(Vector2(100.0f, 80.0f), rect->sizeDelta());
    EXPECT_EQ(0, bounce->state_id);

    // A size changed by the screen becomes the rest size.
    rect->SetSizeDelta({50.0f, 40.0f});
    // Takes the current size as the new rest size. It is called in state 0, when the rectangle is
    // at rest, so no squatted height is taken for the full one.
    bounce->ResetSize();
    Frames(17);
    EXPECT_EQ(Vector2(50.0f, 39.0f), rect->sizeDelta());
}

struct FlipCase {
    const char* name;
    int sprites;
    // Number of interval entries, set apart from the sprite count so that lists of unequal length
    // are covered.
    int intervals;
    bool loop;
    // The sprite shown after each frame, by index; -1 for the stop sprite.
    std::vector<int> shown;
    // End callbacks expected by the last listed frame, and still expected 20 frames later.
    int ends;
};

TEST_F(SpriteComponentsTest, FlipBookShowsEachSpriteForItsIntervalPlusOneFrame) {
    // Intervals of two frames each: every sprite shows for three frames.
    const std::vector<FlipCase> cases = {
        {"looping", 3, 3, true, {0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 0, 1}, 0},
        {"once, holding the last", 3, 3, false, {0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2}, 1},
        {"four sprites, three intervals", 4, 3, false, {0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2}, 1},
        {"more intervals than sprites", 2, 3, true, {0, 0, 0, 1, 1, 1, 0, 0}, 0},
    };
    for (const FlipCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Doubles as the picture before the start: SetData alone already shows it.
        auto stop = MakeSprite("stop");
        std::vector<std::shared_ptr<Engine::Sprite>> sprites;
        for (int i = 0; i < c.sprites; ++i) {
            sprites.push_back(MakeSprite(std::to_string(i)));
        }
        auto animation = GameObject::Create("FlipBook")->AddComponent<AutoSpriteAnimation>();
        int ends = 0;
        // 0.125 s is exactly two frames, and the step needs more than that, which gives the third
        // frame for each sprite.
        animation->SetData(stop, sprites, std::vector<float>(static_cast<std::size_t>(c.intervals), 0.125f))
            ->SetLoop(c.loop)
            ->SetEndCallback([&] { ++ends; });
        EXPECT_EQ("stop", Shown(*animation->TargetImage()));
        // The shorter list decides the number of steps: four sprites with three intervals give 3,
        // so sprite "3" is not shown, and two sprites with three intervals give 2.
        EXPECT_EQ(std::min(c.sprites, c.intervals), animation->StepLimit());
        animation->StartAnimation();
        // The first sprite is up as soon as StartAnimation returns, without waiting for a frame.
        EXPECT_EQ("0", Shown(*animation->TargetImage()));
        std::vector<int> shown;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            Frame();
            const std::string name = Shown(*animation->TargetImage());
            // "stop" is handled before the conversion because std::stoi throws on a name that is
            // not a number.
            shown.push_back(name == "stop" ? -1 : std::stoi(name));
        }
        EXPECT_EQ(c.shown, shown);
        EXPECT_EQ(c.ends, ends);
        Frames(20);
        EXPECT_EQ(c.ends, ends) << "the end callback runs once";
        // The end callback refers to `ends`, a local of this iteration, so the animation is
        // destroyed, with a frame to carry that out, before the next case begins.
        Engine::Object::Destroy(animation->gameObject());
        Frame();
    }
}

TEST_F(SpriteComponentsTest, FlipBookEndMayRestartStopOrDestroy) {
    // The sprites differ in size, 4 × 2 and 8 × 6, so the size check below can tell that the
    // rectangle followed the second one.
    std::vector<std::shared_ptr<Engine::Sprite>> sprites = {MakeSprite("0"), MakeSprite("1", 8, 6)};
    auto animation = GameObject::Create("FlipBook")->AddComponent<AutoSpriteAnimation>();
    animation->SetData(MakeSprite("stop"), sprites, {0.0625f, 0.0625f})->AutoSetNativeSize(true);
    // The callback stops the animation that is calling it. The stop must win over whatever the end
    // step does afterwards, leaving the stop sprite and state -1.
    animation->SetEndCallback([&] { animation->StopAnimation(); });
    animation->StartAnimation();
    Frames(3);
    EXPECT_EQ("1", Shown(*animation->TargetImage()));
    EXPECT_EQ(Vector2(8.0f, 6.0f), animation->TargetImage()->rectTransform()->sizeDelta()) << "native size";
    Frame();
    EXPECT_EQ("stop", Shown(*animation->TargetImage()));
    EXPECT_EQ(-1, animation->State());

    int restarts = 0;
    animation->SetEndCallback([&] {
        ++restarts;
        animation->StartAnimation();
    });
    animation->StartAnimation();
    // A run of these two sprites ends in its fourth frame, as seen above, so eight frames hold two
    // ends. A restart lost inside the callback would leave the count at 1.
    Frames(8);
    EXPECT_EQ(2, restarts) << "restarted from its end, it runs on";

    // Taken while the component is alive: the handle is what turns false once the object is
    // destroyed.
    auto object = animation->gameObject();
    // An empty callback replaces the restarting one, which would otherwise begin a new run at the
    // moment the object should go.
    animation->SetEndCallback({})->AutoDestroy(true);
    animation->StartAnimation();
    Frames(4);
    EXPECT_FALSE(object);
}

struct QuadCase {
    AutoScaleQuad::ScaleType type;
    bool mask;
    Vector3 scale;
};

TEST_F(SpriteComponentsTest, QuadFitsTheOrthographicViewOncePerEnabling) {
    const std::vector<QuadCase> cases = {
        {AutoScaleQuad::ScaleType::Box, false, {20.0f, 20.0f, 0.0f}},
        {AutoScaleQuad::ScaleType::Fit, true, {20.0f, 10.0f, 0.0f}},
    };
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto cameraObject = GameObject::Create("BgCamera");
        auto camera = cameraObject->AddComponent<Engine::Camera>();
        // The orthographic size is half the view height: 5 gives a height of 10, and the aspect of
        // 2 gives a width of 20. Box takes the larger side for both axes, 20 × 20, while Fit takes
        // 20 × 10.
        camera->SetOrthographicSize(5.0f);
        camera->SetAspect(2.0f);
        auto quad = GameObject::Create("Quad", cameraObject->transform());
        auto renderer = quad->AddComponent<Engine::MeshRenderer>();
        // The component is added while its object is inactive, so the target, type and mask are in
        // place before it is enabled and does its single fit.
        cameraObject->SetActive(false);
        auto fit = cameraObject->AddComponent<AutoScaleQuad>();
        fit->targetQuad = quad->transform();
        fit->scaleType = c.type;
        fit->scalableMask = c.mask;
        cameraObject->SetActive(true);
        Frame();
        EXPECT_EQ(c.scale, quad->transform()->localScale());
        EXPECT_EQ(Vector3(0.0f, 0.0f, 1.0f), quad->transform()->localPosition()) << "one unit ahead";
        EXPECT_FALSE(fit->enabled());
        if (c.mask) {
            // The mask is scaled by height over width, 10 / 20 = 0.5, and centred by half of the
            // remainder, (1 - 0.5) / 2 = 0.25.
            EXPECT_EQ(Vector2(1.0f, 0.5f), renderer->material()->GetTextureScale("_MaskTex"));
            EXPECT_EQ(Vector2(0.0f, 0.25f), renderer->material()->GetTextureOffset("_MaskTex"));
        }

        // Spoils the fitted scale and turns the camera, so that a second fit, or the lack of one,
        // shows in the values.
        quad->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        cameraObject->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
        Frame();
        EXPECT_EQ(Vector3(1.0f, 1.0f, 1.0f), quad->transform()->localScale()) << "not again while disabled";
        fit->SetEnabled(true);
        Frame();
        EXPECT_EQ(c.scale, quad->transform()->localScale());
        // The local position takes the camera's forward direction. Turned 90 degrees about y, that
        // is (1, 0, 0) up to rounding in the sine and cosine, hence the tolerance.
        const Vector3 forward = quad->transform()->localPosition();
        EXPECT_NEAR(1.0f, forward.x, 1e-6f) << "the camera now faces +x";
        EXPECT_NEAR(0.0f, forward.z, 1e-6f);
        Engine::Object::Destroy(cameraObject);
        Frame();
    }
}

} // namespace
} // namespace SpriteTests
