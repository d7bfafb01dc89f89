#pragma once
// A selectable line (or block) of text the player types into.
//
// A click or selection focuses it; while focused, each frame it takes the
// frame's typed text (Input::inputString()) and keys: Backspace removes the
// last character, Return ends the edit of a single line (a multi-line field
// takes it as a line feed), Escape puts back the text the edit began with
// and ends it. Losing the selection ends the edit too. onEndEdit reports the
// text when an edit ends that way; a field disabled (or destroyed) while
// focused stops editing without a report; onValueChanged each change of the text, typed or
// set. The text shows on textComponent; the placeholder shows while the text
// is empty.
//
// characterLimit (0: none) counts UTF-16 code units; typed or set text past
// it is cut at the last whole character that fits. A single-line field drops
// line feeds; control characters other than line feeds are dropped. A
// read-only field takes the focus but no typing. Main thread only.

#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>

namespace Engine {

class Graphic;
class Text;

class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
public:
    enum class LineType { SingleLine = 0, MultiLineNewline = 1 };
    using OnChangeEvent = UIEvent<const std::string&>;
    using SubmitEvent = UIEvent<const std::string&>;

    const std::string& text() const noexcept { return m_text; }
    void SetText(const std::string& value) { Set(value, true); }
    void SetTextWithoutNotify(const std::string& value) { Set(value, false); }

    int characterLimit() const noexcept { return m_characterLimit; }
    // Cuts the text at once when it is longer.
    void SetCharacterLimit(int value);
    LineType lineType() const noexcept { return m_lineType; }
    void SetLineType(LineType value);
    bool readOnly() const noexcept { return m_readOnly; }
    void SetReadOnly(bool value) noexcept { m_readOnly = value; }

    const Handle<Text>& textComponent() const noexcept { return m_textComponent; }
    void SetTextComponent(Handle<Text> value);
    const Handle<Graphic>& placeholder() const noexcept { return m_placeholder; }
    void SetPlaceholder(Handle<Graphic> value);

    OnChangeEvent& onValueChanged() noexcept { return m_onValueChanged; }
    SubmitEvent& onEndEdit() noexcept { return m_onEndEdit; }

    bool isFocused() const noexcept { return m_focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(const std::string& value, bool notify);
    std::string Filter(const std::string& value) const;
    void UpdateLabel();

    std::string m_text;
    std::string m_textAtFocus;
    int m_characterLimit = 0;
    LineType m_lineType = LineType::SingleLine;
    bool m_readOnly = false;
    bool m_focused = false;
    Handle<Text> m_textComponent;
    Handle<Graphic> m_placeholder;
    OnChangeEvent m_onValueChanged;
    SubmitEvent m_onEndEdit;
};

} // namespace Engine
