#pragma once
// The title logo popping in near the end of the title animation.

#include "src/Common/Ae2Velde/Composition.h"

namespace Ae2Velde {

class TitleLogo final : public CompositionOf<TitleLogo> {
public:
    static const CompositionTable& Table();
};

} // namespace Ae2Velde
