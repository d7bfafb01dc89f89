/*
 * Doubles a graphic's vertex stream, with the shifted and recoloured copy in front. Setters,
 * enabling and disabling go through MeshChanged, which finds the graphic and marks its vertices
 * dirty; ModifyMesh then edits the stream when it is called with a mesh.
 */
#include "engine/ui/Shadow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {

void Shadow::SetEffectColor(Color value) {
    // An unchanged value asks for no rebuild.
    if (!(value == m_effectColor)) {
        m_effectColor = value;
        MeshChanged();
    }
}

void Shadow::SetEffectDistance(Vector2 value) {
    if (value.x != m_effectDistance.x || value.y != m_effectDistance.y) {
        m_effectDistance = value;
        MeshChanged();
    }
}

void Shadow::SetUseGraphicAlpha(bool value) {
    if (value != m_useGraphicAlpha) {
        m_useGraphicAlpha = value;
        MeshChanged();
    }
}

void Shadow::Awake() { m_object = gameObject().Get(); }
void Shadow::OnEnable() { MeshChanged(); }
void Shadow::OnDisable() { MeshChanged(); }

void Shadow::MeshChanged() {
    // A shape of 0 is kept for none found yet: a tree that has changed shape
    // has a generation, which is never 0, and one that never has is looked
    // at each time.
    if (!m_object || m_object->subtreeShape() != m_graphicShape || m_graphicShape == 0) {
        // The lookup may find nothing; then nothing is marked dirty.
        m_graphic = GetComponent<Graphic>().Get();
        m_graphicShape = m_object ? m_object->subtreeShape() : 0;
    }
    if (m_graphic) {
        m_graphic->SetVerticesDirty();
    }
}

void Shadow::AppendCopy(const std::vector<UIVertex>& source, float x, float y, std::vector<UIVertex>& out) const {
    // Each vertex is taken by value, so the source keeps its position and colour.
    for (UIVertex vertex : source) {
        vertex.position.x += x;
        vertex.position.y += y;
        // An effect alpha of 0.5 on a vertex with alpha 0.5 gives 0.25.
        const float alpha = m_useGraphicAlpha ? m_effectColor.a * vertex.color.a : m_effectColor.a;
        vertex.color = {m_effectColor.r, m_effectColor.g, m_effectColor.b, alpha};
        out.push_back(vertex);
    }
}

void Shadow::ModifyMesh(VertexHelper& mesh) {
    std::vector<UIVertex>& stream = mesh.stream();
    // The stream is both input and output, so its vertices are copied out before it is cleared.
    // Six vertices become twelve: six shadow, then six original.
    const std::vector<UIVertex> original = stream;
    stream.clear();
    stream.reserve(original.size() * 2);
    AppendCopy(original, m_effectDistance.x, m_effectDistance.y, stream);
    stream.insert(stream.end(), original.begin(), original.end());
}

} // namespace Engine
