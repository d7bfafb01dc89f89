#pragma once
// The pieces the dialogs' templates are built from: rectangles, labels and
// buttons, the dimmed outside area and the window, and the wiring of a dialog
// to them. Our own look: a dark window over a dimmed screen, amber buttons.

#include "engine/core/Handle.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector.h"
#include "engine/ui/Color.h"

#include <string>
#include <string_view>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
} // namespace Engine

namespace Quarn::Common::Modal::TemplateParts {

inline constexpr Engine::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr Engine::Color kWindow{0.12f, 0.14f, 0.2f, 0.96f};
inline constexpr Engine::Color kErrorWindow{0.22f, 0.1f, 0.1f, 0.96f};
inline constexpr Engine::Color kButton{0.85f, 0.62f, 0.2f, 1.0f};
inline constexpr Engine::Color kNoButton{0.45f, 0.47f, 0.52f, 1.0f};
inline constexpr Engine::Vector2 kButtonSize{240.0f, 80.0f};

// A rectangle named `name` under `parent`, centred at `position`.
Engine::Handle<Engine::RectTransform> Child(const char* name, const Engine::Handle<Engine::Transform>& parent,
                                            Engine::Vector2 position, Engine::Vector2 size);
// The rectangle covers its parent.
void Stretch(const Engine::Handle<Engine::RectTransform>& rect);
// Centred white text that takes no touches.
Engine::Handle<Engine::Text> Label(const char* name, const Engine::Handle<Engine::Transform>& parent,
                                   Engine::Vector2 position, Engine::Vector2 size, int fontSize,
                                   const std::string& text = std::string());
// A coloured button with a centred label.
Engine::Handle<Engine::Button> MakeButton(const char* name, const Engine::Handle<Engine::Transform>& parent,
                                          Engine::Vector2 position, const char* text, Engine::Color colour = kButton,
                                          Engine::Vector2 size = kButtonSize);

// The parts every dialog has: the root over its whole panel, the dimmed area
// (a button when touches outside the window count; it takes them either way),
// the window.
struct Frame {
    Engine::Handle<Engine::Button> outArea;
    Engine::Handle<Engine::RectTransform> window;
};
Frame MakeFrame(const Engine::Handle<Engine::GameObject>& root, bool outAreaButton, Engine::Vector2 windowSize,
                Engine::Color windowColour = kWindow);

// Adds the dialog component to the root and hands it its outside area and window.
template <class T>
Engine::Handle<T> Wire(const Engine::Handle<Engine::GameObject>& root, const Frame& frame) {
    const auto dialog = root->AddComponent<T>();
    dialog->SetOutArea(frame.outArea);
    dialog->SetWindow(frame.window);
    return dialog;
}

// Registers the template unless a template of that path is there already.
void RegisterOnce(std::string_view path, Engine::Templates::Builder build);

} // namespace Quarn::Common::Modal::TemplateParts
