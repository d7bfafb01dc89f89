#pragma once
// The defeat animation, played after the end animation.

#include "src/Common/Ae2Velde/Composition.h"

namespace Ae2Velde {

class QuarnBattleEndLose final : public CompositionOf<QuarnBattleEndLose> {
public:
    static const CompositionTable& Table();
};

} // namespace Ae2Velde
