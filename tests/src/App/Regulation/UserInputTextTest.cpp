/*
 * Checks that text keeps only well-formed characters of the basic plane: 𠮷野家 loses its first
 * character, and an encoded surrogate or a cut-off sequence disappears without taking its
 * neighbours along.
 */
#include "src/App/Regulation/UserInputText.h"

#include <gtest/gtest.h>

namespace {

TEST(UserInputText, CharactersBeyondTheBasicPlaneAndBrokenBytesAreDropped) {
    struct Case {
        std::string_view input;
        std::string_view text;
    };
    for (const Case& c :
         {Case{"a\U0001F600b", "ab"}, Case{"ミルテ😀🎉です", "ミルテです"}, Case{"plain text", "plain text"},
          Case{"𠮷野家", "野家"}, Case{"a\xED\xA0\x80z", "az"}, Case{"a\xFF\xC3z\xE3\x81", "az"}, Case{"", ""}}) {
        EXPECT_EQ(Regulation::UserInputText(c.input).text(), c.text) << c.input;
    }
}

} // namespace
