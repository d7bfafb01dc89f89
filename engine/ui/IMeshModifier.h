#pragma once
// A component that rewrites the mesh of the graphic on its object (an outline,
// a shadow, a per-character offset). The graphic calls every modifier on its
// object that is active and enabled, in component order, after it has filled
// the mesh itself. A modifier whose settings change calls the graphic's
// SetVerticesDirty so the mesh is built anew. Main thread only.

namespace Engine {

class VertexHelper;

class IMeshModifier {
public:
    virtual void ModifyMesh(VertexHelper& mesh) = 0;

protected:
    IMeshModifier() = default;
    IMeshModifier(const IMeshModifier&) = default;
    IMeshModifier& operator=(const IMeshModifier&) = default;
    ~IMeshModifier() = default;
};

} // namespace Engine
