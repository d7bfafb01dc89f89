/*
 * Converts a colour to and from the generic member value, so that code working with members by
 * name can read and write it.
 */
#pragma once
// Colours as members looked up by name (see engine/core/Members.h).

#include "engine/core/Members.h"
#include "engine/ui/Color.h"

namespace Engine {

template <>
struct MemberCodec<Color> {
    // The channels go into f[0] to f[3] as r, g, b, a; Decode() reads the same order, so change
    // both together.
    static MemberValue Encode(Color value) {
        MemberValue result = MemberValue::Make(MemberKind::Color, "color", "Engine::Color");
        result.f[0] = value.r;
        result.f[1] = value.g;
        result.f[2] = value.b;
        result.f[3] = value.a;
        return result;
    }
    static Color Decode(const MemberValue& value) { return {value.f[0], value.f[1], value.f[2], value.f[3]}; }
};

} // namespace Engine
