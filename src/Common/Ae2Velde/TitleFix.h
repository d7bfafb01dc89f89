#pragma once
// The title animation: the logo and the characters; plays itself.

#include "src/Common/Ae2Velde/Composition.h"

namespace Ae2Velde {

class TitleFix final : public CompositionOf<TitleFix> {
public:
    static const CompositionTable& Table();
};

} // namespace Ae2Velde
