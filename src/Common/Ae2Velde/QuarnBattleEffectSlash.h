#pragma once
// A slash sweeping across the screen with a flash at its start.

#include "src/Common/Ae2Velde/Composition.h"

namespace Ae2Velde {

class QuarnBattleEffectSlash final : public CompositionOf<QuarnBattleEffectSlash> {
public:
    static const CompositionTable& Table();
};

} // namespace Ae2Velde
