#include "engine/render/Renderer.h"

#include "engine/assets/ScreenPixels.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/IPostRenderHandler.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/detail/GlyphCache.h"
#include "engine/render/detail/Rasterizer.h"
#include "engine/render/detail/ShaderLibrary.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

// Masks and the stencil. Within one canvas (or a nested canvas with its own
// sorting) a mask at depth d, under d enabled masks, draws its graphic with
//   compare Always (d = 0) or Equal, ref (1 << (d + 1)) − 1,
//   readMask (1 << d) − 1, writeMask 1 << d, pass Replace,
// so that it sets bit d where its picture shows inside the masks above; the
// colour is written only with showMaskGraphic. A maskable graphic under n
// enabled masks draws where the stencil equals (1 << n) − 1 (compare Equal,
// ref and readMask (1 << n) − 1, writing nothing). After the mask's subtree
// the same mesh is drawn once more without colour, clearing bit d again, so
// that what follows the mask is not clipped by it. A graphic that is not
// maskable draws with its material's own stencil properties. The stencil is
// cleared for every camera and once before the overlay canvases; eight bits
// hold eight nested masks, a ninth clips nothing more.

namespace Engine {

namespace {

using Detail::DrawState;
using Detail::PixelRect;
using Detail::RasterVertex;
using Detail::ShaderKind;
using Detail::StencilCompare;
using Detail::StencilOp;
using Detail::StencilState;

constexpr int kStencilBits = 8;

// Ids of draw sources and frame hooks; never reused, so a handle from before a
// reset never removes an entry made after it.
std::atomic<std::uint64_t> s_nextEntryId{1};

// An affine map of 3-D points: p' = x·c0 + y·c1 + z·c2 + t.
struct Affine {
    Vector3 c0{1.0f, 0.0f, 0.0f};
    Vector3 c1{0.0f, 1.0f, 0.0f};
    Vector3 c2{0.0f, 0.0f, 1.0f};
    Vector3 t{};

    Vector3 Apply(Vector3 p) const noexcept {
        return {p.x * c0.x + p.y * c1.x + p.z * c2.x + t.x, p.x * c0.y + p.y * c1.y + p.z * c2.y + t.y,
                p.x * c0.z + p.y * c1.z + p.z * c2.z + t.z};
    }

    // A transform's local space to the world: its chain of placements is
    // affine, so four points give it.
    static Affine Of(const Transform& transform) noexcept {
        Affine m;
        m.t = transform.TransformPoint({0.0f, 0.0f, 0.0f});
        m.c0 = transform.TransformPoint({1.0f, 0.0f, 0.0f}) - m.t;
        m.c1 = transform.TransformPoint({0.0f, 1.0f, 0.0f}) - m.t;
        m.c2 = transform.TransformPoint({0.0f, 0.0f, 1.0f}) - m.t;
        return m;
    }

    // The inverse; the identity for a singular map (a zero scale).
    Affine Inverse() const noexcept {
        const float a = c0.x, b = c1.x, c = c2.x;
        const float d = c0.y, e = c1.y, f = c2.y;
        const float g = c0.z, h = c1.z, i = c2.z;
        const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        if (std::fabs(det) < 1e-20f) {
            return {};
        }
        const float s = 1.0f / det;
        Affine r;
        r.c0 = {(e * i - f * h) * s, (f * g - d * i) * s, (d * h - e * g) * s};
        r.c1 = {(c * h - b * i) * s, (a * i - c * g) * s, (b * g - a * h) * s};
        r.c2 = {(b * f - c * e) * s, (c * d - a * f) * s, (a * e - b * d) * s};
        const Vector3 moved = r.Apply(t);
        r.t = {-moved.x, -moved.y, -moved.z};
        return r;
    }
};

// World points to framebuffer pixels (x right, y down from the top), for a
// camera or for the screen itself (overlay canvases: world units are pixels).
class Projector {
public:
    static Projector Screen(int height) noexcept {
        Projector p;
        p.m_height = static_cast<float>(height);
        return p;
    }

    static Projector Of(const Camera& camera, int height) {
        Projector p;
        p.m_height = static_cast<float>(height);
        p.m_camera = true;
        p.m_view = Affine::Of(*camera.transform()).Inverse();
        p.m_orthographic = camera.orthographic();
        p.m_near = camera.nearClipPlane();
        p.m_far = camera.farClipPlane();
        p.m_pixels = camera.pixelRect();
        p.m_aspect = camera.aspect();
        if (p.m_orthographic) {
            p.m_halfHeight = camera.orthographicSize();
        } else {
            p.m_tanHalfFov = std::tan(camera.fieldOfView() * 0.5f * std::numbers::pi_v<float> / 180.0f);
        }
        return p;
    }

    // The distance along the view direction (0 for the screen).
    float Depth(Vector3 world) const noexcept { return m_camera ? m_view.Apply(world).z : 0.0f; }

    // Framebuffer x and y, and in z the distance along the view direction.
    Vector3 Project(Vector3 world) const noexcept {
        if (!m_camera) {
            return {world.x, m_height - world.y, 0.0f};
        }
        const Vector3 local = m_view.Apply(world);
        float halfHeight = m_halfHeight;
        if (!m_orthographic) {
            halfHeight = std::max(local.z, 1e-6f) * m_tanHalfFov;
        }
        const float halfWidth = halfHeight * m_aspect;
        const float vx = halfWidth != 0.0f ? local.x / (2.0f * halfWidth) + 0.5f : 0.5f;
        const float vy = halfHeight != 0.0f ? local.y / (2.0f * halfHeight) + 0.5f : 0.5f;
        const float sx = m_pixels.x + vx * m_pixels.width;
        const float sy = m_pixels.y + vy * m_pixels.height;
        return {sx, m_height - sy, local.z};
    }

    // Whether a triangle with these view distances is dropped: wholly before
    // the near or past the far plane, and for a perspective camera any part
    // behind the near plane (it is not cut).
    bool Culls(float z0, float z1, float z2) const noexcept {
        if (!m_camera) {
            return false;
        }
        if (z0 > m_far && z1 > m_far && z2 > m_far) {
            return true;
        }
        if (m_orthographic) {
            return z0 < m_near && z1 < m_near && z2 < m_near;
        }
        return z0 < m_near || z1 < m_near || z2 < m_near;
    }

private:
    bool m_camera = false;
    float m_height = 0.0f;
    Affine m_view{};
    bool m_orthographic = true;
    float m_near = 0.0f;
    float m_far = 0.0f;
    Rect m_pixels{};
    float m_aspect = 1.0f;
    float m_halfHeight = 1.0f;
    float m_tanHalfFov = 1.0f;
};

Color Multiply(Color a, Color b) noexcept { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

template <class T>
bool IsLive(const Handle<T>& handle) {
    return handle && handle->isActiveAndEnabled();
}

// The material's "_Color", when it sets one, tints the vertex colours.
Color MaterialTint(const Material* material) {
    return material != nullptr && material->HasColor(Material::kMainColor) ? material->color() : Color::white();
}

Detail::TextureView SpriteView(const Sprite* sprite) {
    if (sprite == nullptr || sprite->IsDestroyed()) {
        return {};
    }
    return Detail::ViewOf(sprite->texture().get());
}

// One thing a camera draws, in the order of sorting order, then far first.
struct WorldItem {
    enum class Kind { Canvas, Sprite, Mesh, Source };
    Kind kind = Kind::Canvas;
    int sortingOrder = 0;
    float distance = 0.0f;
    Handle<Canvas> canvas;
    Handle<SpriteRenderer> sprite;
    Handle<MeshRenderer> mesh;
    std::size_t source = 0; // index into the frame's draw list
};

// A registered draw source or hook; `removed` tells a frame walking a copy of
// the list that it was taken out meanwhile.
template <class Call>
struct Entry {
    std::uint64_t id = 0;
    bool removed = false;
    Call call;
};

using SourceEntry = Entry<std::function<void(const Camera&, DrawList&)>>;
using HookEntry = Entry<std::function<void(const Framebuffer&)>>;
using BeforeFrameEntry = Entry<std::function<void()>>;

struct RendererState {
    Framebuffer framebuffer;
    std::unique_ptr<Detail::Rasterizer> rasterizer;
    bool drawn = false;
    // While a frame is drawn and its hooks run.
    bool busy = false;
    bool requested = false;

    std::vector<std::shared_ptr<SourceEntry>> sources;
    std::vector<std::shared_ptr<HookEntry>> hooks;
    std::vector<std::shared_ptr<BeforeFrameEntry>> beforeFrameHooks;

    const Runtime* hookRuntime = nullptr;
    Rx::Disposable lateUpdateHook;

    // Scratch kept between frames so a steady frame reuses its memory.
    std::vector<RasterVertex> vertices;
    DrawList drawList;
    std::vector<WorldItem> items;
};

ProcessGlobal<RendererState> s_renderer{"Renderer"};

void HookOnto(RendererState& state);

RendererState& State() {
    RendererState& state = s_renderer.Get();
    HookOnto(state);
    return state;
}

// Adds `call` to one of the state's lists; the handle takes it out again
// (nothing once the state is gone).
template <class Call>
Rx::Disposable AddEntry(std::vector<std::shared_ptr<Entry<Call>>> RendererState::*list, Call call) {
    auto entry = std::make_shared<Entry<Call>>();
    entry->id = s_nextEntryId.fetch_add(1);
    entry->call = std::move(call);
    (State().*list).push_back(entry);
    return Rx::Disposable([list, id = entry->id] {
        RendererState* current = s_renderer.TryGet();
        if (current == nullptr) {
            return;
        }
        std::erase_if(current->*list, [id](const std::shared_ptr<Entry<Call>>& e) {
            if (e->id == id) {
                e->removed = true;
                return true;
            }
            return false;
        });
    });
}

// One late-update hook on the live runtime draws the frames asked for.
void HookOnto(RendererState& state) {
    const Runtime* runtime = Runtime::TryCurrent();
    if (runtime == nullptr || runtime == state.hookRuntime) {
        return;
    }
    state.lateUpdateHook.Dispose();
    state.lateUpdateHook = Runtime::AddLateUpdateHook([] {
        RendererState* current = s_renderer.TryGet();
        if (current == nullptr || !current->requested) {
            return;
        }
        // The interface is laid out before it is drawn, whichever hook came first.
        LayoutRebuilder::RunLayoutPass();
        Renderer::RenderFrame();
    });
    state.hookRuntime = runtime;
}

// Draws one frame's worth of scenes into the state's framebuffer.
class FrameDrawer {
public:
    explicit FrameDrawer(RendererState& state) : m_state(state), m_fb(state.framebuffer) {}

    void Draw();

private:
    // --- cameras and their worlds
    void DrawCamera(const Handle<Camera>& camera);
    void ClearViewport(const Camera& camera);
    void DrawSpriteRenderer(SpriteRenderer& renderer);
    void DrawMeshRenderer(MeshRenderer& renderer);
    void DrawSourceItem(const DrawItem& item);
    void TellPostRender(const Camera& camera);

    // --- canvases
    void DrawCanvas(const Canvas& canvas);
    void DrawTree(const Transform& at, bool isItemRoot, int masks);
    void DrawGraphic(Graphic& graphic, int masks);
    void DrawMaskPass(Graphic& graphic, int depth, bool writeColor, bool clear);
    void DrawText(Text& text, const std::vector<UIVertex>& mesh, const Affine& toWorld, Color tint, DrawState state);
    // The graphic's draw state: its material, then its picture.
    DrawState GraphicState(Graphic& graphic);
    // The colour a graphic's vertices are multiplied by: its canvas
    // renderer's colour and the groups' alpha.
    static Color GraphicTint(const Graphic& graphic);

    // Projects world-space vertices into m_state.vertices and draws them.
    void Submit(const DrawState& state);
    // Appends a triangle stream in a local space mapped by `toWorld`.
    void AddMesh(const std::vector<UIVertex>& mesh, const Affine& toWorld, Color tint);
    void AddWorldVertex(Vector3 world, Vector2 uv, Color color);

    RendererState& m_state;
    Framebuffer& m_fb;
    Projector m_projector = Projector::Screen(1);
    PixelRect m_clip{};
    std::vector<Vector3> m_depths; // view distances of the pending vertices
};

void FrameDrawer::Draw() {
    const int width = std::max(Screen::width(), 1);
    const int height = std::max(Screen::height(), 1);
    if (m_fb.width() != width || m_fb.height() != height || !m_state.rasterizer) {
        m_fb.Resize(width, height);
        m_state.rasterizer = std::make_unique<Detail::Rasterizer>(m_fb);
    }
    m_fb.Clear(Color::black());
    ScreenPixels::Publish({m_fb.pixels().data(), m_fb.width(), m_fb.height()});

    std::vector<Handle<Camera>> cameras;
    for (const Handle<Camera>& camera : Object::FindObjectsOfType<Camera>()) {
        if (IsLive(camera)) {
            cameras.push_back(camera);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](const Handle<Camera>& a, const Handle<Camera>& b) {
        if (a->depth() != b->depth()) {
            return a->depth() < b->depth();
        }
        return a->GetInstanceID() < b->GetInstanceID();
    });
    for (const Handle<Camera>& camera : cameras) {
        // An earlier camera's handler may have switched this one off.
        if (IsLive(camera)) {
            DrawCamera(camera);
        }
    }

    // The overlays: canvases drawn straight on the screen.
    m_projector = Projector::Screen(m_fb.height());
    m_clip = {};
    m_state.rasterizer->ClearStencil();
    std::vector<Handle<Canvas>> overlays;
    for (const Handle<Canvas>& canvas : Object::FindObjectsOfType<Canvas>()) {
        if (!IsLive(canvas) || !(canvas->isRootCanvas() || canvas->overrideSorting())) {
            continue;
        }
        const Canvas::RenderMode mode = canvas->renderMode();
        const Handle<Canvas> root = canvas->rootCanvas();
        if (mode == Canvas::RenderMode::ScreenSpaceOverlay ||
            (mode == Canvas::RenderMode::ScreenSpaceCamera && !root->worldCamera())) {
            overlays.push_back(canvas);
        }
    }
    std::stable_sort(overlays.begin(), overlays.end(), [](const Handle<Canvas>& a, const Handle<Canvas>& b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    for (const Handle<Canvas>& canvas : overlays) {
        if (IsLive(canvas)) {
            DrawCanvas(*canvas);
        }
    }
}

void FrameDrawer::DrawCamera(const Handle<Camera>& camera) {
    m_projector = Projector::Of(*camera, m_fb.height());
    const Rect pixels = camera->pixelRect();
    const auto height = static_cast<float>(m_fb.height());
    m_clip = {std::max(0, static_cast<int>(std::lround(pixels.x))),
              std::max(0, static_cast<int>(std::lround(height - (pixels.y + pixels.height)))),
              std::min(m_fb.width(), static_cast<int>(std::lround(pixels.x + pixels.width))),
              std::min(m_fb.height(), static_cast<int>(std::lround(height - pixels.y)))};
    if (m_clip.x1 <= m_clip.x0 || m_clip.y1 <= m_clip.y0) {
        TellPostRender(*camera);
        return; // a viewport with no pixels on the screen
    }
    ClearViewport(*camera);
    m_state.rasterizer->ClearStencil();

    std::vector<WorldItem>& items = m_state.items;
    items.clear();
    // An item of this camera's world, ordered by its sorting order, then by its
    // distance from the camera.
    auto add = [&](WorldItem::Kind kind, int sortingOrder, Vector3 position) -> WorldItem& {
        WorldItem& item = items.emplace_back();
        item.kind = kind;
        item.sortingOrder = sortingOrder;
        item.distance = m_projector.Depth(position);
        return item;
    };
    for (const Handle<Canvas>& canvas : Object::FindObjectsOfType<Canvas>()) {
        if (!IsLive(canvas) || !(canvas->isRootCanvas() || canvas->overrideSorting())) {
            continue;
        }
        const Handle<Canvas> root = canvas->rootCanvas();
        const Canvas::RenderMode mode = root->renderMode();
        const bool drawsHere =
            (mode == Canvas::RenderMode::ScreenSpaceCamera && root->worldCamera().Get() == camera.Get()) ||
            (mode == Canvas::RenderMode::WorldSpace && root->renderingCamera().Get() == camera.Get());
        if (drawsHere) {
            add(WorldItem::Kind::Canvas, canvas->sortingOrder(), canvas->transform()->position()).canvas = canvas;
        }
    }
    for (const Handle<SpriteRenderer>& renderer : Object::FindObjectsOfType<SpriteRenderer>()) {
        if (IsLive(renderer) && renderer->sprite()) {
            add(WorldItem::Kind::Sprite, renderer->sortingOrder(), renderer->transform()->position()).sprite = renderer;
        }
    }
    for (const Handle<MeshRenderer>& renderer : Object::FindObjectsOfType<MeshRenderer>()) {
        if (IsLive(renderer)) {
            add(WorldItem::Kind::Mesh, renderer->sortingOrder(), renderer->transform()->position()).mesh = renderer;
        }
    }
    DrawList& list = m_state.drawList;
    list.Clear();
    const std::vector<std::shared_ptr<SourceEntry>> sources = m_state.sources;
    for (const std::shared_ptr<SourceEntry>& entry : sources) {
        if (entry->removed) {
            continue;
        }
        try {
            entry->call(*camera, list);
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    for (std::size_t i = 0; i < list.items().size(); ++i) {
        const DrawItem& source = list.items()[i];
        add(WorldItem::Kind::Source, source.sortingOrder, source.sortPoint).source = i;
    }
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder < b.sortingOrder;
        }
        return a.distance > b.distance;
    });

    for (const WorldItem& item : items) {
        switch (item.kind) {
        case WorldItem::Kind::Canvas:
            if (IsLive(item.canvas)) {
                DrawCanvas(*item.canvas);
            }
            break;
        case WorldItem::Kind::Sprite:
            if (IsLive(item.sprite)) {
                DrawSpriteRenderer(*item.sprite);
            }
            break;
        case WorldItem::Kind::Mesh:
            if (IsLive(item.mesh)) {
                DrawMeshRenderer(*item.mesh);
            }
            break;
        case WorldItem::Kind::Source:
            DrawSourceItem(list.items()[item.source]);
            break;
        }
    }
    TellPostRender(*camera);
}

void FrameDrawer::ClearViewport(const Camera& camera) {
    if (camera.clearFlags() != Camera::ClearFlags::SolidColor) {
        return;
    }
    const Color color = camera.backgroundColor();
    const std::uint8_t rgba[4] = {Framebuffer::ToByte(color.r), Framebuffer::ToByte(color.g),
                                  Framebuffer::ToByte(color.b), Framebuffer::ToByte(color.a)};
    for (int y = m_clip.y0; y < m_clip.y1; ++y) {
        std::uint8_t* row = m_fb.Row(y);
        for (int x = m_clip.x0; x < m_clip.x1; ++x) {
            std::copy(rgba, rgba + 4, row + static_cast<std::ptrdiff_t>(x) * 4);
        }
    }
}

void FrameDrawer::TellPostRender(const Camera& camera) {
    for (const Handle<IPostRenderHandler>& handler : camera.GetComponents<IPostRenderHandler>()) {
        auto* component = dynamic_cast<Component*>(handler.Get());
        if (component == nullptr || !component->isActiveAndEnabled()) {
            continue;
        }
        try {
            handler->OnPostRender();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
}

void FrameDrawer::DrawSpriteRenderer(SpriteRenderer& renderer) {
    const std::shared_ptr<Sprite>& sprite = renderer.sprite();
    const std::shared_ptr<Material>& material = renderer.sharedMaterial();
    DrawState state = Detail::ResolveMaterial(material.get(), ShaderKind::SpritesDefault);
    state.mainTexture.view = SpriteView(sprite.get());
    state.clip = m_clip;

    const float ppu = sprite->pixelsPerUnit();
    const Vector2 pivot = sprite->pivot();
    float x0 = -pivot.x / ppu;
    float x1 = (static_cast<float>(sprite->width()) - pivot.x) / ppu;
    float y0 = -pivot.y / ppu;
    float y1 = (static_cast<float>(sprite->height()) - pivot.y) / ppu;
    // A flip mirrors the corners about the origin; each keeps its texture
    // coordinates, so the picture is mirrored with them.
    if (renderer.flipX()) {
        x0 = -x0;
        x1 = -x1;
    }
    if (renderer.flipY()) {
        y0 = -y0;
        y1 = -y1;
    }
    const Vector2 uvMin = sprite->uvMin();
    const Vector2 uvMax = sprite->uvMax();
    const Affine toWorld = Affine::Of(*renderer.transform());
    const Color color = Multiply(renderer.color(), MaterialTint(material.get()));
    const Vector3 corners[4] = {{x0, y0, 0.0f}, {x0, y1, 0.0f}, {x1, y1, 0.0f}, {x1, y0, 0.0f}};
    const Vector2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
    for (const int i : {0, 1, 2, 2, 3, 0}) {
        AddWorldVertex(toWorld.Apply(corners[i]), uvs[i], color);
    }
    Submit(state);
}

void FrameDrawer::DrawMeshRenderer(MeshRenderer& renderer) {
    const std::shared_ptr<Material>& material = renderer.sharedMaterial();
    DrawState state = Detail::ResolveMaterial(material.get(), ShaderKind::SpritesDefault);
    state.clip = m_clip;
    const Affine toWorld = Affine::Of(*renderer.transform());
    const Color color = MaterialTint(material.get());
    const Vector3 corners[4] = {{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}};
    const Vector2 uvs[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    for (const int i : {0, 1, 2, 2, 3, 0}) {
        AddWorldVertex(toWorld.Apply(corners[i]), uvs[i], color);
    }
    Submit(state);
}

void FrameDrawer::DrawSourceItem(const DrawItem& item) {
    DrawState state = Detail::ResolveMaterial(item.material.get(), ShaderKind::SpritesDefault);
    state.clip = m_clip;
    const Color tint = MaterialTint(item.material.get());
    const std::size_t count = item.triangles.size() / 3 * 3;
    for (std::size_t i = 0; i < count; ++i) {
        const WorldVertex& v = item.triangles[i];
        AddWorldVertex(v.position, v.uv, Multiply(v.color, tint));
    }
    Submit(state);
}

void FrameDrawer::DrawCanvas(const Canvas& canvas) { DrawTree(*canvas.transform(), true, 0); }

void FrameDrawer::DrawTree(const Transform& at, bool isItemRoot, int masks) {
    const GameObject& object = *at.gameObject();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (!isItemRoot) {
        // A nested canvas with its own sorting is drawn as an item of its own.
        for (const Handle<Canvas>& canvas : object.GetComponents<Canvas>()) {
            if (IsLive(canvas) && canvas->overrideSorting()) {
                return;
            }
        }
    }
    Handle<Mask> mask;
    for (const Handle<Mask>& candidate : object.GetComponents<Mask>()) {
        if (candidate->MaskEnabled()) {
            mask = candidate;
            break;
        }
    }
    const bool masking = mask && masks < kStencilBits;
    Handle<Graphic> maskGraphic = masking ? mask->graphic() : Handle<Graphic>();

    for (const Handle<Graphic>& graphic : object.GetComponents<Graphic>()) {
        if (!IsLive(graphic)) {
            continue;
        }
        if (masking && graphic.Get() == maskGraphic.Get()) {
            DrawMaskPass(*graphic, masks, mask->showMaskGraphic(), false);
        } else {
            DrawGraphic(*graphic, masks);
        }
    }
    const int childMasks = masking ? masks + 1 : masks;
    for (std::size_t i = 0; i < at.childCount(); ++i) {
        const Handle<Transform> child = at.GetChild(i);
        if (child) {
            DrawTree(*child, false, childMasks);
        }
    }
    if (masking && IsLive(maskGraphic)) {
        DrawMaskPass(*maskGraphic, masks, false, true);
    }
}

Color FrameDrawer::GraphicTint(const Graphic& graphic) {
    const Handle<CanvasRenderer> renderer = graphic.GetComponent<CanvasRenderer>();
    Color tint = renderer ? renderer->GetColor() : Color::white();
    tint.a *= CanvasGroup::CombinedAlpha(*graphic.gameObject());
    return tint;
}

DrawState FrameDrawer::GraphicState(Graphic& graphic) {
    const std::shared_ptr<Material>& material = graphic.material();
    DrawState state = Detail::ResolveMaterial(material.get(), ShaderKind::UIDefault);
    state.clip = m_clip;
    if (const auto* image = dynamic_cast<const Image*>(&graphic); image != nullptr && image->sprite()) {
        state.mainTexture.view = SpriteView(image->sprite().get());
    }
    return state;
}

void FrameDrawer::DrawGraphic(Graphic& graphic, int masks) {
    Color tint = GraphicTint(graphic);
    if (tint.a <= 0.0f) {
        return;
    }
    tint = Multiply(tint, MaterialTint(graphic.material().get()));
    DrawState state = GraphicState(graphic);
    if (graphic.maskable() && masks > 0) {
        const auto bits = static_cast<std::uint8_t>((1u << masks) - 1u);
        state.stencil = {StencilCompare::Equal, bits, bits, 0, StencilOp::Keep};
    }
    const std::vector<UIVertex>& mesh = graphic.GetMesh();
    const Affine toWorld = Affine::Of(*graphic.transform());
    if (auto* text = dynamic_cast<Text*>(&graphic)) {
        DrawText(*text, mesh, toWorld, tint, state);
        return;
    }
    AddMesh(mesh, toWorld, tint);
    Submit(state);
}

void FrameDrawer::DrawMaskPass(Graphic& graphic, int depth, bool writeColor, bool clear) {
    Color tint = Multiply(GraphicTint(graphic), MaterialTint(graphic.material().get()));
    DrawState state = GraphicState(graphic);
    const unsigned bit = 1u << depth;
    if (clear) {
        state.stencil = {StencilCompare::Always, 0, 0xFF, static_cast<std::uint8_t>(bit), StencilOp::Zero};
    } else {
        state.stencil = {depth == 0 ? StencilCompare::Always : StencilCompare::Equal,
                         static_cast<std::uint8_t>((bit << 1) - 1u), static_cast<std::uint8_t>(bit - 1u),
                         static_cast<std::uint8_t>(bit), StencilOp::Replace};
    }
    state.writeColor = writeColor;
    const std::vector<UIVertex>& mesh = graphic.GetMesh();
    const Affine toWorld = Affine::Of(*graphic.transform());
    if (auto* text = dynamic_cast<Text*>(&graphic)) {
        DrawText(*text, mesh, toWorld, tint, state);
        return;
    }
    AddMesh(mesh, toWorld, tint);
    Submit(state);
}

void FrameDrawer::DrawText(Text& text, const std::vector<UIVertex>& mesh, const Affine& toWorld, Color tint,
                           DrawState state) {
    const std::vector<TextCharacter>& characters = text.cachedTextGenerator().characters();
    const std::shared_ptr<Font>& font = text.font() ? text.font() : Font::Default();
    if (characters.empty() || !font) {
        return;
    }
    // Glyphs are rendered at the size the text shows on the screen: its font
    // size times the screen pixels of one of its local units.
    const Vector3 origin = m_projector.Project(toWorld.Apply({0.0f, 0.0f, 0.0f}));
    const Vector3 up = m_projector.Project(toWorld.Apply({0.0f, 1.0f, 0.0f}));
    const float scale = std::hypot(up.x - origin.x, up.y - origin.y);
    const float fontSize = static_cast<float>(text.fontSize());
    const int pixelSize =
        std::clamp(static_cast<int>(std::lround(fontSize * scale)), 1, Detail::GlyphCache::kMaxPixelSize);
    Detail::GlyphCache& cache = Detail::GlyphCache::Instance();

    const std::size_t quads = mesh.size() / 6;
    for (std::size_t q = 0; q < quads; ++q) {
        const TextCharacter& character = characters[q % characters.size()];
        if (!character.visible || character.glyph == 0) {
            continue;
        }
        const GlyphBox box = font->GetGlyphBox(character.glyph);
        const float boxWidth = box.xMax - box.xMin;
        const float boxHeight = box.yMax - box.yMin;
        if (boxWidth <= 0.0f || boxHeight <= 0.0f) {
            continue;
        }
        const std::shared_ptr<const Detail::GlyphBitmap> bitmap = cache.Get(font, character.glyph, pixelSize);
        if (bitmap->empty()) {
            continue;
        }
        // The quad spans the glyph's ink box; the bitmap's own box, in em
        // fractions, is placed on it by the same linear map.
        const UIVertex& lowerLeft = mesh[q * 6];
        const UIVertex& upperLeft = mesh[q * 6 + 1];
        const UIVertex& upperRight = mesh[q * 6 + 2];
        const UIVertex& lowerRight = mesh[q * 6 + 4];
        const float size = static_cast<float>(bitmap->pixelSize);
        const float s0 = (static_cast<float>(bitmap->left) / size - box.xMin) / boxWidth;
        const float s1 = (static_cast<float>(bitmap->left + bitmap->width) / size - box.xMin) / boxWidth;
        const float t0 = (static_cast<float>(bitmap->top - bitmap->height) / size - box.yMin) / boxHeight;
        const float t1 = (static_cast<float>(bitmap->top) / size - box.yMin) / boxHeight;
        const Vector3 across = lowerRight.position - lowerLeft.position;
        const Vector3 along = upperLeft.position - lowerLeft.position;
        const auto at = [&](float s, float t) { return lowerLeft.position + across * s + along * t; };
        const Vector3 corners[4] = {at(s0, t0), at(s0, t1), at(s1, t1), at(s1, t0)};
        const Color colors[4] = {Multiply(lowerLeft.color, tint), Multiply(upperLeft.color, tint),
                                 Multiply(upperRight.color, tint), Multiply(lowerRight.color, tint)};
        const Vector2 uvs[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
        for (const int i : {0, 1, 2, 2, 3, 0}) {
            AddWorldVertex(toWorld.Apply(corners[i]), uvs[i], colors[i]);
        }
        state.mainTexture.view = bitmap->view();
        state.mainTexture.scale = {1.0f, 1.0f};
        state.mainTexture.offset = {0.0f, 0.0f};
        Submit(state);
    }
}

void FrameDrawer::AddMesh(const std::vector<UIVertex>& mesh, const Affine& toWorld, Color tint) {
    const std::size_t count = mesh.size() / 3 * 3;
    for (std::size_t i = 0; i < count; ++i) {
        const UIVertex& v = mesh[i];
        AddWorldVertex(toWorld.Apply(v.position), v.uv0, Multiply(v.color, tint));
    }
}

void FrameDrawer::AddWorldVertex(Vector3 world, Vector2 uv, Color color) {
    const Vector3 p = m_projector.Project(world);
    m_state.vertices.push_back({p.x, p.y, uv.x, uv.y, color});
    m_depths.push_back(p);
}

void FrameDrawer::Submit(const DrawState& state) {
    std::vector<RasterVertex>& vertices = m_state.vertices;
    // Triangles the camera does not see are dropped in place.
    std::size_t kept = 0;
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        if (m_projector.Culls(m_depths[i].z, m_depths[i + 1].z, m_depths[i + 2].z)) {
            continue;
        }
        vertices[kept] = vertices[i];
        vertices[kept + 1] = vertices[i + 1];
        vertices[kept + 2] = vertices[i + 2];
        kept += 3;
    }
    vertices.resize(kept);
    if (!vertices.empty()) {
        m_state.rasterizer->DrawTriangles(vertices, state);
    }
    vertices.clear();
    m_depths.clear();
}

} // namespace

const Framebuffer& Renderer::RenderFrame() {
    RendererState& state = State();
    if (state.busy) {
        // Asked from inside the frame (a post-render handler, a frame hook):
        // what is drawn so far.
        return state.framebuffer;
    }
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    } busy(state.busy);
    state.requested = false;
    const std::vector<std::shared_ptr<BeforeFrameEntry>> beforeHooks = state.beforeFrameHooks;
    for (const std::shared_ptr<BeforeFrameEntry>& entry : beforeHooks) {
        if (entry->removed) {
            continue;
        }
        try {
            entry->call();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    FrameDrawer(state).Draw();
    state.drawn = true;
    ScreenPixels::Publish({state.framebuffer.pixels().data(), state.framebuffer.width(), state.framebuffer.height()});
    const std::vector<std::shared_ptr<HookEntry>> hooks = state.hooks;
    for (const std::shared_ptr<HookEntry>& entry : hooks) {
        if (entry->removed) {
            continue;
        }
        try {
            entry->call(state.framebuffer);
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    return state.framebuffer;
}

const Framebuffer* Renderer::LastFrame() noexcept {
    RendererState* state = s_renderer.TryGet();
    return state != nullptr && state->drawn ? &state->framebuffer : nullptr;
}

void Renderer::RequestFrame() {
    if (Runtime::TryCurrent() == nullptr) {
        RenderFrame();
        return;
    }
    State().requested = true;
}

Rx::Disposable Renderer::AddDrawSource(std::function<void(const Camera&, DrawList&)> source) {
    return AddEntry(&RendererState::sources, std::move(source));
}

Rx::Disposable Renderer::AddFrameDrawnHook(std::function<void(const Framebuffer&)> hook) {
    return AddEntry(&RendererState::hooks, std::move(hook));
}

Rx::Disposable Renderer::AddBeforeFrameHook(std::function<void()> hook) {
    return AddEntry(&RendererState::beforeFrameHooks, std::move(hook));
}

} // namespace Engine
