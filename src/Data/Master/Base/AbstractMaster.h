#pragma once
// A master table: an AbstractTable that the master data loader fills from a table
// download or from its encrypted local file, and that stores itself in that file.
//
// A concrete table (namespace Quarn::Domain::MasterModel) is declared once: its
// row class with its fields (RecordFields.h) and key, and the table class
//
//     class Chapters final : public App::AbstractMaster<Chapters, ChaptersData, int> {
//     public:
//         std::string GetTableName() const override { return "Chapters"; }
//     };
//
// Its header declares, after the namespace, that the bases are compiled elsewhere:
//
//     QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::Chapters);
//
// and its .cpp compiles them, the JSON half included, in one line:
//
//     #include "src/Data/Master/Base/AbstractMasterJson.h"
//     QUARN_INSTANTIATE_MASTER_TABLE(Quarn::Domain::MasterModel::Chapters);
//
// So the table code (the JSON reader above all) is compiled once per table, and
// the files that only use a table, or list it (MasterTables.cpp), call it.
//
// Import(obj) needs no override: a download's result record holds the rows under
// the table's name, which is where the base looks.
//
// One thread at a time (IMasterTable).

#include "src/Data/Master/Base/AbstractTable.h"
#include "src/Data/Master/Base/IMasterTable.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace App {

class JsonValue;

template <class TABLE, class DATA, class T_KEY>
class AbstractMaster : public AbstractTable<TABLE, DATA, T_KEY>, public IMasterTable {
public:
    using Base = AbstractTable<TABLE, DATA, T_KEY>;
    using Base::Import;
    using typename Base::Rows;

    AbstractMaster() = default;
    ~AbstractMaster() override = default;

    // A result record holding the rows under GetTableName(), or a bare row list.
    bool Import(const JsonValue& obj) override;
    // Writes GetListJson() to the local file named GetLocalFileName().
    bool SaveLocalData() override;
    // The local file's rows; unchanged when there is no readable local copy.
    bool LoadLocalData() override;
    bool LoadLocalData(std::string_view iJson) override;
    std::unique_ptr<RangeLoad> LoadLocalDataInRanges(std::string text, std::size_t rangeBytes) override;
    void DeleteData() override { Base::DeleteData(); }
    std::string GetListJson() const override;

    virtual std::string GetLocalFileName() const { return this->GetTableName(); }
};

} // namespace App

// The declaration half of the pair described at the top; the definition half,
// QUARN_INSTANTIATE_MASTER_TABLE, is in AbstractMasterJson.h.
#define QUARN_EXTERN_MASTER_TABLE(TABLE)                                                                               \
    QUARN_EXTERN_TABLE(TABLE);                                                                                         \
    extern template class App::AbstractMaster<TABLE, TABLE::Data, TABLE::Key>
