/*
 * Pins down how master tables import, merge, look up and delete rows, using the small tables of
 * TestTables.h. Helpers build shared row objects from short literals, a test hands them to Import,
 * and the result is read back through GetList, GetData, Row and Contains. Import replaces the
 * content by default, while force=false merges by key into the rows already there. The tests build
 * local tables, except the last one, which works on the instances GetInstance gives and so depends
 * on what ran earlier in the process.
 */
#include "tests/src/Data/Master/Base/TestTables.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using MasterBaseTests::Chapter;
using MasterBaseTests::ChapterRow;
using MasterBaseTests::ChapterTable;
using MasterBaseTests::LimitTable;
using MasterBaseTests::Mode;
using MasterBaseTests::StageRow;
using MasterBaseTests::StageTable;

using Pair = std::pair<int, std::string>;

// Keeps the order and any repeated ids of the pairs, since the tests check what the table itself
// does with them.
ChapterTable::Rows Chapters(const std::vector<Pair>& pairs) {
    ChapterTable::Rows rows;
    for (const auto& [id, name] : pairs) {
        rows.push_back(Chapter(id, name));
    }
    return rows;
}

// Reads through GetList rather than by key, so duplicates and row order show up in the comparison.
std::vector<Pair> Content(const ChapterTable& table) {
    std::vector<Pair> content;
    for (const ChapterRow& row : table.GetList()) {
        content.emplace_back(row.ChapterId, row.Name);
    }
    return content;
}

std::shared_ptr<StageRow> Stage(int chapter, int stage, Mode mode, std::string pattern = {}) {
    auto row = std::make_shared<StageRow>();
    row->ChapterId = chapter;
    row->StageId = stage;
    row->StageMode = mode;
    row->Pattern = std::move(pattern);
    return row;
}

TEST(AbstractTable, LookupsOfMissingKeysGiveNullAndLogNothing) {
    TestSupport::LogCapture log;
    // The first checks run on a table that has had no import, the later ones on a table whose rows
    // lack the key.
    ChapterTable table;
    EXPECT_EQ(table.GetData(1), nullptr);
    EXPECT_EQ(table.GetData(1, /*ignoreError=*/true), nullptr);
    EXPECT_FALSE(table.Contains(1));
    EXPECT_EQ(table.Row(1), nullptr);

    table.Import(Chapters({{1, "a"}}));
    EXPECT_EQ(table.GetData(2), nullptr);
    EXPECT_FALSE(table.Contains(2));
    EXPECT_EQ(table.Row(2), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(AbstractTable, ForcedImportKeepsEveryRowInOrderAndLookupsFindTheFirst) {
    ChapterTable table;
    table.Import(Chapters({{9, "old"}}));
    auto rows = Chapters({{2, "first"}, {1, "one"}, {2, "second"}});
    // Taken before the move, which leaves the local vector unusable for this; the row object
    // itself moves along with its shared pointer and keeps its address.
    const auto* firstOfTwo = rows[0].get();
    table.Import(std::move(rows));

    EXPECT_EQ(Content(table), (std::vector<Pair>{{2, "first"}, {1, "one"}, {2, "second"}}));
    EXPECT_EQ(table.GetData(2).get(), firstOfTwo) << "the given row objects themselves, first match wins";
    EXPECT_EQ(table.Row(2), firstOfTwo) << "read in place, the row GetData gives";
    EXPECT_FALSE(table.Contains(9));
}

struct MergeCase {
    const char* name;
    std::vector<Pair> existing;
    std::vector<Pair> incoming;
    std::vector<Pair> expected;
};

class AbstractTableMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(AbstractTableMerge, GivesSurvivorsInOldOrderThenNewKeysInIncomingOrder) {
    const MergeCase& c = GetParam();
    ChapterTable table;
    // A forced import, so duplicate keys in the existing rows survive to the merge.
    table.Import(Chapters(c.existing));
    table.Import(Chapters(c.incoming), /*force=*/false);
    EXPECT_EQ(Content(table), c.expected);
}

// Traced for NewKeysFollowTheSurvivors: key 2 exists, so it stays first and takes "B"; 5 and 4
// follow as they arrive, and the second 5 ("again") is dropped because that key is already taken,
// giving 2, 5, 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbstractTableMerge,
    ::testing::Values(
        MergeCase{"DuplicateIncomingKeysIntoAnEmptyTableKeepTheFirst", {}, {{1, "a"}, {1, "b"}}, {{1, "a"}}},
        MergeCase{"OneIncomingRowOverwritesEveryExistingRowOfItsKey",
                  {{1, "x"}, {1, "y"}},
                  {{1, "new"}},
                  {{1, "new"}, {1, "new"}}},
        MergeCase{"ExistingKeysTheIncomingListLacksAreRemoved",
                  {{1, "a"}, {2, "b"}, {3, "c"}},
                  {{3, "C"}, {1, "A"}},
                  {{1, "A"}, {3, "C"}}},
        MergeCase{"NewKeysFollowTheSurvivors",
                  {{2, "b"}},
                  {{5, "e"}, {2, "B"}, {4, "d"}, {5, "again"}},
                  {{2, "B"}, {5, "e"}, {4, "d"}}},
        MergeCase{"AnEmptyIncomingListEmptiesTheTable", {{1, "a"}, {2, "b"}}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AbstractTable, MergeOverwritesExistingRowObjectsInPlace) {
    ChapterTable table;
    table.Import(Chapters({{1, "before"}, {2, "gone"}}));
    const std::shared_ptr<const ChapterRow> held = table.GetData(1);
    // This shared pointer keeps row 2 alive after the merge takes it out of the table.
    const std::shared_ptr<const ChapterRow> removed = table.GetData(2);
    auto incoming = Chapters({{1, "after"}, {3, "new"}});
    // Key 3 is new, so its incoming object is stored itself, whereas the incoming row 1 only lends
    // its values to the existing object.
    const auto* appended = incoming[1].get();

    table.Import(std::move(incoming), /*force=*/false);

    EXPECT_EQ(table.GetData(1), held) << "the same object stays in the table";
    EXPECT_EQ(held->Name, "after") << "a reference taken before the merge sees the new values";
    EXPECT_EQ(table.GetData(3).get(), appended);
    EXPECT_EQ(removed->Name, "gone") << "a removed row stays valid for whoever holds it";
}

TEST(AbstractTable, MergeRunsTheAfterReadStepAndKeepsMembersThatAreNotSerialised) {
    StageTable table;
    table.Import({Stage(1, 1, Mode::Hard, "a")});
    const auto held = table.GetData({1, 1, Mode::Hard});
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->KeyIsKept());

    // C2 A5 is the yen sign in UTF-8. The literal is split before "d" because a hex escape would
    // otherwise swallow that letter as another digit.
    auto incoming = Stage(1, 1, Mode::Hard,
                          "x\xC2\xA5"
                          "d");
    incoming->SetSecret(7);
    incoming->IsBoss = true;
    table.Import({incoming}, /*force=*/false);

    EXPECT_EQ(held->Pattern, "x\xC2\xA5"
                             "d");
    EXPECT_EQ(held->RealPattern, "x\\d") << "what derives from the fields is rebuilt";
    EXPECT_TRUE(held->IsBoss);
    EXPECT_EQ(held->Secret(), 7) << "private serialised fields are taken over too";
    EXPECT_TRUE(held->KeyIsKept());
}

TEST(AbstractTable, TupleKeysCompareComponentByComponent) {
    StageTable table;
    table.Import({Stage(1, 2, Mode::Normal, "a"), Stage(2, 1, Mode::Normal, "b"), Stage(1, 2, Mode::Hard, "c")});

    EXPECT_EQ(table.GetData({1, 2, Mode::Normal})->Pattern, "a");
    EXPECT_EQ(table.GetData({2, 1, Mode::Normal})->Pattern, "b");
    EXPECT_EQ(table.GetData({1, 2, Mode::Hard})->Pattern, "c");
    EXPECT_EQ(table.GetData({2, 1, Mode::Hard}), nullptr);
    EXPECT_FALSE(table.Contains({1, 1, Mode::Normal}));

    // (1, 2) and (2, 1) stay two keys through a merge.
    table.Import({Stage(2, 1, Mode::Normal, "B"), Stage(1, 2, Mode::Normal, "A")}, /*force=*/false);
    // An assertion that stops the test, as the next lines index both rows. The Hard row is gone
    // because the merge did not list it, and the old order (1, 2), (2, 1) holds although the
    // incoming rows came reversed.
    ASSERT_EQ(table.GetList().size(), 2u);
    EXPECT_EQ(table.GetList()[0].Pattern, "A");
    EXPECT_EQ(table.GetList()[1].Pattern, "B");
}

TEST(AbstractTable, TextKeysMatchExactCharacters) {
    LimitTable table;
    auto row = std::make_shared<MasterBaseTests::LimitRow>();
    row->Name = "user_coin_max";
    // Larger than 32 bits can hold, so a narrowed field would fail the check below.
    row->LimitValue = 5'000'000'000;
    table.Import({row});

    EXPECT_EQ(table.GetData("user_coin_max")->LimitValue, 5'000'000'000);
    EXPECT_EQ(table.GetData("User_coin_max"), nullptr);
    EXPECT_EQ(table.GetData("user_coin_max "), nullptr);
}

TEST(AbstractTable, DeleteDataEmptiesTheLiveListAndNullRowsAreNeverStored) {
    ChapterTable table;
    // Taken while the table is still empty. It then counts 2 of the 3 imported entries, the null
    // being skipped.
    const auto list = table.GetList();
    table.Import({Chapter(1, "a"), nullptr, Chapter(2, "b")});
    EXPECT_EQ(list.size(), 2u) << "the view is live";
    table.DeleteData();
    EXPECT_TRUE(list.empty());

    static_assert(std::is_same_v<decltype(*list.begin()), const ChapterRow&>, "the list is read-only");
    static_assert(std::is_same_v<decltype(table.GetData(1)), std::shared_ptr<const ChapterRow>>);
}

TEST(AbstractTable, GetInstanceMakesOneInstanceAndLogsItsCreationWhenTheTableSaysSo) {
    TestSupport::LogCapture log;
    // Must be the first GetInstance call for LimitTable in the process, or the creation entry
    // counted below would already have been logged.
    LimitTable& first = LimitTable::GetInstance();
    LimitTable& second = LimitTable::GetInstance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "Instance is Null MasterBaseTests.LimitTable"));

    // Drops the LimitTable entry so that the last check sees only what ChapterTable logs.
    log.Clear();
    (void)ChapterTable::GetInstance();
    EXPECT_TRUE(log.Entries().empty());
}

} // namespace
