#pragma once
// The data world of the unit and item tests: every master table loaded from the
// sample master data of resources/master/ through the tables' own import (tables
// without a sample file emptied), and the player's user tables emptied. Reset
// before each test, so a test that changes a table leaves nothing behind.

#include "src/Data/Master/Registry/MasterTableRegistry.h"

#include "src/Data/User/Account/UserAttribute.h"
#include "src/Data/User/Unit/UnitList.h"
#include "src/Data/User/Unit/UserUnitSkills.h"
#include "src/Data/User/Wallet/EquipmentPieceList.h"
#include "src/Data/User/Wallet/EventItemList.h"
#include "src/Data/User/Wallet/SurvivalMedal.h"
#include "src/Data/User/Wallet/UnitPieceList.h"
#include "src/Data/User/Wallet/Wallet.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace SampleWorld {

namespace Wire = Quarn::Api::Response::User;

inline std::string SampleFile(const std::string& tableName) {
    return std::string(QUARN_RESOURCES_DIR) + "/master/" + tableName + ".json";
}

inline void LoadSampleMaster() {
    for (const auto& entry : App::MasterTableRegistry::Entries()) {
        App::IMasterTable& table = entry.Instance();
        table.DeleteData();
        std::ifstream file(SampleFile(table.GetTableName()), std::ios::binary);
        if (!file) continue;
        std::ostringstream text;
        text << file.rdbuf();
        ASSERT_TRUE(table.LoadLocalData(text.str())) << table.GetTableName();
    }
}

inline void ClearUserTables() {
    using namespace Quarn::Domain::User;
    UnitList::Instance()->Clear();
    UserUnitSkills::Instance()->Clear();
    UserAttribute::Instance()->Clear();
    Wallet::Instance()->Clear();
    EquipmentPieceList::Instance()->Clear();
    UnitPieceList::Instance()->Clear();
    EventItemList::Instance()->Clear();
    SurvivalMedal::Instance()->Clear();
}

// Replaces the rows of a master table with rows written as the JSON of its
// sample file (for cases the sample data does not hold).
template <class TABLE>
void ReplaceRows(const std::string& json) {
    ASSERT_TRUE(TABLE::GetInstance().LoadLocalData(json)) << json;
}

// Appends rows, written the same way, to a master table.
template <class TABLE>
void AddRows(const std::string& json) {
    std::string all = TABLE::GetInstance().GetListJson();
    ASSERT_TRUE(all.size() >= 2 && json.size() >= 2 && json.front() == '[') << json;
    all.pop_back();
    if (all.size() > 1 && json.size() > 2) all += ',';
    all.append(json, 1, std::string::npos);
    ASSERT_TRUE(TABLE::GetInstance().LoadLocalData(all)) << all;
}

inline Wire::Unit OwnedUnit(const std::string& id, int unitId, int level, int rarity, int rank,
                            std::vector<int> equipped = {}) {
    Wire::Unit unit;
    unit.Id = id;
    unit.UnitId = unitId;
    unit.UnitLevel = level;
    unit.Rarity = rarity;
    unit.Rank = rank;
    bool* flags[] = {&unit.Equipment1, &unit.Equipment2, &unit.Equipment3,
                     &unit.Equipment4, &unit.Equipment5, &unit.Equipment6};
    for (int slot : equipped) *flags[slot - 1] = true;
    return unit;
}

inline void SetOwnedUnits(std::vector<Wire::Unit> units) {
    Quarn::Domain::User::UnitList::Instance()->Refresh(std::any(std::move(units)));
}

inline void SetUnitSkills(std::vector<Wire::UnitSkill> skills) {
    Quarn::Domain::User::UserUnitSkills::Instance()->Refresh(std::any(std::move(skills)));
}

inline void SetPlayer(int level, int totalExp, int stamina = 0) {
    Wire::UserAttribute attribute;
    attribute.Level = level;
    attribute.TotalExp = totalExp;
    attribute.Stamina = stamina;
    attribute.StaminaMax = 100;
    Quarn::Domain::User::UserAttribute::Instance()->Refresh(std::any(attribute));
}

class SampleWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadSampleMaster();
        ClearUserTables();
    }
    void TearDown() override { ClearUserTables(); }
};

} // namespace SampleWorld
