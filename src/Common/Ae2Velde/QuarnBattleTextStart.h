#pragma once
// The battle start text: the main text pops in, the sub text slides in and away.

#include "src/Common/Ae2Velde/Composition.h"

namespace Ae2Velde {

class QuarnBattleTextStart final : public CompositionOf<QuarnBattleTextStart> {
public:
    static const CompositionTable& Table();
};

} // namespace Ae2Velde
