#pragma once
// A price as the store shows it.

#include <string>

namespace Quarn::Domain::ValueObject {

class IMoney {
public:
    virtual ~IMoney() = default;
    virtual std::string PriceString() const = 0;

protected:
    IMoney() = default;
    IMoney(const IMoney&) = default;
    IMoney& operator=(const IMoney&) = default;
};

} // namespace Quarn::Domain::ValueObject
