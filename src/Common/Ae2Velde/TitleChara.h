#pragma once
// The five characters of the title, popping in three frames apart.

#include "src/Common/Ae2Velde/Composition.h"

namespace Ae2Velde {

class TitleChara final : public CompositionOf<TitleChara> {
public:
    static const CompositionTable& Table();
};

} // namespace Ae2Velde
