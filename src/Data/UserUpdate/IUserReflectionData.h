#pragma once
// A user table: the client's mirror of one of the player's server-side tables,
// changed by the user-data delta of the responses. Its name (GetTableName) is the
// name the delta uses for it, equal to its member in the delta's payload record.
//
// Payloads come as std::any: a std::vector of the table's wire rows for a list
// table, its wire record for a single-record table, a std::int32_t for a counter.
// A payload of any other form, or none, makes the table log its error sentence
// ("渡されたデータがIEnumerable<Stage>型ではありません") and stay unchanged.
//
// Main thread only.

#include "src/Data/Master/Base/ITable.h"

#include <any>

namespace Quarn::Domain::Usecase {

class IUserReflectionData : public virtual App::ITable {
public:
    // Merges the payload into the table.
    virtual void Update(const std::any& data) = 0;
    // Replaces the table's content with the payload.
    virtual void Refresh(const std::any& data) = 0;
    // Empties the table, either by installing a new empty table as the one
    // Instance() returns or by resetting this one in place; each table says which.
    virtual void Clear() = 0;
};

} // namespace Quarn::Domain::Usecase
