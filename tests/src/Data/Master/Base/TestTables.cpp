/*
 * Explicitly instantiates the master table base for the three test tables, so the code of its
 * members is generated in this translation unit.
 */
#include "tests/src/Data/Master/Base/TestTables.h"

#include "src/Data/Master/Base/AbstractMasterJson.h"

template class App::AbstractMaster<MasterBaseTests::ChapterTable, MasterBaseTests::ChapterRow, int>;
template class App::AbstractMaster<MasterBaseTests::LimitTable, MasterBaseTests::LimitRow, std::string>;
template class App::AbstractMaster<MasterBaseTests::StageTable, MasterBaseTests::StageRow,
                                   MasterBaseTests::StageRow::Key>;
