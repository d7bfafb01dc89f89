#include "src/Data/AssetBundle/AssetBundleList.h"
#include "src/Data/AssetBundle/BundleCrcMap.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Entries = std::vector<BundleCrcMap::Entry>;

// A list as an interrupted append leaves it: `whole` as written before, then the
// appended `line` cut after each of its bytes.
struct CutList {
    const char* name;
    std::string whole;
    std::string line;
    // What reads while the line is cut, and once its line feed is there.
    Entries whileCut;
    Entries complete;
};

class CrcListCutLine : public ::testing::TestWithParam<CutList> {};

TEST_P(CrcListCutLine, CountsOnlyOnceItsLineFeedIsWritten) {
    const CutList& list = GetParam();
    ASSERT_EQ(list.line.back(), '\n');
    for (std::size_t cut = 0; cut < list.line.size(); ++cut) {
        TestSupport::LogCapture log;
        const std::string text = list.whole + list.line.substr(0, cut);
        EXPECT_EQ(AssetBundleList::ParseCrcList(text).Entries(), list.whileCut) << "cut after " << cut << " bytes";
        EXPECT_EQ(log.Count(Engine::LogType::Warning), cut == 0 ? 0u : 1u) << "cut after " << cut << " bytes";
    }
    EXPECT_EQ(AssetBundleList::ParseCrcList(list.whole + list.line).Entries(), list.complete);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrcListCutLine,
    ::testing::Values(
        CutList{
            "OnlyLine", "", "unit/motion/chara_100101,3735928559\n", {}, {{"unit/motion/chara_100101", 3735928559u}}},
        CutList{"AfterOthers",
                "scenes,4294967295\nsprites/a,0\n",
                "unit/motion/chara_100101,3735928559\n",
                {{"scenes", 4294967295u}, {"sprites/a", 0u}},
                {{"scenes", 4294967295u}, {"sprites/a", 0u}, {"unit/motion/chara_100101", 3735928559u}}},
        // A cut line of a bundle listed before leaves the earlier CRC in place.
        CutList{"ReplacingAnEarlierLine", "a,1\nb,2\n", "a,30\n", {{"a", 1u}, {"b", 2u}}, {{"a", 30u}, {"b", 2u}}},
        CutList{"WithCarriageReturn", "a,1\r\n", "b,2\r\n", {{"a", 1u}}, {{"a", 1u}, {"b", 2u}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrcList, ACutLineLeavesItsBundleWithoutAStoredCrc) {
    TestSupport::LogCapture log;
    const BundleCrcMap read = AssetBundleList::ParseCrcList("scenes,1\nunit/motion/chara_100101,373592855");
    EXPECT_FALSE(read.Contains("unit/motion/chara_100101"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning,
                             "CRCList: the last line \"unit/motion/chara_100101,373592855\" has no line feed (an "
                             "interrupted append); dropped."));
}

} // namespace
