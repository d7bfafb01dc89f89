// Large cached tables: read in row ranges on several workers and joined in
// order, and downloaded again when any range cannot be read.

#include "tests/src/Data/Master/Base/TestTables.h"
#include "tests/src/Data/Master/Loader/LoaderFixture.h"

#include "engine/storage/Files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace LoaderTests {
namespace {

using App::LocalFileSystem;
using App::MasterData;

// About four ranges' worth of stage rows, row i with StageId i.
std::string LargeStageText(int& count) {
    std::string text = "[";
    count = 0;
    // Sizing the text by RangeBytes keeps it several ranges long if that constant changes; the
    // caller learns the resulting row count through the parameter.
    while (text.size() < 4 * MasterData::RangeBytes) {
        if (count > 0) text += ',';
        // Row 250 gets ChapterId 250 / 100 = 2 and StageId 250. The Pattern mixes a multi-byte
        // character with a JSON escape, which the raw string leaves for the parser to decode.
        text += R"({"ChapterId":)" + std::to_string(count / 100) + R"(,"StageId":)" + std::to_string(count) +
                R"(,"Pattern":"行\u00a5)" + std::to_string(count) + R"("})";
        ++count;
    }
    return text + "]";
}

// Narrows the loader to one table owned by the test and records its version as current, so a run
// has to start from the local copy that each test saves.
class RangeLoadTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        // Set after the base fixture's SetUp, so that this one-table source is the one in force.
        // The loader gets a pointer to the member below and does not own it.
        MasterData::SetTableListSource([this] { return std::vector<App::IMasterTable*>{&stages}; });
        versions = VersionsOf({"Stages"});
        MasterData::SaveMasterDataVersions(*versions);
    }

    MasterBaseTests::StageTable stages;
    std::shared_ptr<MasterVersionApiResponse> versions;
};

TEST_F(RangeLoadTest, ALargeCachedTableIsReadInRangesAndJoinedInOrder) {
    int count = 0;
    const std::string text = LargeStageText(count);
    // Makes sure the text really splits into more than three ranges; with a single range the
    // joining would go untested.
    ASSERT_GT(stages.LoadLocalDataInRanges(text, MasterData::RangeBytes)->RangeCount(), 3u);
    LocalFileSystem::SaveLocalMasterData(text, "Stages");

    const RunOutcome& run = Run(versions);
    EXPECT_EQ(run.finished, std::vector<bool>{true});
    EXPECT_TRUE(Downloads().empty());
    ASSERT_EQ(stages.GetList().size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // StageId equals the row number, so a range joined in the wrong place shows at its first
        // row.
        ASSERT_EQ(stages.GetList()[static_cast<std::size_t>(i)].StageId, i);
    }
    // A second table parsed in one piece serves as the reference for the remaining fields.
    MasterBaseTests::StageTable whole;
    ASSERT_TRUE(whole.LoadLocalData(text));
    EXPECT_EQ(stages.GetListJson(), whole.GetListJson());
    EXPECT_EQ(KeptVersions(), (std::map<std::string, int>{{"Stages", 1}}));
}

// One worker: the large table's decryption ranges and row ranges queued for
// other workers wait behind the one running the table, which does them itself
// rather than wait for them.
TEST_F(RangeLoadTest, ALargeCachedTableLoadsOnASingleWorker) {
    int count = 0;
    const std::string text = LargeStageText(count);
    LocalFileSystem::SaveLocalMasterData(text, "Stages");
    // The stored copy must also be long enough for its decryption to be split, or only the row
    // ranges would be covered.
    ASSERT_GT(Engine::Files::ReadAllText(LocalFileSystem::GetLocalMasterDataFileFullPath("Stages"))->size(),
              2 * MasterData::DecryptPartBytes);
    Engine::ThreadPool single{Engine::ThreadPoolOptions{.processorCount = 1}};
    MasterData::SetThreadPool(&single);
    const RunOutcome& run = Run(versions);
    MasterData::SetThreadPool(&pool);
    EXPECT_EQ(run.finished, std::vector<bool>{true});
    EXPECT_TRUE(Downloads().empty());
    MasterBaseTests::StageTable whole;
    ASSERT_TRUE(whole.LoadLocalData(text));
    EXPECT_EQ(stages.GetListJson(), whole.GetListJson());
}

TEST_F(RangeLoadTest, ALargeCachedTableWithABadRowInALaterRangeIsDownloadedAgain) {
    int count = 0;
    std::string text = LargeStageText(count);
    // With 5000 rows this looks for StageId 4990, near the end of the text. The trailing comma
    // keeps the search from matching a longer number.
    const std::string late = R"("StageId":)" + std::to_string(count - 10) + ",";
    text.replace(text.find(late), late.size(), R"("StageId":true,)");
    LocalFileSystem::SaveLocalMasterData(text, "Stages");
    // One row is a deliberate contrast to the large copy: a list of size 1 shows that no rows from
    // the readable ranges were kept.
    AnswerTableWith("Stages", R"({"Code":0,"Result":{"Stages":[{"StageId":1}]}})");

    const RunOutcome& run = Run(versions);
    EXPECT_EQ(run.finished, std::vector<bool>{true});
    EXPECT_EQ(Downloads(), std::vector<std::string>{"Stages"});
    ASSERT_EQ(stages.GetList().size(), 1u);
    EXPECT_EQ(stages.GetList()[0].StageId, 1);
    // The row number in the message counts from the start of the whole table, not from the start
    // of the range that failed.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                             "[" + std::to_string(count - 10) + "].StageId: expected a 32-bit integer"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Master data Stages: the local copy cannot be loaded"));
}

} // namespace
} // namespace LoaderTests
