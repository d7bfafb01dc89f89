/*
 * Builds an outline by refilling the vertex stream with four shifted copies followed by the
 * original.
 */
#include "engine/ui/Outline.h"

#include "engine/ui/VertexHelper.h"

namespace Engine {

void Outline::ModifyMesh(VertexHelper& mesh) {
    std::vector<UIVertex>& stream = mesh.stream();
    // The stream is cleared and refilled below, so the source vertices have to be copied out
    // first.
    const std::vector<UIVertex> original = stream;
    const Vector2 d = effectDistance();
    stream.clear();
    stream.reserve(original.size() * 5);
    AppendCopy(original, d.x, d.y, stream);
    AppendCopy(original, d.x, -d.y, stream);
    AppendCopy(original, -d.x, d.y, stream);
    AppendCopy(original, -d.x, -d.y, stream);
    stream.insert(stream.end(), original.begin(), original.end());
}

} // namespace Engine
