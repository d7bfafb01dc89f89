/*
 * Captures the engine log around each call and checks the type and the exact text that tagged
 * messages and their shorthands leave there.
 */
#include "src/App/Diagnostics/FormattedLog.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(FormattedLog, PrefixesEachTagAndFormatsItsArguments) {
    struct Case {
        FormattedLog::Tag tag;
        const char* expected;
    };
    const Case cases[] = {
        {FormattedLog::Tag::ASSETBUNDLE, "[Bundles:g]bundle 3 of 10"},
        {FormattedLog::Tag::NETWORK, "[Network:c]bundle 3 of 10"},
        {FormattedLog::Tag::SCENE, "[Scene]bundle 3 of 10"},
        {static_cast<FormattedLog::Tag>(7), "bundle 3 of 10"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the count of one and index 0 refer to this case's call
        // alone.
        TestSupport::LogCapture log;
        FormattedLog::Log(c.tag, "bundle {0} of {1}", 3, 10);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].type, Engine::LogType::Log);
        EXPECT_EQ(log.Entries()[0].message, c.expected);
    }
}

TEST(FormattedLog, ShorthandsUseTheirTags) {
    TestSupport::LogCapture log;
    FormattedLog::LogAssetBundles("{0}", "a");
    // A text without arguments is formatted too: {{}} comes out as {}, so literal braces must be
    // doubled.
    FormattedLog::LogScene("b{{}}");
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].message, "[Bundles:g]a");
    EXPECT_EQ(log.Entries()[1].message, "[Scene]b{}");
}

} // namespace
