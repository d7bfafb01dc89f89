#pragma once
// The second victory animation, of the same length and texts as QuarnBattleEndWin.

#include "src/Common/Ae2Velde/Composition.h"

namespace Ae2Velde {

class WinFix final : public CompositionOf<WinFix> {
public:
    static const CompositionTable& Table();
};

} // namespace Ae2Velde
