#pragma once
// A mesh modifier that draws its graphic's mesh once more beneath it, moved by
// effectDistance and tinted with effectColor: a drop shadow. The copy comes
// first in the stream, so it is drawn under the original.
//
// useGraphicAlpha (true by default) multiplies the shadow's alpha by each
// vertex's own, so a fading graphic fades its shadow with it. Changing a
// setting, enabling or disabling the shadow rebuilds the graphic's mesh.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/ui/Color.h"
#include "engine/ui/IMeshModifier.h"

#include <cstdint>
#include <vector>

namespace Engine {

class GameObject;
class Graphic;
struct UIVertex;

class Shadow : public Component, public IMeshModifier {
public:
    Color effectColor() const noexcept { return m_effectColor; }
    void SetEffectColor(Color value);
    Vector2 effectDistance() const noexcept { return m_effectDistance; }
    void SetEffectDistance(Vector2 value);
    bool useGraphicAlpha() const noexcept { return m_useGraphicAlpha; }
    void SetUseGraphicAlpha(bool value);

    void ModifyMesh(VertexHelper& mesh) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Appends a copy of `source` moved by (x, y) in the effect colour.
    void AppendCopy(const std::vector<UIVertex>& source, float x, float y, std::vector<UIVertex>& out) const;
    void MeshChanged();

private:
    // The graphic on the shadow's object, found when the object's tree had
    // the shape m_graphicShape: a component is added or deleted only with
    // a new shape, so while the shape stays it is the one to rebuild. The
    // object is kept from Awake (a component's object outlives it).
    const GameObject* m_object = nullptr;
    Graphic* m_graphic = nullptr;
    std::uint64_t m_graphicShape = 0;
    Color m_effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 m_effectDistance{1.0f, -1.0f};
    bool m_useGraphicAlpha = true;
};

} // namespace Engine
