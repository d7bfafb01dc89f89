// What the network log shows of request fields and answer bodies.

#include "src/Api/Log/ApiLogMask.h"

#include <gtest/gtest.h>

#include <string>

namespace ApiTests {
namespace {

using Quarn::Api::ApiLogMask;

// Names are compared whole and without regard to case: "Password" and "password" both give "***",
// while "PasswordHint" merely starts with a secret name and keeps its value.
TEST(ApiLogMaskTest, SecretFieldsAreMaskedWhateverTheirCase) {
    EXPECT_EQ(ApiLogMask::FieldValue("Password", "hunter2"), "***");
    EXPECT_EQ(ApiLogMask::FieldValue("password", "hunter2"), "***");
    EXPECT_EQ(ApiLogMask::FieldValue("Receipt", "token"), "***");
    EXPECT_EQ(ApiLogMask::FieldValue("UserId", "123"), "123");
    EXPECT_EQ(ApiLogMask::FieldValue("PasswordHint", "x"), "x");
}

TEST(ApiLogMaskTest, SecretMembersOfABodyAreMasked) {
    struct Case {
        std::string body;
        std::string logged;
    };
    // Secrets are found by member name, so "Uuid" as the value of "Name" stays readable, and the
    // spacing around colons is left as it came. A number is masked without quotes, so 12345
    // becomes a bare *** and the logged text is no longer valid JSON. A secret cut off at the end
    // of the body is masked too, with no closing quote added.
    for (const Case& c : {
             Case{R"({"Code":0,"Result":{"Password":"p4ss","UserId":7}})",
                  R"({"Code":0,"Result":{"Password":"***","UserId":7}})"},
             Case{R"({"Uuid" : "a-b", "UidHash":"0123abc", "Name":"Uuid"})",
                  R"({"Uuid" : "***", "UidHash":"***", "Name":"Uuid"})"},
             Case{R"({"Password":"with \"quote\" inside","x":1})", R"({"Password":"***","x":1})"},
             Case{R"({"Receipt":12345,"x":1})", R"({"Receipt":***,"x":1})"},
             // JSON inside a text, and a body cut off in the middle of a secret.
             Case{R"({"Inner":"{\"Password\":\"p4ss\"}"})", R"({"Inner":"{\"Password\":\"***\"}"})"},
             Case{R"({"Code":0,"Result":{"Password":"p4)", R"({"Code":0,"Result":{"Password":"***)"},
             Case{"not json at all", "not json at all"},
             Case{"", ""},
         }) {
        EXPECT_EQ(ApiLogMask::Body(c.body), c.logged) << c.body;
    }
}

TEST(ApiLogMaskTest, ParseErrorsLoseTheTextTheyQuote) {
    // The tail from "; last read:" on is dropped because it quotes the body; the position and the
    // reason stay for diagnosis.
    EXPECT_EQ(ApiLogMask::ParseError("[json.exception.parse_error.101] parse error at line 1, column 46: syntax error "
                                     "while parsing value - invalid string: missing closing quote; last read: "
                                     "'\"pw-123'"),
              "[json.exception.parse_error.101] parse error at line 1, column 46: syntax error while parsing value - "
              "invalid string: missing closing quote");
    EXPECT_EQ(ApiLogMask::ParseError(".Result.Password: expected a text, found the number 1234"),
              ".Result.Password: expected a text, found a number");
    // A message that quotes no value comes back unchanged, so the digits in "32-bit" must survive.
    EXPECT_EQ(ApiLogMask::ParseError(".Code: expected a 32-bit integer, found a text"),
              ".Code: expected a 32-bit integer, found a text");
}

} // namespace
} // namespace ApiTests
