#pragma once
// The battle end animation: the end text with the slash and shard effects.

#include "src/Common/Ae2Velde/Composition.h"

namespace Ae2Velde {

class QuarnBattleEnd final : public CompositionOf<QuarnBattleEnd> {
public:
    static const CompositionTable& Table();
};

} // namespace Ae2Velde
