/*
 * Turns each frame's recorded GUI items and the current toast into retained interface objects.
 * Attach registers BeforeFrame with the renderer; that function collects the items and the toast,
 * has MakeObjects build the canvas if it is gone, then passes the data to ShowItems and ShowToast.
 * They share one process-wide OverlayState, which holds the handles and the box sprite.
 * MakeObjects must run before the two Show functions, since they use the handles without checking
 * them.
 */
#include "engine/services/OverlayCanvas.h"

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/ProcessState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/services/ImmediateGui.h"
#include "engine/services/Toast.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

namespace {

// The rounded rectangle every box is sliced from: white, its corners a
// quarter circle of kCornerRadius pixels, edges smoothed over one pixel.
constexpr int kCornerRadius = 6;
// Two corners and a two-texel middle: 6 + 2 + 6 = 14. The middle is the part that stretches when
// the sprite is sliced.
constexpr int kSpriteSize = 2 * kCornerRadius + 2;

const Color kBoxColor{0.0f, 0.0f, 0.0f, 0.5f};
const Color kToastColor{0.12f, 0.12f, 0.12f, 0.85f};
const Color kTextColor = Color::white();

// One recorded item's objects: the box's picture, and a child with the text.
struct Slot {
    Handle<GameObject> object;
    Handle<RectTransform> rect;
    Handle<Image> box;
    Handle<Text> text;
};

struct OverlayState {
    Rx::Disposable hook;
    // Toast::Show calls Attach every time, so this flag keeps BeforeFrame from being registered
    // more than once.
    bool attached = false;
    // Made once and shared by the slots; MakeObjects reuses it when it has to build the objects
    // again.
    std::shared_ptr<Sprite> rounded;

    // The objects of the runtime they were made in; null once it ended.
    Handle<GameObject> root;
    Handle<RectTransform> items;
    // A pool in which slot i shows the frame's item i. It grows to the largest item count seen and
    // is emptied only when the root is made anew.
    std::vector<Slot> slots;
    Slot toast;
};

ProcessGlobal<OverlayState> s_Overlay{"the overlay canvas"};

// Each texel's alpha is its coverage by the rounded shape, worked out from its distance to the
// nearest corner circle; the colour stays white so that the Image's colour can tint it.
std::shared_ptr<Sprite> MakeRoundedSprite() {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(kSpriteSize * kSpriteSize * 4));
    const float last = static_cast<float>(kSpriteSize - 1);
    const auto radius = static_cast<float>(kCornerRadius);
    for (int y = 0; y < kSpriteSize; ++y) {
        for (int x = 0; x < kSpriteSize; ++x) {
            // The distance of the texel's centre outside the corner circles.
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Zero in the middle band, here from 6 to 8, so straight edges get no rounding. In a
            // corner it is the distance along x to the circle's centre.
            const float dx = std::max({radius - px, px - (last + 1.0f - radius), 0.0f});
            const float dy = std::max({radius - py, py - (last + 1.0f - radius), 0.0f});
            const float outside = std::hypot(dx, dy) - radius;
            // Texel (1, 1) has dx = dy = 4.5, a distance of 6.36 and outside = 0.36, so alpha is
            // 0.14, stored as 35. Texel (0, 0) lies 1.78 outside and becomes fully transparent.
            const float alpha = std::clamp(0.5f - outside, 0.0f, 1.0f);
            rgba.insert(rgba.end(), {255, 255, 255, static_cast<std::uint8_t>(std::lround(alpha * 255.0f))});
        }
    }
    auto texture = std::make_shared<Texture2D>("OverlayBox", kSpriteSize, kSpriteSize, std::move(rgba));
    const auto border = static_cast<float>(kCornerRadius);
    // The border equals the corner radius, so slicing keeps the corners at their size and
    // stretches only what lies between them.
    return std::make_shared<Sprite>("OverlayBox", texture, SpriteRect{0, 0, kSpriteSize, kSpriteSize},
                                    Vector2{kSpriteSize * 0.5f, kSpriteSize * 0.5f}, Sprite::kDefaultPixelsPerUnit,
                                    SpriteBorder{border, border, border, border});
}

Handle<RectTransform> RectOf(const Handle<GameObject>& object) {
    return HandleCast<RectTransform>(object->transform());
}

// Places a rectangle by its upper-left corner, in pixels from its parent's
// upper-left corner (y down).
void PlaceFromTopLeft(RectTransform& rect, const GuiRect& at) {
    rect.SetAnchorMin({0.0f, 1.0f});
    rect.SetAnchorMax({0.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    // Interface positions grow upwards while GuiRect's y grows downwards, hence the sign: a
    // rectangle at (10, 20) is anchored at (10, -20).
    rect.SetAnchoredPosition({at.x, -at.y});
    rect.SetSizeDelta({at.width, at.height});
}

// Makes the text child fill its parent, less `padding` on every side.
void Inset(RectTransform& rect, Vector2 padding) {
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetPivot({0.5f, 0.5f});
    // With the anchors on the parent's corners, the offsets are distances from those corners. A
    // padding of (8, 5) in a 100 by 30 parent leaves 84 by 20.
    rect.SetOffsetMin(padding);
    rect.SetOffsetMax({-padding.x, -padding.y});
}

// Needs state.rounded to be set already. The picture sits on the parent and the text on a child,
// so a label can lose its picture and keep its text.
Slot MakeSlot(OverlayState& state, const std::string& name, const Handle<Transform>& parent, Color boxColor) {
    Slot slot;
    slot.object = GameObject::Create<RectTransform>(name, parent);
    slot.rect = RectOf(slot.object);
    slot.box = slot.object->AddComponent<Image>();
    slot.box->SetSprite(state.rounded);
    slot.box->SetType(Image::Type::Sliced);
    slot.box->SetColor(boxColor);
    slot.box->SetRaycastTarget(false);
    const Handle<GameObject> textObject = GameObject::Create<RectTransform>(name + "Text", slot.object->transform());
    Inset(*RectOf(textObject), {0.0f, 0.0f});
    slot.text = textObject->AddComponent<Text>();
    slot.text->SetColor(kTextColor);
    slot.text->SetRaycastTarget(false);
    slot.text->SetSupportRichText(false);
    slot.text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    slot.text->SetVerticalOverflow(VerticalWrapMode::Overflow);
    return slot;
}

// The objects of the live runtime, made when there are none (the first frame,
// or a new runtime).
void MakeObjects(OverlayState& state) {
    // A handle can still be set while its object is being destroyed; such a root counts as gone
    // and is replaced.
    if (state.root && !state.root->IsDestroying()) {
        return;
    }
    if (!state.rounded) {
        state.rounded = MakeRoundedSprite();
    }
    // These slots point at objects under the former root, so they must go before ShowItems fills
    // the pool again.
    state.slots.clear();
    state.root = GameObject::Create<RectTransform>(OverlayCanvas::kObjectName);
    Object::DontDestroyOnLoad(state.root);
    const Handle<Canvas> canvas = state.root->AddComponent<Canvas>();
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(OverlayCanvas::kSortingOrder);
    const Handle<GameObject> items = GameObject::Create<RectTransform>("Gui", state.root->transform());
    state.items = RectOf(items);
    Inset(*state.items, {0.0f, 0.0f});
    state.toast = MakeSlot(state, "Toast", state.root->transform(), kToastColor);
    // The toast's width is limited, so its text wraps, unlike that of the items; ShowToast then
    // measures the height of the wrapped lines.
    state.toast.text->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    state.toast.text->SetAlignment(TextAnchor::MiddleCenter);
    state.toast.object->SetActive(false);
}

void ShowItems(OverlayState& state, const std::vector<GuiItem>& items) {
    // Line spacing is a factor on the face's own line height. With a lineHeight of 1.25 and
    // 12-pixel text a line takes 15 pixels, so the factor is kLineHeight / 15. Without a font, or
    // with a height of zero, it stays 1 and nothing is divided by zero.
    const std::shared_ptr<Font>& font = Font::Default();
    // Lines ImmediateGui::kLineHeight apart, whatever the face's own line height.
    const float spacing =
        font && font->lineHeight() > 0.0f
            ? ImmediateGui::kLineHeight / (font->lineHeight() * static_cast<float>(OverlayCanvas::kLabelFontSize))
            : 1.0f;
    while (state.slots.size() < items.size()) {
        state.slots.push_back(MakeSlot(state, "GuiItem", state.items, kBoxColor));
    }
    for (std::size_t i = 0; i < state.slots.size(); ++i) {
        Slot& slot = state.slots[i];
        if (i >= items.size()) {
            // With five slots and three items, slots 3 and 4 are switched off and wait for a frame
            // that needs them.
            slot.object->SetActive(false);
            continue;
        }
        const GuiItem& item = items[i];
        slot.object->SetActive(true);
        PlaceFromTopLeft(*slot.rect, item.rect);
        const bool box = item.kind == GuiItem::Kind::Box;
        // Only the Image is disabled for a label; deactivating the object would hide its text
        // child too.
        slot.box->SetEnabled(box);
        slot.text->SetText(item.text);
        slot.text->SetFontSize(OverlayCanvas::kLabelFontSize);
        slot.text->SetLineSpacing(spacing);
        slot.text->SetAlignment(box ? TextAnchor::UpperCenter : TextAnchor::UpperLeft);
    }
}

void ShowToast(OverlayState& state, const std::optional<std::string>& text) {
    Slot& toast = state.toast;
    if (!text) {
        toast.object->SetActive(false);
        return;
    }
    toast.object->SetActive(true);
    // Sized for the screen: a line of about a fortieth of its height.
    const int screenWidth = std::max(Screen::width(), 1);
    const int screenHeight = std::max(Screen::height(), 1);
    // A height of 1080 gives 27; 400 would give 10 and is raised to 12, and 4000 would give 100
    // and is cut to 48.
    const int fontSize = std::clamp(screenHeight / 40, 12, 48);
    const float padX = std::round(static_cast<float>(fontSize) * 0.8f);
    const float padY = std::round(static_cast<float>(fontSize) * 0.5f);
    const float margin = std::round(static_cast<float>(fontSize) * 0.5f);
    toast.text->SetFontSize(fontSize);
    toast.text->SetText(*text);

    // As wide as the text on one line, at most the screen less its margins;
    // as tall as the text at that width.
    const float widest = std::max(static_cast<float>(screenWidth) - 2.0f * margin, 2.0f * padX + 1.0f);
    // The spare pixel keeps a one-line text from wrapping over a rounding difference. At font size
    // 27, padX is 22, so a text 300.2 wide gets 301 + 1 + 44 = 346.
    const float width = std::min(std::ceil(toast.text->preferredWidth()) + 1.0f + 2.0f * padX, widest);
    RectTransform& rect = *toast.rect;
    rect.SetAnchorMin({0.5f, 0.0f});
    rect.SetAnchorMax({0.5f, 0.0f});
    rect.SetPivot({0.5f, 0.0f});
    // The height is provisional. The final width and the inset must be in place before
    // preferredHeight is read below, because the width decides where the lines break.
    rect.SetSizeDelta({width, 2.0f * padY + static_cast<float>(fontSize)});
    Inset(*RectOf(toast.text->gameObject()), {padX, padY});
    const float height = std::ceil(toast.text->preferredHeight()) + 2.0f * padY;
    rect.SetSizeDelta({width, height});
    rect.SetAnchoredPosition({0.0f, std::round(static_cast<float>(screenHeight) * 0.1f)});
}

void BeforeFrame() {
    // Returning before RecordFrame also means that the drawers do not run without a runtime.
    if (Runtime::TryCurrent() == nullptr) {
        return;
    }
    OverlayState& state = s_Overlay.Get();
    const std::vector<GuiItem>& items = ImmediateGui::RecordFrame();
    const std::optional<std::string> toast = Toast::Showing(Time::RealtimeSinceStartup());
    // Once the objects exist, even an empty frame goes on, as the last frame's items and toast
    // have to be switched off.
    const bool made = state.root && !state.root->IsDestroying();
    if (items.empty() && !toast && !made) {
        return; // nothing to show, and nothing made to hide
    }
    MakeObjects(state);
    state.root->SetActive(true);
    ShowItems(state, items);
    ShowToast(state, toast);
}

} // namespace

void OverlayCanvas::Attach() {
    OverlayState& state = s_Overlay.Get();
    if (state.attached) {
        return;
    }
    state.hook = Renderer::AddBeforeFrameHook(BeforeFrame);
    state.attached = true;
}

} // namespace Engine
