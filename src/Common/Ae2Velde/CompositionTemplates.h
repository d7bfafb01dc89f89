#pragma once
// The object templates of the compositions, registered by code under
// "Templates/Ae2Velde/<class name>": a 1334 x 750 root with the composition
// component, an image per image layer (a sprite of the sample atlas, the
// rectangle in the picture's full size) and a child object per nested layer
// that is built from the nested composition's own template shape. The first
// layer is drawn on top. Every layer is in its first-frame pose; the nested
// children start hidden, for their parent's visibility curves to show them.

#include "src/Common/Ae2Velde/Composition.h"

#include "engine/core/Handle.h"

#include <span>
#include <string>
#include <string_view>

namespace Engine {
class GameObject;
} // namespace Engine

namespace Ae2Velde {

class CompositionTemplates final {
public:
    CompositionTemplates() = delete;

    static constexpr const char* kPathPrefix = "Templates/Ae2Velde/";

    // Registers the seventeen templates with the live runtime; those already
    // registered are left as they are.
    static void Register();
    // The tables of the seventeen compositions, in class-name order.
    static std::span<const CompositionTable* const> Tables();
    // Builds the composition of that class on `root` (the template builder);
    // null for an unknown class.
    static Engine::Handle<Composition> Build(const Engine::Handle<Engine::GameObject>& root,
                                             std::string_view className);
};

} // namespace Ae2Velde
