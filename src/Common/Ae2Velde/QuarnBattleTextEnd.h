#pragma once
// The battle end text: the main text pops in, the sub text slides in and away.

#include "src/Common/Ae2Velde/Composition.h"

namespace Ae2Velde {

class QuarnBattleTextEnd final : public CompositionOf<QuarnBattleTextEnd> {
public:
    static const CompositionTable& Table();
};

} // namespace Ae2Velde
