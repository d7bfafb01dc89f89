#pragma once
// A named table. The name is the table's name in the server's version list, the
// `Name` of its download request, the member holding its rows in the download's
// answer and the name its local file is made from.

#include <string>

namespace App {

class ITable {
public:
    virtual ~ITable() = default;
    virtual std::string GetTableName() const = 0;
};

} // namespace App
