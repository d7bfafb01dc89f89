#pragma once
// Makes an image drawn with a custom shader obey the masks above it: when it
// wakes the image gets its own copy of its material, stops being masked by
// the toolkit, and the copy's stencil properties are set for the n enabled
// masks at and above its object: compare equal against (1 << n) − 1, reading
// the bits of the masks above it and writing n when the image is itself a
// mask. An image without a material logs "マテリアルが設定されていません" and
// stays as it is.

#include "engine/core/Component.h"

namespace Quarn::Common::UI {

class MaskableShader : public Engine::Component {
public:
    static constexpr const char* kStencilComp = "_StencilComp";
    static constexpr const char* kStencil = "_Stencil";
    static constexpr const char* kStencilWriteMask = "_StencilWriteMask";
    static constexpr const char* kStencilReadMask = "_StencilReadMask";
    // The stencil comparison "equal".
    static constexpr int kCompareEqual = 3;

    void MaskableSetting();
    // (1 << count) − 1, the count taken modulo 32.
    static int GetBitFilled(int count);

protected:
    void Awake() override { MaskableSetting(); }
};

} // namespace Quarn::Common::UI
