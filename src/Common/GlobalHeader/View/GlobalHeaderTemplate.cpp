/*
 * Registers a builder that assembles the header bar in code: four areas side by side for level,
 * stamina, coins and diamonds. Each area gets its view component, and the labels, gauges and
 * buttons made for it are stored in that view's public handles. The views therefore depend on this
 * wiring to find their widgets. Plus and MakeGauge hold the parts that several areas share.
 */
#include "src/Common/GlobalHeader/View/GlobalHeaderTemplate.h"

#include "src/Common/Modal/DialogTemplateParts.h"

#include "src/Common/GlobalHeader/View/CoinView.h"
#include "src/Common/GlobalHeader/View/DiamondView.h"
#include "src/Common/GlobalHeader/View/PlayerLevelView.h"
#include "src/Common/GlobalHeader/View/StaminaTimeView.h"
#include "src/Common/GlobalHeader/View/StaminaView.h"
#include "src/Common/View/Gauge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace Quarn::Presentation::GlobalHeader::View {

namespace {

using Engine::GameObject;
using Engine::Handle;
using Engine::RectTransform;
using namespace Quarn::Common::Modal::TemplateParts;
using Quarn::Presentation::Common::View::Gauge;

constexpr Engine::Color kBar{0.08f, 0.09f, 0.13f, 0.92f};
constexpr Engine::Color kSlot{0.0f, 0.0f, 0.0f, 0.5f};
constexpr Engine::Color kPlus{0.85f, 0.62f, 0.2f, 1.0f};

// Fixes the caption, colour and 44 by 44 size, so the stamina and diamond buttons look alike.
Handle<Engine::Button> Plus(const char* name, const Handle<Engine::Transform>& parent, Engine::Vector2 position) {
    return MakeButton(name, parent, position, "+", kPlus, {44.0f, 44.0f});
}

// Builds a dark frame with a coloured fill of the same size inside it, and hands the fill to the
// Gauge as its range. The Gauge sits on the frame, so the returned handle belongs to the outer
// object.
Handle<Gauge> MakeGauge(const char* name, const Handle<Engine::Transform>& parent, Engine::Vector2 position,
                        Engine::Vector2 size, Engine::Color colour) {
    const auto frame = Child(name, parent, position, size);
    frame->gameObject()->AddComponent<Engine::Image>()->SetColor(kSlot);
    // Clips the fill to the frame, so no part of it shows outside the slot.
    frame->gameObject()->AddComponent<Engine::Mask>();
    const auto fill = Child("Fill", frame, {0.0f, 0.0f}, size);
    fill->gameObject()->AddComponent<Engine::Image>()->SetColor(colour);
    const auto gauge = frame->gameObject()->AddComponent<Gauge>();
    gauge->gaugeRange = fill;
    return gauge;
}

} // namespace

void GlobalHeaderTemplate::Register() {
    // Keeps the first registration when several callers ask for the template.
    if (Engine::Templates::IsRegistered(TemplatePath)) return;
    Engine::Templates::Register(TemplatePath, [](const Handle<GameObject>& root) {
        const auto bar = root->AddComponent<RectTransform>();
        // Anchored to both top corners, the bar takes its parent's full width, which is why the
        // size delta below has 0 for x. With the pivot on its top edge, the 72 units of height
        // hang down from the parent's top.
        bar->SetAnchorMin({0.0f, 1.0f});
        bar->SetAnchorMax({1.0f, 1.0f});
        bar->SetPivot({0.5f, 1.0f});
        bar->SetSizeDelta({0.0f, 72.0f});
        root->AddComponent<Engine::Image>()->SetColor(kBar);

        // The areas are placed from the bar's middle. Read as centre and width, this one spans
        // -630 to -330, stamina -300 to 40, coins 90 to 350 and diamonds 380 to 660, so widening
        // one eats into the gap beside it.
        const auto levelArea = Child("PlayerLevel", bar, {-480.0f, 0.0f}, {300.0f, 64.0f});
        const auto level = levelArea->gameObject()->AddComponent<PlayerLevelView>();
        level->levelText = Label("LevelText", levelArea, {-110.0f, 0.0f}, {80.0f, 60.0f}, 32);
        level->expText = Label("ExpText", levelArea, {50.0f, 12.0f}, {220.0f, 30.0f}, 20);
        level->expGauge =
            MakeGauge("ExpGauge", levelArea, {50.0f, -16.0f}, {220.0f, 12.0f}, Engine::Color{0.3f, 0.8f, 0.4f, 1.0f});

        const auto staminaArea = Child("Stamina", bar, {-130.0f, 0.0f}, {340.0f, 64.0f});
        const auto stamina = staminaArea->gameObject()->AddComponent<StaminaView>();
        // The count and the countdown share the row above the gauge; each label
        // is taller than its font's line, or the text would be cut away whole.
        stamina->staminaText = Label("StaminaText", staminaArea, {-95.0f, 12.0f}, {110.0f, 30.0f}, 20);
        stamina->staminaText->SetAlignment(Engine::TextAnchor::MiddleLeft);
        // Read as centre and width, the gauge covers -150 to 70. The count covers -150 to -40 and
        // the countdown -40 to 70, so together they match its width and meet without overlapping.
        stamina->staminaGauge = MakeGauge("StaminaGauge", staminaArea, {-40.0f, -16.0f}, {220.0f, 12.0f},
                                          Engine::Color{0.95f, 0.75f, 0.2f, 1.0f});
        const auto time = Label("StaminaTime", staminaArea, {15.0f, 12.0f}, {110.0f, 30.0f}, 16);
        time->SetAlignment(Engine::TextAnchor::MiddleRight);
        // The countdown view goes on the label's own object, and StaminaView keeps a handle to it.
        stamina->_staminaTimeView = time->gameObject()->AddComponent<StaminaTimeView>();
        stamina->plusButton = Plus("StaminaPlus", staminaArea, {130.0f, 0.0f});

        const auto coinArea = Child("Coin", bar, {220.0f, 0.0f}, {260.0f, 56.0f});
        coinArea->gameObject()->AddComponent<Engine::Image>()->SetColor(kSlot);
        coinArea->gameObject()->AddComponent<CoinView>()->amountText =
            Label("CoinText", coinArea, {0.0f, 0.0f}, {240.0f, 56.0f}, 28);

        const auto diamondArea = Child("Diamond", bar, {520.0f, 0.0f}, {280.0f, 56.0f});
        diamondArea->gameObject()->AddComponent<Engine::Image>()->SetColor(kSlot);
        const auto diamond = diamondArea->gameObject()->AddComponent<DiamondView>();
        // Shifted left to make room for the button: the label ends at -20 + 110 = 90, just where
        // the 44-wide button centred on 112 begins.
        diamond->amountText = Label("DiamondText", diamondArea, {-20.0f, 0.0f}, {220.0f, 56.0f}, 28);
        diamond->plusButton = Plus("DiamondPlus", diamondArea, {112.0f, 0.0f});
    });
}

} // namespace Quarn::Presentation::GlobalHeader::View
