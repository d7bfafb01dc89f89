#pragma once
// The sample master data of resources/master/, loaded into the shared table
// instances through each table's own import, once before every test so a test
// that changes a table leaves nothing behind.

#include "src/Data/Master/Base/IMasterTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MasterTablesBTests {

// The text of resources/master/<tableName>.json, without its final line break.
std::string SampleText(const std::string& tableName);

// Every downloaded master table of units, skills, equipment, alignments, voices,
// stages and the bastion (the event lineup tables included that have the master
// table operations).
std::vector<App::IMasterTable*> MasterTables();

// Loads every table of MasterTables() and the two event lineup tables without
// master table operations from the sample files.
void LoadSampleTables();

class SampleTablesTest : public ::testing::Test {
protected:
    void SetUp() override { LoadSampleTables(); }
};

} // namespace MasterTablesBTests
