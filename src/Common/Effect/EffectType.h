#pragma once
// The kinds of effect EffectSystem plays from its template table.

namespace Quarn::Common::Effect {

enum class EffectType : int {
    None = 0,
};

} // namespace Quarn::Common::Effect
