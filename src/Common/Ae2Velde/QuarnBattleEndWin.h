#pragma once
// The victory animation, played after the end animation.

#include "src/Common/Ae2Velde/Composition.h"

namespace Ae2Velde {

class QuarnBattleEndWin final : public CompositionOf<QuarnBattleEndWin> {
public:
    static const CompositionTable& Table();
};

} // namespace Ae2Velde
