// Equipment, alignment and voice tables.

#include "tests/src/Data/MasterModel/SampleTables.h"

#include "src/Data/MasterModel/Unit/AlignmentTables.h"
#include "src/Data/MasterModel/Unit/EquipmentTables.h"
#include "src/Data/MasterModel/Unit/VoiceTables.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Quarn::Domain::MasterModel;
using MasterTablesBTests::SampleTablesTest;
using Sound::BattleVoice;

using Accessories = SampleTablesTest;

// Looks up equipment ranks, alignments and voices by their keys and compares the results with the
// sample rows that the shared fixture provides. Where a case needs rows the samples lack, the test
// loads inline JSON into the table first, so checks against the sample rows of that table have to
// come before the load. The random pick of home voices runs on a scripted generator installed for
// the length of one scope, which makes the picks predictable. The win animation test builds its
// own table object instead of using the fixture.
TEST_F(Accessories, EquipmentSetsGiveTheSixItemsOfARank) {
    const auto rank = EquipmentRanks::GetData(2, 3);
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->GetEquipmentIds(), (std::array<int, 6>{13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(Equipments::GetInstance().GetData(rank->EquipmentId5)->Name, "ランク3の指輪");
    EXPECT_TRUE(EquipmentRanks::GetData(3, 2));
    EXPECT_FALSE(EquipmentRanks::GetData(2, 5));
    // The base lookup by the pair key is still there.
    EXPECT_EQ(EquipmentRanks::GetInstance().GetData(EquipmentRanksData::Key(2, 3)), rank);

    // The ranks run backwards: r = 1 writes Rank 10 and r = 10 writes Rank 1. A lookup that sorted
    // by rank would therefore fail the front and back checks below. The extra row with id 8 must
    // not be counted among the ten of id 7.
    std::string rows = "[";
    for (int r = 1; r <= 10; ++r) {
        rows += (r > 1 ? "," : "") + std::string(R"({"EquipmentRankId":7,"Rank":)") + std::to_string(11 - r) + "}";
    }
    ASSERT_TRUE(EquipmentRanks::GetInstance().LoadLocalData(rows + R"(,{"EquipmentRankId":8,"Rank":1}])"));
    const auto ranks = EquipmentRanks::GetAllRankData(7);
    ASSERT_EQ(ranks.size(), 10u);
    EXPECT_EQ(ranks.front()->Rank, 10); // table order
    EXPECT_EQ(ranks.back()->Rank, 1);
    EXPECT_TRUE(EquipmentRanks::GetAllRankData(9).empty());
}

TEST_F(Accessories, AlignmentsOfAGroupInTableOrder) {
    const auto group = AlignmentGroups::GetByGroupId(7);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(Alignments::GetInstance().GetData(group[0]->AlignmentId)->Name, "弓兵");
    EXPECT_EQ(group[1]->AlignmentId, 101);
    EXPECT_TRUE(AlignmentGroups::GetByGroupId(13).empty());
    const auto bonus = AlignmentUpStatuses::GetInstance().GetData(102);
    ASSERT_TRUE(bonus);
    EXPECT_EQ(bonus->EffectType, AlignmentUpStatusType::Attack);
    EXPECT_EQ(bonus->EffectValue, 800);
}

TEST_F(Accessories, BattleVoiceByKind) {
    const auto voice = VoiceBattleSettings::GetInstance().GetUnitVoice(1001);
    ASSERT_TRUE(voice);
    struct Case {
        int kind;
        const char* name;
    };
    // The kinds 0, 20 and -1 lie just outside the numbers that have a voice. They are cast to the
    // enum all the same and must give an empty name rather than fail.
    for (const Case& c : {Case{1, "v1001_01"}, Case{5, "v1001_05"}, Case{14, "v1001_14"}, Case{19, "v1001_19"},
                          Case{0, ""}, Case{20, ""}, Case{-1, ""}}) {
        EXPECT_EQ(voice->GetByType(static_cast<BattleVoice>(c.kind)), c.name) << c.kind;
    }
    EXPECT_EQ(voice->GetByType(BattleVoice::Win), voice->WinFileName);
    // An empty name is no voice of that kind.
    EXPECT_EQ(VoiceBattleSettings::GetInstance().GetUnitVoice(1002)->GetByType(BattleVoice::Random), "");
    EXPECT_FALSE(VoiceBattleSettings::GetInstance().GetUnitVoice(2001));
    EXPECT_EQ(VoiceBattleSettings::GetInstance().GetDataAll().size(), 12u);

    // The dictionary leaves out kinds 5, 6 and 11, so the 19 kinds give 16 entries. Kind 5 does
    // have a name in this row, as the loop above shows, so the gap belongs to the dictionary and
    // not to the data.
    const auto names = voice->GetFileNameDic();
    EXPECT_EQ(names.size(), 16u);
    for (const int left : {5, 6, 11}) {
        EXPECT_EQ(names.count(static_cast<BattleVoice>(left)), 0u) << left;
    }
    // The entries are ordered by kind, which puts Spawn first and kind 19 last.
    EXPECT_EQ(names.begin()->first, BattleVoice::Spawn);
    EXPECT_EQ(names.rbegin()->second, "v1001_19");
}

// Draws scripted indices for GetRandom.
class ScriptedRandom final : public Engine::Random {
public:
    // The seed 1 given to the base has no effect on the scripted draws, because the overridden
    // Range answers from the list.
    explicit ScriptedRandom(std::vector<int> draws) : Random(1), m_Draws(std::move(draws)) {}
    using Random::Range;
    // Records the width of the requested range and returns the scripted draw as an offset from the
    // lower bound. The draw is not checked against the width. Once the script is used up, at()
    // throws, so a surplus draw cannot go unnoticed.
    int Range(int a, int b) override {
        m_Ranges.push_back(b - a);
        const int draw = m_Draws.at(m_Next++);
        return a + draw;
    }
    std::vector<int> m_Ranges;

private:
    std::vector<int> m_Draws;
    std::size_t m_Next = 0;
};

TEST_F(Accessories, HomeVoicePlayListAndRandomPick) {
    struct Case {
        int unitId;
        std::vector<std::string> list;
    };
    // Unit 1002 has no second name, and the list closes the gap instead of holding an empty entry.
    for (const Case& c :
         {Case{1001, {"h1001_1", "h1001_2", "h1001_3"}}, Case{1002, {"h1002_1", "h1002_3"}}, Case{1003, {}}}) {
        EXPECT_EQ(UnitHomeVoiceSettings::GetInstance().GetUnitVoice(c.unitId)->PlayList(), c.list) << c.unitId;
    }

    // Kept in a local variable so that the recorded ranges can still be read after the draws. The
    // script picks index 1 and then index 0 of the two names, which gives h1002_3 before h1002_1.
    auto random = std::make_shared<ScriptedRandom>(std::vector<int>{1, 0});
    Engine::Random::ScopedShared scoped(random);
    const auto twoNames = UnitHomeVoiceSettings::GetInstance().GetUnitVoice(1002);
    EXPECT_EQ(twoNames->GetRandom(), "h1002_3");
    EXPECT_EQ(twoNames->GetRandom(), "h1002_1");
    EXPECT_EQ(random->m_Ranges, (std::vector<int>{2, 2}));
    EXPECT_EQ(UnitHomeVoiceSettings::GetInstance().GetUnitVoice(1003)->GetRandom(), std::nullopt);
    EXPECT_EQ(random->m_Ranges.size(), 2u); // an empty list draws nothing
}

TEST(WinAnimations, ANewTableHoldsTheBuiltInLinesUntilItsFirstLoad) {
    UnitBattleWinAnimations table;
    ASSERT_EQ(table.GetList().size(), 3u);
    const auto lines = table.GetUnitVoices(101002);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->VoiceFileName, "010059");
    EXPECT_EQ(lines[0]->Text, "私たちの戦いはこれからだ！");

    // The first load replaces the built-in lines as a whole: unit 101002 is gone afterwards,
    // although no loaded row mentions it.
    ASSERT_TRUE(table.LoadLocalData(R"([{"Id":1,"UnitId":1001,"Text":"a"},{"Id":2,"UnitId":1001,"Text":"b"}])"));
    EXPECT_TRUE(table.GetUnitVoices(101002).empty());
    EXPECT_EQ(table.GetUnitVoices(1001).size(), 2u);
}

TEST_F(Accessories, CutInVoicesOfAGroupAndMoment) {
    // The lookup takes two steps: group 2 and moment 1 lead to voice id 201, and that id leads to
    // its lines. An unknown pair gives null in the first step, an unknown id an empty list in the
    // second.
    const auto group = CutInVoiceGroups::GetInstance().Get(2, 1);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->CutInVoiceId, 201);
    const auto lines = CutInVoices::GetInstance().Get(group->CutInVoiceId);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->VoiceFileName, "c201_1");
    EXPECT_EQ(lines[2]->VoiceFileName, "c201_3");
    EXPECT_EQ(CutInVoices::GetInstance().Get(210).size(), 1u);
    EXPECT_FALSE(CutInVoiceGroups::GetInstance().Get(2, 11));
    EXPECT_TRUE(CutInVoices::GetInstance().Get(999).empty());
}

} // namespace
