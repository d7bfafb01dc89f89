#pragma once
// Two speed lines sweeping across the screen, with four shards posed around them.

#include "src/Common/Ae2Velde/Composition.h"

namespace Ae2Velde {

class QuarnBattleEffectLine final : public CompositionOf<QuarnBattleEffectLine> {
public:
    static const CompositionTable& Table();
};

} // namespace Ae2Velde
