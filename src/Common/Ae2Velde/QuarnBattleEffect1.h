#pragma once
// Two light shards crossing the battle start and end texts.

#include "src/Common/Ae2Velde/Composition.h"

namespace Ae2Velde {

class QuarnBattleEffect1 final : public CompositionOf<QuarnBattleEffect1> {
public:
    static const CompositionTable& Table();
};

} // namespace Ae2Velde
