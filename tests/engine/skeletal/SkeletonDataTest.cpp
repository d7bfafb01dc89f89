/*
 * Pins down what SkeletonData accepts and what it refuses. One test parses a well-formed text and
 * reads the result back through the accessors; the other feeds in a table of texts that must be
 * refused. Each refused text goes through Parse, which hands its reason back in a string, and then
 * through Load, which reports to the log. A small helper wraps JSON fragments into a whole
 * skeleton text, so that most cases spell out just the part that matters.
 */
#include "engine/skeletal/SkeletonData.h"

#include "tests/engine/skeletal/SkeletalFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

TEST(SkeletonDataTest, ReadsBonesSlotsSkinsAndAnimations) {
    std::string error;
    // A failed parse gives a false result and leaves its reason in `error`, which the assertion
    // prints before it ends the test.
    const auto data = SkeletonData::Parse(SkeletalTest::kArm, "arm", error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->name(), "arm");
    EXPECT_EQ(data->width(), 60.0f);
    EXPECT_EQ(data->height(), 40.0f);
    ASSERT_EQ(data->bones().size(), 4u);
    // Bones refer to each other by their place in the list: root 0, upper 1, lower 2, Tip 3. The
    // parent of "lower" is "upper", hence 1.
    EXPECT_EQ(data->bones()[2].parent, 1);
    EXPECT_EQ(data->bones()[2].x, 10.0f);
    // The text gives "lower" no scale, so this is the default.
    EXPECT_EQ(data->bones()[2].scaleX, 1.0f);
    EXPECT_TRUE(data->bones()[3].follower);
    EXPECT_FALSE(data->bones()[2].follower);
    ASSERT_EQ(data->slots().size(), 2u);
    EXPECT_EQ(data->slots()[1].bone, 3);
    EXPECT_EQ(data->slots()[1].attachment, "hand");
    EXPECT_EQ(data->SkinNames(), (std::vector<std::string>{"default", "normal", "reverse"}));
    // Find takes the slot's index, not its name: slot 0 is "forearm", slot 1 "hand".
    const AttachmentData* forearm = data->DefaultSkin()->Find(0, "forearm");
    ASSERT_NE(forearm, nullptr);
    EXPECT_EQ(forearm->sprite, "arm");
    EXPECT_EQ(forearm->x, 5.0f);
    EXPECT_EQ(forearm->width, 10.0f);
    // A skin's own Find does not fall back to "default": "normal" holds an entry for "hand" alone.
    EXPECT_EQ(data->FindSkin("normal")->Find(0, "forearm"), nullptr);
    const AnimationData* swing = data->FindAnimation("Swing");
    ASSERT_NE(swing, nullptr);
    EXPECT_EQ(swing->duration, 1.0f);
    // Just the bones an animation moves get an entry: "upper" and "lower", not all four.
    ASSERT_EQ(swing->bones.size(), 2u);
    const AnimationData* grab = data->FindAnimation("Grab");
    ASSERT_NE(grab, nullptr);
    ASSERT_EQ(grab->slots.size(), 1u);
    // The key at 0.4 s has a null name, which is accepted; leaving "name" out altogether is
    // refused, as a case below shows.
    EXPECT_EQ(grab->slots[0].attachment[1].name, "");
    EXPECT_EQ(data->FindAnimation("Run"), nullptr);
}

// A skeleton text with `bones`, `slots` and `animations` put in.
std::string Skeleton(const std::string& bones, const std::string& rest = "") {
    // `rest` follows the bone list directly, so it must bring its own leading comma.
    return R"({"format": "quarn-skeleton", "version": 1, "width": 10, "height": 10, "bones": )" + bones + rest + "}";
}

TEST(SkeletonDataTest, RefusesCorruptAndOversizedTextsWithOneError) {
    const std::string root = R"([{"name": "root"}])";
    std::string manyBones = R"([{"name": "root"})";
    // With the root this makes 257 bones, one over the limit of 256.
    for (int i = 0; i < 256; ++i) {
        manyBones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "root"})";
    }
    manyBones += "]";
    std::string manyKeys = "[";
    // One key over the limit of 1024. All share time 0, which also breaks the key order, so the
    // expected reason holds only if the count is what gets reported.
    for (int i = 0; i < 1025; ++i) {
        manyKeys += (i ? ", " : "") + std::string(R"({"time": 0, "value": 0})");
    }
    manyKeys += "]";
    struct Case {
        const char* name;
        std::string text;
        // A fragment to look for in the error, not the whole message.
        const char* reason;
    };
    // The oversized text is valid JSON padded with trailing spaces, so size alone is wrong with
    // it. The \xff byte sits in an ordinary literal because raw strings do not read escapes. Keys
    // out of order include equal times, here 0.5 twice.
    const Case cases[] = {
        {"not JSON", R"({"format": "quarn-skeleton", )", "not JSON"},
        {"not UTF-8",
         Skeleton(R"([{"name": "r)"
                  "\xff"
                  R"("}])"),
         "not JSON"},
        {"nested too deep", Skeleton(root, R"(, "skins": {"a": {"b": {"c": {"d": {"e": {"f": [[]]}}}}}})"), "nests"},
        {"larger than the limit", Skeleton(root) + std::string(SkeletonData::kMaxTextBytes, ' '), "larger"},
        {"another format", R"({"format": "spine", "version": 1})", "format"},
        {"another version", R"({"format": "quarn-skeleton", "version": 2})", "version"},
        {"no bones", R"({"format": "quarn-skeleton", "version": 1, "width": 1, "height": 1})", "bones"},
        {"an empty bone list", Skeleton("[]"), "empty"},
        {"a second root", Skeleton(R"([{"name": "root"}, {"name": "b"}])"), "no parent"},
        {"a parent listed later",
         Skeleton(R"([{"name": "root"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "root"}])"),
         "listed before"},
        {"a bone name taken twice", Skeleton(R"([{"name": "root"}, {"name": "root", "parent": "root"}])"), "taken"},
        {"an empty name", Skeleton(R"([{"name": ""}])"), "name of 1"},
        {"an unknown member", Skeleton(R"([{"name": "root", "rotaion": 3}])"), "unknown member"},
        {"a coordinate out of range", Skeleton(R"([{"name": "root", "x": 1e30}])"), "outside"},
        {"a number as text", Skeleton(R"([{"name": "root", "x": "3"}])"), "not a number"},
        {"a negative size",
         R"({"format": "quarn-skeleton", "version": 1, "width": -1, "height": 1, "bones": [{"name": "r"}]})",
         "outside"},
        {"too many bones", Skeleton(manyBones), "more than 256"},
        {"a slot on no bone", Skeleton(root, R"(, "slots": [{"name": "s", "bone": "arm"}])"), "is no bone"},
        {"a skin of no slot", Skeleton(root, R"(, "skins": {"default": {"s": {}}})"), "names no slot"},
        {"an attachment without size",
         Skeleton(root,
                  R"(, "slots": [{"name": "s", "bone": "root"}], "skins": {"default": {"s": {"a": {"sprite": "x"}}}})"),
         "width"},
        {"a key after the end",
         Skeleton(
             root,
             R"(, "animations": {"A": {"duration": 1, "bones": {"root": {"rotate": [{"time": 2, "value": 0}]}}}})"),
         "after the animation's end"},
        {"keys out of order",
         Skeleton(
             root,
             R"(, "animations": {"A": {"duration": 1, "bones": {"root": {"translate": [{"time": 0.5}, {"time": 0.5}]}}}})"),
         "does not come after"},
        {"an unknown curve",
         Skeleton(
             root,
             R"(, "animations": {"A": {"duration": 1, "bones": {"root": {"rotate": [{"time": 0, "value": 0, "curve": "bezier"}]}}}})"),
         "curve"},
        {"too many keys",
         Skeleton(root, R"(, "animations": {"A": {"duration": 1, "bones": {"root": {"rotate": )" + manyKeys + "}}}}"),
         "more than 1024"},
        {"an animation of no bone", Skeleton(root, R"(, "animations": {"A": {"duration": 1, "bones": {"arm": {}}}})"),
         "names no bone"},
        {"an attachment key without name",
         Skeleton(
             root,
             R"(, "slots": [{"name": "s", "bone": "root"}], "animations": {"A": {"duration": 1, "slots": {"s": {"attachment": [{"time": 0}]}}}})"),
         "lacks \"name\""},
        {"a negative duration", Skeleton(root, R"(, "animations": {"A": {"duration": -1}})"), "outside"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SkeletonData::Parse(c.text, "bad", error)) << c.name;
        // Matching the reason catches a text that is refused, but for some other fault than the
        // one its case is about.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;

        // Made anew for each case and after Parse, so the count below covers this Load alone.
        TestSupport::LogCapture log;
        EXPECT_FALSE(SkeletonData::Load(c.text, "bad"));
        const auto entries = log.Entries();
        // Exactly one entry, however much is wrong with the text. Asserted because entries[0] is
        // read next; a failure here ends the test and skips the remaining cases.
        ASSERT_EQ(entries.size(), 1u) << c.name;
        EXPECT_EQ(entries[0].type, LogType::Error);
        EXPECT_NE(entries[0].message.find("Skeleton \"bad\" refused"), std::string::npos) << entries[0].message;
    }
}

} // namespace
