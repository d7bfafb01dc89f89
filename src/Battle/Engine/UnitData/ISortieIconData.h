#pragma once
// What a deploy icon needs of a unit: the sortie points deploying it costs now.

#include <cstdint>

namespace AppBattle {

class ISortieIconData {
public:
    virtual ~ISortieIconData() = default;
    virtual std::int32_t SortieCost() const = 0;
};

} // namespace AppBattle
