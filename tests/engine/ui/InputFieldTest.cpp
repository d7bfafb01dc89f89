/*
 * Drives one input field with simulated taps, keys and typed text, and checks its text, focus and
 * events. The fixture builds the field with its label and placeholder, and its listeners append
 * each event's text to two lists that the tests compare whole, so a surplus event fails as well as
 * a lacking one. Type and Key hand input to the source and then run frames, so results can be read
 * once they return.
 */
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/EventsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

class InputFieldTest : public UiEventsTest::EventsFixture {
protected:
    InputFieldTest() {
        auto canvas = MakeCanvas("Canvas");
        auto rect = MakeRect("Name", canvas->transform(), {0, 0}, {300, 60});
        rect->gameObject()->AddComponent<Image>();
        field = rect->gameObject()->AddComponent<InputField>();
        label = MakeRect("Text", rect, {0, 0}, {300, 60})->gameObject()->AddComponent<Text>();
        // Both texts cover the whole field; as raycast targets they could catch the tap meant for
        // it.
        label->SetRaycastTarget(false);
        placeholder = MakeRect("Placeholder", rect, {0, 0}, {300, 60})->gameObject()->AddComponent<Text>();
        placeholder->SetRaycastTarget(false);
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        static_cast<void>(field->onValueChanged().AddListener([this](const std::string& t) { changed.push_back(t); }));
        static_cast<void>(field->onEndEdit().AddListener([this](const std::string& t) { ended.push_back(t); }));
        Frame();
    }

    void Type(const std::string& text) {
        source->TypeText(text);
        Frame();
    }
    void Key(KeyCode key) {
        source->KeyDown(key);
        source->KeyUp(key);
        Frame();
        Frame();
    }

    Handle<InputField> field;
    Handle<Text> label;
    Handle<Text> placeholder;
    std::vector<std::string> changed;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, ATapFocusesAndTypedTextGoesIn) {
    Type("ignored"); // not focused yet
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->enabled());
    Tap(kCentre);
    EXPECT_TRUE(field->isFocused());
    Type("たなか");
    Type("1\n");
    EXPECT_EQ(field->text(), "たなか1"); // a single line drops the line feed
    EXPECT_EQ(label->text(), "たなか1");
    EXPECT_FALSE(placeholder->enabled());
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "たなか");
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    // Neither the dropped line feed nor Return adds a change of its own.
    EXPECT_EQ(changed, (std::vector<std::string>{"たなか", "たなか1", "たなか"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"たなか"}));
}

TEST_F(InputFieldTest, TheLimitCountsUtf16UnitsAndKeepsCharactersWhole) {
    field->SetCharacterLimit(4);
    field->SetText("ab😀cd"); // 😀 is two units
    EXPECT_EQ(field->text(), "ab😀");
    // Three units and two make 5, over the limit of 4, so the emoji is left out whole. One unit
    // stays free, which takes only the x of "xyz" below.
    field->SetText("abc😀");
    EXPECT_EQ(field->text(), "abc");
    Tap(kCentre);
    Type("xyz");
    EXPECT_EQ(field->text(), "abcx");
    // Invalid bytes show as the replacement character.
    field->SetCharacterLimit(0);
    field->SetText("a\xff");
    // Both characters get through, so a limit of 0 means no limit.
    EXPECT_EQ(field->text(), "a\xef\xbf\xbd");
}

TEST_F(InputFieldTest, EscapePutsBackTheTextAndATapElsewhereEndsTheEdit) {
    field->SetText("old");
    Tap(kCentre);
    Type(" new");
    EXPECT_EQ(field->text(), "old new");
    Key(KeyCode::Escape);
    EXPECT_EQ(field->text(), "old");
    // The listener gets the restored text, so the field puts it back before it reports the end.
    EXPECT_EQ(ended, (std::vector<std::string>{"old"}));
    Tap(kCentre);
    Type("!");
    // Unlike Escape, leaving by a tap keeps what was typed.
    Tap({10, 10});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"old", "old!"}));
}

TEST_F(InputFieldTest, MultiLineAndReadOnly) {
    field->SetLineType(InputField::LineType::MultiLineNewline);
    Tap(kCentre);
    Type("a");
    Key(KeyCode::Return);
    Type("b\n");
    EXPECT_EQ(field->text(), "a\nb\n");
    EXPECT_TRUE(field->isFocused());
    // Set in the middle of an edit, it stops typing and deleting at once.
    field->SetReadOnly(true);
    Type("c");
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "a\nb\n");
}

} // namespace
