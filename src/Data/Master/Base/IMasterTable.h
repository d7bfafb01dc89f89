#pragma once
// What the master data loader knows of a master table: its name and the
// operations that fill, store and empty it, without its row type.
//
// One thread at a time: the main thread, or, while the loader fills a table from
// its local file, the one worker running that table's LoadLocalData(iJson).

#include "src/Data/Master/Base/ITable.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace App {

class JsonValue;

class IMasterTable : public virtual ITable {
public:
    // Replaces the rows with those of a table download. `obj` is the download's
    // result record, which holds the rows under the table's name; a bare row list
    // is taken as the rows themselves. Nothing happens for no value or a JSON
    // null. True when rows were imported; false (logged, table unchanged) when
    // the record does not hold a readable row list for this table.
    virtual bool Import(const JsonValue& obj) = 0;
    // Stores the rows in the table's local file. True when the file was written.
    virtual bool SaveLocalData() = 0;
    // Replaces the rows with those of the local file. False, table unchanged,
    // when there is no readable local copy (missing, damaged, or not a row list):
    // the caller downloads the table again.
    virtual bool LoadLocalData() = 0;
    // Replaces the rows with exactly those of the text, in its order, repeated
    // keys included. False, table unchanged, for the empty text or a text that
    // is not a readable row list (logged).
    virtual bool LoadLocalData(std::string_view iJson) = 0;
    // Removes every row.
    virtual void DeleteData() = 0;
    // The rows as the table's JSON text: a bare array of row objects, "[]" when
    // empty.
    virtual std::string GetListJson() const = 0;

    // LoadLocalData(text) in pieces that several threads do at once: the text's
    // rows are read in ranges, each range once, in any order and at the same
    // time on different threads; then Finish, on one thread once every range
    // has been read, joins their rows in text order and replaces the table's
    // rows with them, exactly as LoadLocalData(text) does (same result, same
    // false and log line for a text it rejects). The table is touched by
    // Finish only.
    class RangeLoad {
    public:
        virtual ~RangeLoad() = default;
        virtual std::size_t RangeCount() const noexcept = 0;
        virtual void ReadRange(std::size_t index) = 0;
        virtual bool Finish() = 0;
    };

    // The load of the text in ranges of about rangeBytes of it. A text too small
    // to split, or one that is not an array of rows, is one range. The table
    // must outlive the load. By default one range, whose Finish calls
    // LoadLocalData(text).
    virtual std::unique_ptr<RangeLoad> LoadLocalDataInRanges(std::string text, std::size_t rangeBytes);
};

} // namespace App
