#pragma once
// The battle start animation: the start text with the shard and line effects.

#include "src/Common/Ae2Velde/Composition.h"

namespace Ae2Velde {

class QuarnBattleStartFix final : public CompositionOf<QuarnBattleStartFix> {
public:
    static const CompositionTable& Table();
};

} // namespace Ae2Velde
