#pragma once

#include <cstdint>

namespace Quarn::Domain::Chara {

class UnitDefine {
public:
    UnitDefine() = delete;

    // The highest unit level: the level cap of units built from master data.
    static constexpr std::int32_t MAX_LEVEL = 100;
};

} // namespace Quarn::Domain::Chara
