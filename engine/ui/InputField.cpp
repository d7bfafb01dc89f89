/*
 * Holds the text of an input field and edits it while it has the focus. Every change of the text
 * goes through Set, which filters it, refreshes the label and placeholder and, when asked, tells
 * the listeners. ActivateInputField starts an edit and keeps a copy of the text for Escape;
 * OnUpdateSelected then applies each frame's keys until DeactivateInputField ends and reports it.
 */
#include "engine/ui/InputField.h"

#include "engine/base/Text.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Engine {

void InputField::SetCharacterLimit(int value) {
    m_characterLimit = value < 0 ? 0 : value;
    // Passes the current text through the filter again; text that already fits comes out equal, so
    // no event is raised.
    Set(m_text, true);
}

void InputField::SetLineType(LineType value) {
    m_lineType = value;
    Set(m_text, true);
}

void InputField::SetTextComponent(Handle<Text> value) {
    m_textComponent = value;
    UpdateLabel();
}

void InputField::SetPlaceholder(Handle<Graphic> value) {
    m_placeholder = value;
    UpdateLabel();
}

std::string InputField::Filter(const std::string& value) const {
    std::string kept;
    std::size_t units = 0;
    for (const char32_t c : Utf8::CodePoints(value)) {
        // A line feed is judged by the line type alone, before the control character test that
        // would otherwise drop it. Tabs and carriage returns go in either type.
        if (c == U'\n' ? m_lineType == LineType::SingleLine : (c < 0x20 || c == 0x7f)) {
            continue;
        }
        const std::size_t width = c > 0xffff ? 2 : 1; // UTF-16 code units
        // With a limit of 2, "a", an emoji and "b" keep only "a": the emoji would make 3 units,
        // and stopping there keeps "b" from moving up into its place.
        if (m_characterLimit > 0 && units + width > static_cast<std::size_t>(m_characterLimit)) {
            break;
        }
        units += width;
        Utf8::Append(kept, c);
    }
    return kept;
}

void InputField::Set(const std::string& value, bool notify) {
    std::string filtered = Filter(value);
    if (filtered == m_text) {
        return;
    }
    m_text = std::move(filtered);
    UpdateLabel();
    if (notify) {
        m_onValueChanged.Invoke(m_text);
    }
}

void InputField::UpdateLabel() {
    if (Text* label = m_textComponent.Get()) {
        label->SetText(m_text);
    }
    if (Graphic* placeholder = m_placeholder.Get()) {
        placeholder->SetEnabled(m_text.empty());
    }
}

void InputField::ActivateInputField() {
    if (m_focused || !isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    // Set before Select(), so an OnSelect that follows from it returns at the first check.
    m_focused = true;
    m_textAtFocus = m_text;
    const Handle<EventSystem> events = EventSystem::current();
    if (events && events->currentSelectedGameObject() != gameObject()) {
        Select();
    }
}

void InputField::DeactivateInputField() {
    if (!m_focused) {
        return;
    }
    m_focused = false;
    m_onEndEdit.Invoke(m_text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
    if (!m_focused) {
        return;
    }
    eventData.Use();
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Listeners hear of the restored text first, then of the end of the edit; this frame's
        // typing is ignored.
        Set(m_textAtFocus, true);
        DeactivateInputField();
        return;
    }
    if (m_readOnly) {
        if (Input::GetKeyDown(KeyCode::Return) && m_lineType == LineType::SingleLine) {
            DeactivateInputField();
        }
        return;
    }
    std::string edited = m_text;
    if (Input::GetKeyDown(KeyCode::Backspace) && !edited.empty()) {
        // Back over the last code point (its continuation bytes first).
        std::size_t cut = edited.size() - 1;
        // For "é" (C3 A9) the cut steps from A9 back to C3, so both bytes go.
        while (cut > 0 && (static_cast<unsigned char>(edited[cut]) & 0xc0) == 0x80) {
            --cut;
        }
        edited.erase(cut);
    }
    edited += Input::inputString();
    const bool submit = Input::GetKeyDown(KeyCode::Return);
    if (submit && m_lineType == LineType::MultiLineNewline) {
        edited += '\n';
    }
    Set(edited, true);
    // Comes after Set, so onEndEdit includes what was typed in the same frame as Return.
    if (submit && m_lineType == LineType::SingleLine) {
        DeactivateInputField();
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    m_focused = false; // no report: the screen around it may be going away
    Selectable::OnDisable();
}

} // namespace Engine
