#pragma once
// The base of the rows of the user tables (and of the single-record tables, whose
// row is the table): one `PrivateData` of the row's data, created empty (numbers
// 0, texts empty) with the row. For most rows the data is the wire record itself
// (UserRow, UserTables.h); rows that keep something else declare their own. The
// row class offers read-only getters over it; only the row's own Reflection (and
// its constructor from a wire row) writes it.

namespace Quarn::Domain::Usecase {

// Marks user rows; no operations.
class IUserData {
public:
    virtual ~IUserData() = default;

protected:
    IUserData() = default;
    IUserData(const IUserData&) = default;
    IUserData& operator=(const IUserData&) = default;
};

template <class DATA>
class AbstractUserData : public IUserData {
public:
    using Data = DATA;

protected:
    AbstractUserData() = default;

    DATA PrivateData{};
};

} // namespace Quarn::Domain::Usecase
