#pragma once
// Every master table of the client, by table name: the tables the master data
// loader downloads and loads, in its fixed order, and those it never touches
// (filled otherwise, or never at run time).
//
// The list itself is MasterTables.cpp: one place naming every table, each with
// one line (Loaded<Table>() or NotLoaded<Table>()). Keeping it in one file that
// the loader's code reaches means no table can be dropped from the program
// unnoticed, as self-registering objects in a static library can be.
//
// Main thread only, like the tables it hands out.

#include "src/Data/Master/Base/IMasterTable.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace App {

class MasterTableRegistry {
public:
    MasterTableRegistry() = delete;

    static constexpr std::size_t LoadListCount = 57;

    // The names of the tables the loader handles, in its order (the order of
    // parse, download and progress).
    static const std::array<std::string_view, LoadListCount>& LoadListNames();

    struct Entry {
        // The table's shared instance, created on first use.
        IMasterTable& (*Instance)();
        // Whether the loader handles it; then its name is in LoadListNames().
        bool InLoadList;
    };

    // Every table of the client, in the order of MasterTables.cpp.
    static const std::vector<Entry>& Entries();

    // The table with that name (exact, case-sensitive), or null.
    static IMasterTable* Find(std::string_view tableName);

    // The loader's tables in load-list order; a new list on each call. Names of
    // the load list that no table answers to yet are left out.
    static std::vector<IMasterTable*> GetMasterTableList();

    // The names of the load list that no table answers to, in load-list order.
    static std::vector<std::string_view> MissingLoadListNames();

    template <class TABLE>
    static Entry Loaded() {
        return Entry{&InstanceOf<TABLE>, true};
    }
    template <class TABLE>
    static Entry NotLoaded() {
        return Entry{&InstanceOf<TABLE>, false};
    }

private:
    template <class TABLE>
    static IMasterTable& InstanceOf() {
        return TABLE::GetInstance();
    }
};

} // namespace App
