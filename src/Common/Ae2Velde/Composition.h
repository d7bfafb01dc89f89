#pragma once
// The shared shape of the compiled compositions: a composition component is
// its static table (CompositionTable) plus the layer references its object
// template wires, and this class builds the resource from the table, binds
// the layers and poses them, the same way for every composition.
//
// First-frame pose: every nested composition is enabled, paused, put in its
// own first-frame pose and hidden; then every layer is posed at frame 0 (a
// nested layer through the canvas group of its object). The image layers'
// enabled flags are left to the first played frame. End pose: every nested
// composition is disabled, paused, put in its end pose and shown (disabled,
// so showing it does not start it); every image layer is enabled and posed at
// the end.

#include "src/Common/Ae2Velde/CompositionTable.h"
#include "src/Common/AfterEffectsToVelde/AfterEffectsAnimation.h"

#include "engine/core/Handle.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class Graphic;
class Texture2D;
} // namespace Engine

namespace Ae2Velde {

class Composition : public AfterEffectsToVelde::AfterEffectsAnimation {
public:
    const CompositionTable& table() const noexcept { return m_table; }

    // The layer references, set by the object template; by layer name. An
    // unknown name, or one of the other kind, throws
    // Engine::ArgumentException.
    void SetImageLayer(std::string_view layerName, Engine::Handle<Engine::Graphic> graphic);
    void SetNestedLayer(std::string_view layerName, Engine::Handle<AfterEffectsAnimation> nested);
    Engine::Handle<Engine::Graphic> GetImageLayer(std::string_view layerName) const;
    Engine::Handle<AfterEffectsAnimation> GetNestedLayer(std::string_view layerName) const;

    // The composition's texture, set by the template; the code does not read it.
    void SetTexture(std::shared_ptr<Engine::Texture2D> texture) { m_texture = std::move(texture); }

    void SetFirstFrame() override;
    void SetEndFrame() override;
    void InitializeInstance(AfterEffectsToVelde::AfterEffectsInstance& instance) override;

    // A resource with the table's curves, in table order, and its one cut.
    static std::shared_ptr<AfterEffectsToVelde::AfterEffectsResource> BuildResource(const CompositionTable& table);

    static constexpr float kFrameRate = 29.970001f;

protected:
    explicit Composition(const CompositionTable& table);

private:
    struct Layer {
        Engine::Handle<Engine::Graphic> graphic;
        Engine::Handle<AfterEffectsAnimation> nested;
    };

    std::size_t LayerIndex(std::string_view layerName, LayerKind kind) const;
    void ApplyPose(std::size_t index, const Ae2Velde::Pose& pose, bool enableImage);

    const CompositionTable& m_table;
    std::vector<Layer> m_layers;
    std::shared_ptr<Engine::Texture2D> m_texture;
};

// The per-class part: the class's resource, built from Derived::Table() on
// the first GetResource of any of its components and shared by all of them.
template <class Derived>
class CompositionOf : public Composition {
public:
    static std::shared_ptr<AfterEffectsToVelde::AfterEffectsResource> CreateResource() {
        s_resource = BuildResource(Derived::Table());
        return s_resource;
    }
    static void DestroyResource() { s_resource.reset(); }
    std::shared_ptr<AfterEffectsToVelde::AfterEffectsResource> GetResource() override {
        return s_resource ? s_resource : CreateResource();
    }

protected:
    CompositionOf() : Composition(Derived::Table()) {}

private:
    static inline std::shared_ptr<AfterEffectsToVelde::AfterEffectsResource> s_resource;
};

} // namespace Ae2Velde
