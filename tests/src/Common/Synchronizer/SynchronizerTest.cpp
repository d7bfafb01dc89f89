/*
 * Checks components that copy a colour or a size difference from a base object to a set of
 * targets. Colours are copied each frame, and also at once when an edited colour is applied, while
 * the size is copied at start and on request. Most tests name the base through OnValidate, add
 * targets, change the base and tick a frame before reading the targets. Destroyed handles are left
 * in place on purpose, since a base or target may vanish while the component still refers to it.
 */
#include "src/Common/Synchronizer/ButtonColorSynchronizer.h"
#include "src/Common/Synchronizer/ImageColorSyncronizer.h"
#include "src/Common/Synchronizer/UIColorSyncronizer.h"
#include "src/Common/Synchronizer/UguiSizeSyncronizer.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Engine::CanvasRenderer;
using Engine::Color;
using Engine::GameObject;
using Engine::Handle;

// Compares channel by channel, so rounding in the last places passes and a failure names the
// channel that differs.
void ExpectColor(Color expected, Color actual) {
    EXPECT_FLOAT_EQ(expected.r, actual.r);
    EXPECT_FLOAT_EQ(expected.g, actual.g);
    EXPECT_FLOAT_EQ(expected.b, actual.b);
    EXPECT_FLOAT_EQ(expected.a, actual.a);
}

class SynchronizerTest : public ::testing::Test {
protected:
    // The runtime is built on the clock, so m_clock has to be declared before it: members are
    // constructed in that order and destroyed in reverse.
    SynchronizerTest() : m_runtime(m_clock) {}

    void Frame() {
        m_clock.Advance(1.0 / 60.0);
        m_runtime.Tick();
    }

    // Made with a RectTransform, as a UI object, and returned as the renderer; callers reach the
    // object through gameObject().
    static Handle<CanvasRenderer> MakeRenderer(std::string name) {
        return GameObject::Create<Engine::RectTransform>(std::move(name))->AddComponent<CanvasRenderer>();
    }

    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
};

TEST_F(SynchronizerTest, RendererColourFollowsTheBaseEveryFrameAndSkipsDestroyedTargets) {
    auto base = MakeRenderer("base");
    auto sync = base->gameObject()->AddComponent<ButtonColorSynchronizer>();
    // Fills the empty base with the CanvasRenderer found on the component's own object.
    sync->OnValidate();
    ASSERT_EQ(base, sync->m_BaseCanvasRenderer);

    auto first = MakeRenderer("first");
    auto doomed = MakeRenderer("doomed");
    auto last = MakeRenderer("last");
    sync->addTargetCanvasRenderer(first);
    // The first add has to work when no list has been set yet.
    EXPECT_EQ(1u, sync->m_TargetCanvasRenderer->size());
    sync->addTargetCanvasRenderer(doomed);
    sync->addTargetCanvasRenderer(last);
    // The dead handle stays in the middle of the list. `last` comes after it, so its colour proves
    // that the loop passes over the gap and does not stop there.
    Engine::Object::DestroyImmediate(doomed->gameObject());

    const Color tint{0.25f, 0.5f, 0.75f, 0.4f};
    base->SetColor(tint);
    Frame();
    ExpectColor(tint, first->GetColor());
    ExpectColor(tint, last->GetColor());

    // A change made during the frame's updates reaches the targets in that frame.
    base->SetColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
    Frame();
    ExpectColor(Color{1.0f, 0.0f, 0.0f, 1.0f}, last->GetColor());
}

TEST_F(SynchronizerTest, NothingIsCopiedWithoutABase) {
    auto base = MakeRenderer("base");
    // OnValidate is left out here, so the base stays empty.
    auto sync = base->gameObject()->AddComponent<CanvasRendererColorSynchronizer>();
    auto target = MakeRenderer("target");
    target->SetColor(Color{0.1f, 0.2f, 0.3f, 0.4f});
    sync->setTargetCanvasRenderer(target);
    // Differs from the target in each channel, so an unwanted copy could not go unnoticed.
    base->SetColor(Color{1.0f, 1.0f, 1.0f, 1.0f});
    Frame(); // no base set
    ExpectColor(Color{0.1f, 0.2f, 0.3f, 0.4f}, target->GetColor());

    sync->m_BaseCanvasRenderer = base;
    auto other = MakeRenderer("other");
    Engine::Object::DestroyImmediate(other->gameObject());
    // Replaces the live base before a frame has run, so the assignment above copies nothing.
    sync->m_BaseCanvasRenderer = other; // destroyed: counts as absent
    Frame();
    // The direct call has to hold to the same rule as the one made by the frame.
    sync->colorUpdate();
    ExpectColor(Color{0.1f, 0.2f, 0.3f, 0.4f}, target->GetColor());
}

TEST_F(SynchronizerTest, TheCallersListIsKeptItselfAndTheOtherOperationsReplaceIt) {
    auto base = MakeRenderer("base");
    auto sync = base->gameObject()->AddComponent<CanvasRendererColorSynchronizer>();
    sync->OnValidate();
    auto a = MakeRenderer("a");
    auto b = MakeRenderer("b");
    auto list = std::make_shared<CanvasRendererColorSynchronizer::TargetList>();
    list->push_back(a);
    sync->setTargetCanvasRendererList(list);
    // Compares the pointers: the component holds the caller's own list and not a copy with equal
    // contents.
    EXPECT_EQ(list, sync->m_TargetCanvasRenderer);

    base->SetColor(Color{0.5f, 0.5f, 0.5f, 0.5f});
    Frame();
    ExpectColor(Color{0.5f, 0.5f, 0.5f, 0.5f}, a->GetColor());

    (*list)[0] = b; // the caller's change shows through
    base->SetColor(Color{0.0f, 1.0f, 0.0f, 1.0f});
    Frame();
    // `a` is out of the list now and keeps the last colour it was given; leaving the list resets
    // nothing.
    ExpectColor(Color{0.5f, 0.5f, 0.5f, 0.5f}, a->GetColor());
    ExpectColor(Color{0.0f, 1.0f, 0.0f, 1.0f}, b->GetColor());

    // Adding builds a new list from the old entries plus the new one, so a list owned by the
    // caller does not grow behind its back. The order is kept: `b` first, then `a`.
    sync->addTargetCanvasRenderer(a);
    EXPECT_NE(list, sync->m_TargetCanvasRenderer);
    EXPECT_EQ(1u, list->size());
    ASSERT_EQ(2u, sync->m_TargetCanvasRenderer->size());
    EXPECT_EQ(b, (*sync->m_TargetCanvasRenderer)[0]);

    sync->clearTargetCanvasRendererList();
    // Clearing leaves an empty list and not a null pointer, so the member can still be
    // dereferenced.
    EXPECT_TRUE(sync->m_TargetCanvasRenderer->empty());
    EXPECT_EQ(1u, list->size());
}

TEST_F(SynchronizerTest, ImageSynchroniserCopiesWhenEnabledAndOnItsEditingColour) {
    auto base = MakeRenderer("base");
    auto target = MakeRenderer("target");
    auto object = base->gameObject();
    // Keeps the component from being enabled when it is added. The base and the target can then be
    // set first, and enabling it finds both.
    object->SetActive(false);
    auto sync = object->AddComponent<ImageColorSyncronizer>();
    // The editing colour starts as opaque white here, unlike the graphic version below, which
    // starts with all channels at zero.
    ExpectColor(Color{1.0f, 1.0f, 1.0f, 1.0f}, sync->_color);
    sync->OnValidate();
    sync->setTargetCanvasRenderer(target);
    sync->ChangeCanvasRendererColor(0.2f, 0.4f, 0.6f, 0.8f);
    object->SetActive(true); // copies on enabling, before any frame
    ExpectColor(Color{0.2f, 0.4f, 0.6f, 0.8f}, target->GetColor());

    sync->_color = Color{0.0f, 0.0f, 1.0f, 0.5f};
    // Writes the editing colour to the base and passes it on to the targets in the same call; no
    // frame runs before the checks.
    sync->OnValidateColor();
    ExpectColor(Color{0.0f, 0.0f, 1.0f, 0.5f}, base->GetColor());
    ExpectColor(Color{0.0f, 0.0f, 1.0f, 0.5f}, target->GetColor());
}

TEST_F(SynchronizerTest, GraphicColourFollowsTheBaseGraphic) {
    auto base = GameObject::Create<Engine::RectTransform>("base")->AddComponent<Engine::Image>();
    auto sync = base->gameObject()->AddComponent<UIColorSyncronizer>();
    ExpectColor(Color{0.0f, 0.0f, 0.0f, 0.0f}, sync->_color);
    sync->OnValidate();
    ASSERT_TRUE(sync->m_BaseUI);
    auto first = GameObject::Create<Engine::RectTransform>("first")->AddComponent<Engine::Image>();
    auto doomed = GameObject::Create<Engine::RectTransform>("doomed")->AddComponent<Engine::Image>();
    // The target to be destroyed comes first, so the copy must get past a dead entry before it
    // reaches the live one.
    sync->setTargetUI(doomed);
    sync->addTargetUI(first);
    Engine::Object::DestroyImmediate(doomed->gameObject());

    base->SetColor(Color{0.3f, 0.6f, 0.9f, 0.7f});
    Frame();
    ExpectColor(Color{0.3f, 0.6f, 0.9f, 0.7f}, first->color());

    sync->_color = Color{1.0f, 0.0f, 0.0f, 1.0f};
    sync->OnValidateColor();
    ExpectColor(Color{1.0f, 0.0f, 0.0f, 1.0f}, base->color());
    ExpectColor(Color{1.0f, 0.0f, 0.0f, 1.0f}, first->color());

    // With no targets left, the frame below changes nothing and `first` stays red although the
    // base turns black.
    sync->clearTargetUIArray();
    base->SetColor(Color{0.0f, 0.0f, 0.0f, 1.0f});
    Frame();
    ExpectColor(Color{1.0f, 0.0f, 0.0f, 1.0f}, first->color());
}

TEST_F(SynchronizerTest, SizeDifferenceIsCopiedAtStartAndOnRequestOnly) {
    auto parent = GameObject::Create<Engine::RectTransform>("parent");
    auto parentRect = Engine::HandleCast<Engine::RectTransform>(parent->transform());
    parentRect->SetSizeDelta(Engine::Vector2{400.0f, 200.0f});
    auto baseObject = GameObject::Create<Engine::RectTransform>("base", parent->transform());
    auto baseRect = Engine::HandleCast<Engine::RectTransform>(baseObject->transform());
    // A negative width only makes sense as a difference from the anchors. It shows that the raw
    // sizeDelta is copied and not the resulting size.
    baseRect->SetSizeDelta(Engine::Vector2{-20.0f, 30.0f});
    auto targetObject = GameObject::Create<Engine::RectTransform>("target", parent->transform());
    auto targetRect = Engine::HandleCast<Engine::RectTransform>(targetObject->transform());
    // Stretched across the parent: the copied difference gives another size.
    targetRect->SetAnchorMin(Engine::Vector2{0.0f, 0.0f});
    targetRect->SetAnchorMax(Engine::Vector2{1.0f, 1.0f});
    auto doomed = GameObject::Create<Engine::RectTransform>("doomed", parent->transform());

    auto sync = baseObject->AddComponent<UguiSizeSyncronizer>();
    sync->OnValidate();
    sync->m_TargetRectTransform = {Engine::HandleCast<Engine::RectTransform>(doomed->transform()), targetRect};
    Engine::Object::DestroyImmediate(doomed);
    // Still the default of 100: filling in the fields copies nothing by itself.
    EXPECT_FLOAT_EQ(100.0f, targetRect->sizeDelta().x);
    Frame(); // Start
    EXPECT_FLOAT_EQ(-20.0f, targetRect->sizeDelta().x);
    EXPECT_FLOAT_EQ(30.0f, targetRect->sizeDelta().y);
    // The target's anchors span the parent's 400 × 200, so the copied difference gives 400 - 20 =
    // 380 and 200 + 30 = 230.
    EXPECT_FLOAT_EQ(380.0f, targetRect->rect().width);
    EXPECT_FLOAT_EQ(230.0f, targetRect->rect().height);

    baseRect->SetSizeDelta(Engine::Vector2{50.0f, 60.0f});
    Frame();
    // Start has already run, so the base's new size stays unseen until UpdateSize is called.
    EXPECT_FLOAT_EQ(-20.0f, targetRect->sizeDelta().x);
    sync->UpdateSize();
    EXPECT_FLOAT_EQ(50.0f, targetRect->sizeDelta().x);
    EXPECT_FLOAT_EQ(60.0f, targetRect->sizeDelta().y);
}

} // namespace
