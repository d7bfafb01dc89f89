#pragma once
// The sample master data set in resources/master/: one JSON file per table,
// named after the table, holding what the table's local file holds before
// encryption.

#include "src/Data/Master/Base/IMasterTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace MasterTablesATests {

inline std::string SamplePath(const std::string& tableName) {
    return std::string(QUARN_RESOURCES_DIR) + "/master/" + tableName + ".json";
}

inline std::string ReadSample(const std::string& tableName) {
    std::ifstream file(SamplePath(tableName), std::ios::binary);
    EXPECT_TRUE(file.good()) << "no sample file for " << tableName;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Loads the table from its sample file through the table's own import.
inline void LoadSample(App::IMasterTable& table) {
    ASSERT_TRUE(table.LoadLocalData(ReadSample(table.GetTableName()))) << table.GetTableName();
}

} // namespace MasterTablesATests
