/*
 * Drives a composition from its static table: BuildResource turns the curves into a resource,
 * InitializeInstance ties each curve to the layer it moves, and the two frame methods put the
 * layers into a fixed pose without playing. Table and layer references are parallel lists, so one
 * index serves both. Resource and bindings meet only through the name CurveName gives a curve. The
 * layer references have to be set before binding or posing, since an empty one is skipped when
 * posing and bound as an empty handle.
 */
#include "src/Common/Ae2Velde/Composition.h"

#include "src/Common/AfterEffectsToVelde/AfterEffectsUtil.h"

#include "engine/base/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Ae2Velde {

using AfterEffectsToVelde::AfterEffectsResource;
using AfterEffectsToVelde::AfterEffectsUtil;

// The table is kept by reference and has to outlive the component. One empty Layer is made per
// table row, and the list is never resized afterwards, which keeps the indices matching.
Composition::Composition(const CompositionTable& table) : m_table(table), m_layers(table.layers.size()) {
    _enablePlay = true;
}

std::size_t Composition::LayerIndex(std::string_view layerName, LayerKind kind) const {
    for (std::size_t i = 0; i < m_table.layers.size(); ++i) {
        if (m_table.layers[i].name == layerName) {
            // The first layer with the name decides: if it is of the other kind the search stops
            // and ends in the same exception as an unknown name.
            if (m_table.layers[i].kind != kind) {
                break;
            }
            return i;
        }
    }
    throw Engine::ArgumentException(m_table.className + " has no " + (kind == LayerKind::Image ? "image" : "nested") +
                                    " layer " + std::string(layerName));
}

void Composition::SetImageLayer(std::string_view layerName, Engine::Handle<Engine::Graphic> graphic) {
    m_layers[LayerIndex(layerName, LayerKind::Image)].graphic = std::move(graphic);
}

void Composition::SetNestedLayer(std::string_view layerName, Engine::Handle<AfterEffectsAnimation> nested) {
    m_layers[LayerIndex(layerName, LayerKind::Nested)].nested = std::move(nested);
}

Engine::Handle<Engine::Graphic> Composition::GetImageLayer(std::string_view layerName) const {
    return m_layers[LayerIndex(layerName, LayerKind::Image)].graphic;
}

Engine::Handle<AfterEffectsToVelde::AfterEffectsAnimation>
Composition::GetNestedLayer(std::string_view layerName) const {
    return m_layers[LayerIndex(layerName, LayerKind::Nested)].nested;
}

// Needs no layer references, only the table, so one resource can serve several components. The
// names given here must equal those used in InitializeInstance, which is why both call CurveName.
std::shared_ptr<AfterEffectsResource> Composition::BuildResource(const CompositionTable& table) {
    auto resource = std::make_shared<AfterEffectsResource>(kFrameRate);
    for (const CurveTable& curve : table.curves) {
        const std::string name = table.CurveName(curve);
        switch (curve.property) {
        case Property::Position:
            resource->AddVector2(name, curve.times, curve.x, curve.y, false);
            break;
        case Property::Scale:
            resource->AddVector2(name, curve.times, curve.x, curve.y, true);
            break;
        // A uniform scale is a single float track read from curve.x, while Scale above is a
        // two-component track; InitializeInstance binds both with BindScale.
        case Property::UniformScale:
        case Property::Opacity:
            resource->AddFloat(name, curve.times, curve.x, true);
            break;
        case Property::Rotation:
            resource->AddFloat(name, curve.times, curve.x, false);
            break;
        case Property::Visibility:
            // A visibility curve has no values, just two times, taken from the first two entries;
            // further entries are not read.
            resource->AddBool(name, curve.times.at(0), curve.times.at(1));
            break;
        }
    }
    resource->AddCut(AfterEffectsResource::DefaultCutName, std::nullopt, 0, table.cutLength, 0,
                     AfterEffectsResource::Default, AfterEffectsResource::Infinity, false);
    return resource;
}

void Composition::ApplyPose(std::size_t index, const Ae2Velde::Pose& pose, bool enableImage) {
    const LayerTable& layer = m_table.layers[index];
    if (layer.kind == LayerKind::Image) {
        Engine::Graphic* graphic = m_layers[index].graphic.Get();
        if (graphic == nullptr) {
            return;
        }
        // The flag can only switch an image on. With false the enabled state stays as it was;
        // nested layers ignore the flag.
        if (enableImage) {
            graphic->SetEnabled(true);
        }
        AfterEffectsUtil::Set(m_layers[index].graphic, pose.anchorX, pose.anchorY, pose.positionX, pose.positionY,
                              pose.scaleX, pose.scaleY, pose.rotation, pose.opacity);
        return;
    }
    AfterEffectsAnimation* nested = m_layers[index].nested.Get();
    if (nested == nullptr) {
        return;
    }
    Engine::Handle<Engine::CanvasGroup> group = nested->gameObject()->GetComponent<Engine::CanvasGroup>();
    if (!group) {
        // The group is added on first use and found again on later calls. InitializeInstance only
        // looks for a group, so posing first ensures that an opacity curve has one to bind.
        group = nested->gameObject()->AddComponent<Engine::CanvasGroup>();
    }
    // A nested layer gets this fixed anchor; the anchor in its pose is not read.
    AfterEffectsUtil::Set(group, 667.0f, 375.0f, pose.positionX, pose.positionY, pose.scaleX, pose.scaleY,
                          pose.rotation, pose.opacity);
}

void Composition::SetFirstFrame() {
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        if (AfterEffectsAnimation* nested = m_layers[i].nested.Get()) {
            nested->SetEnabled(true);
            // A nested animation may not have an instance yet, in which case there is nothing to
            // pause.
            if (AfterEffectsToVelde::AfterEffectsInstance* instance = nested->instance()) {
                instance->Pause();
            }
            // If the nested animation is itself a Composition, this runs the same method on its
            // own layers, so the whole tree is reset from here.
            nested->SetFirstFrame();
            nested->gameObject()->SetActive(false);
        }
    }
    // The layers are posed in a second pass, once all nested compositions are reset and hidden.
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        ApplyPose(i, m_table.layers[i].first, false);
    }
}

void Composition::SetEndFrame() {
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        if (AfterEffectsAnimation* nested = m_layers[i].nested.Get()) {
            nested->SetEnabled(false);
            if (AfterEffectsToVelde::AfterEffectsInstance* instance = nested->instance()) {
                instance->Pause();
            }
            // This goes down the tree in the same way as in SetFirstFrame, so nested compositions
            // take their own end poses before this one places them.
            nested->SetEndFrame();
            nested->gameObject()->SetActive(true);
        }
    }
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        ApplyPose(i, m_table.layers[i].end, true);
    }
}

void Composition::InitializeInstance(AfterEffectsToVelde::AfterEffectsInstance& instance) {
    for (const CurveTable& curve : m_table.curves) {
        const std::string name = m_table.CurveName(curve);
        // curve.layer indexes both the references and the table rows, and must be a valid position
        // in them.
        const Layer& layer = m_layers[static_cast<std::size_t>(curve.layer)];
        if (m_table.layers[static_cast<std::size_t>(curve.layer)].kind == LayerKind::Image) {
            Engine::Graphic* graphic = layer.graphic.Get();
            // With no graphic wired the curve is still bound, but to an empty handle.
            const Engine::Handle<Engine::RectTransform> rect =
                graphic ? graphic->rectTransform() : Engine::Handle<Engine::RectTransform>();
            switch (curve.property) {
            case Property::Position:
                instance.BindPosition(rect, name);
                break;
            case Property::Scale:
            case Property::UniformScale:
                instance.BindScale(rect, name);
                break;
            case Property::Rotation:
                instance.BindRotation(rect, name);
                break;
            case Property::Opacity:
                instance.BindOpacity(layer.graphic, name);
                break;
            case Property::Visibility:
                // An image is shown and hidden through its graphic; a nested layer, further down,
                // through its whole game object.
                instance.BindVisibility(layer.graphic, name);
                break;
            }
            continue;
        }
        AfterEffectsAnimation* nested = layer.nested.Get();
        const Engine::Handle<Engine::GameObject> object =
            nested ? nested->gameObject() : Engine::Handle<Engine::GameObject>();
        const Engine::Handle<Engine::Transform> transform =
            nested ? nested->transform() : Engine::Handle<Engine::Transform>();
        switch (curve.property) {
        case Property::Scale:
        case Property::UniformScale:
            instance.BindScale(transform, name);
            break;
        case Property::Visibility:
            instance.BindVisibility(object, name);
            break;
        case Property::Position:
            // The position binding works on a RectTransform, so the plain transform has to be
            // cast; scale and rotation take it as it is.
            instance.BindPosition(Engine::HandleCast<Engine::RectTransform>(transform), name);
            break;
        case Property::Rotation:
            instance.BindRotation(transform, name);
            break;
        case Property::Opacity:
            // A nested composition fades through its canvas group.
            instance.BindOpacity(
                object ? object->GetComponent<Engine::CanvasGroup>() : Engine::Handle<Engine::CanvasGroup>(), name);
            break;
        }
    }
}

} // namespace Ae2Velde
