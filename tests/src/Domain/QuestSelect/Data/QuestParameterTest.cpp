/*
 * Checks that the shared quest preselection starts at type None, returns the five values it was
 * given, and is back at its defaults after Delete.
 */
#include "src/Domain/QuestSelect/Data/QuestParameter.h"

#include <gtest/gtest.h>

namespace {

using Quarn::Domain::QuestSelect::Data::QuestParameter;
using Type = Quarn::Domain::QuestSelect::Data::QuestGroupType::eQuestGroupType;

TEST(QuestParameterTest, KeepsThePreselectionUntilDeleted) {
    EXPECT_EQ(QuestParameter::Instance().GetData().QuestType, Type::None);
    QuestParameter::Instance().SetData(3, 7, Type::Event, 2, 40);
    const auto& data = QuestParameter::Instance().GetData();
    EXPECT_EQ(data.ChapterId, 3);
    EXPECT_EQ(data.StageId, 7);
    EXPECT_EQ(data.QuestType, Type::Event);
    EXPECT_EQ(data.StageMode, 2);
    EXPECT_EQ(data.EventId, 40);
    QuestParameter::Delete();
    // Asked for through Instance() again, because `data` may refer into the instance that Delete
    // removed.
    EXPECT_EQ(QuestParameter::Instance().GetData().QuestType, Type::None);
    EXPECT_EQ(QuestParameter::Instance().GetData().StageId, 0);
}

} // namespace
