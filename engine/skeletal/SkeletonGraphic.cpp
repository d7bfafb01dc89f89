#include "engine/skeletal/SkeletonGraphic.h"

#include "engine/assets/Sprite.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Engine {

void SkeletonGraphic::SetSkeletonDataAsset(std::shared_ptr<SkeletonDataAsset> asset) {
    m_asset = std::move(asset);
    m_state.reset();
    // m_advanced is a plain pointer into the state just let go of, so it is refreshed at once, and
    // again after the new state is made.
    NoteAdvanced();
    m_skeleton.reset();
    m_atlas.reset();
    m_spriteWarned = false;
    // The all-ones value stands for nothing shown yet, so the first pose of the new data counts as
    // new.
    m_shownRevision = ~std::uint64_t{0};
    if (!m_asset) {
        MakeFollowers();
        SetVerticesDirty();
        return;
    }
    const auto& data = m_asset->data();
    m_skeleton.emplace(data);
    m_state = AnimationState::Make(data);
    NoteAdvanced();
    if (!m_initialSkinName.empty()) {
        SetSkin(m_initialSkinName);
    }
    const Handle<RectTransform> rect = rectTransform();
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, data->width());
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, data->height());

    // The first sprite that is not null decides the atlas: for null, A, B it is A's texture, and B
    // is drawn only if it shares it.
    for (const auto& sprite : m_asset->sprites()) {
        if (sprite) {
            m_atlas = sprite->texture();
            break;
        }
    }
    // The texture goes on a copy, as setting it on the present material would change that for
    // whoever else holds it.
    if (m_atlas) {
        auto drawnWith =
            material() ? std::make_shared<Material>(*material()) : std::make_shared<Material>("UI/Default");
        drawnWith->SetMainTexture(m_atlas);
        SetMaterial(std::move(drawnWith));
    }
    // The followers must be there before the first pose below, which places them.
    MakeFollowers();
    if (!m_startingAnimation.empty()) {
        m_state->SetAnimation(0, m_startingAnimation, m_startingLoop);
    }
    // Runs through Go like any other update, so a frozen graphic is not posed here.
    Update(0.0f);
}

bool SkeletonGraphic::SetSkin(std::string_view name) {
    if (!m_skeleton) {
        Log::ErrorFormat("SkeletonGraphic \"{0}\" has no skeleton to put the skin \"{1}\" on", gameObject()->name(),
                         name);
        return false;
    }
    if (!m_skeleton->SetSkin(name)) {
        Log::ErrorFormat("Skeleton \"{0}\" has no skin \"{1}\"", m_skeleton->data()->name(), name);
        return false;
    }
    // No update runs in this call, so the mesh is marked directly; OnPopulateMesh then looks up
    // the slots' attachments again.
    SetVerticesDirty();
    return true;
}

void SkeletonGraphic::SetSlotsToSetupPose() {
    if (m_skeleton) {
        m_skeleton->SetSlotsToSetupPose();
        SetVerticesDirty();
    }
}

AnimationState SkeletonGraphic::s_still{nullptr};

// Both updates, the frame's and one by hand. Most frames of a model take the
// quiet step and find the pose shown already, which needs nothing of the
// rest: that path calls nothing (and sets up no stack); every other one goes
// on in a call of its own.
[[gnu::always_inline]] inline void SkeletonGraphic::Go(float delta) {
    AnimationState* const state = m_advanced;
    const float step = delta * m_timeScale;
    if (state->QuietlyShown()) [[likely]] {
        // AdvanceQuietly and Holds, the case and the tracks checked at once.
        if (!state->StepQuietly(step)) {
            QuietStep(step);
        } else if (!state->PoseShown(*m_skeleton)) {
            Show();
        }
        return;
    }
    // What the tracks show changed, so a quiet step shows it.
    if (!state->AdvanceQuietly(step)) {
        Step(step);
    } else {
        Show();
    }
}

void SkeletonGraphic::Update() { Go(Time::DeltaTime()); }

void SkeletonGraphic::Update(float delta) { Go(delta); }

[[gnu::noinline]] void SkeletonGraphic::Step(float step) {
    if (m_advanced == &s_still) {
        return;
    }
    // A step that changed nothing the pose or the mesh shows (a loop of an
    // animation without timelines begun) shows nothing anew.
    if (AdvanceAndTell(step) && !m_state->HeldAndShown(*m_skeleton)) {
        Show();
    }
}

[[gnu::noinline]] void SkeletonGraphic::QuietStep(float step) {
    // Step for the lone track of the quiet case, whose step was not the
    // common one: its clock's full advance, the completions told only when
    // the entry's stream was asked for, then the pose shown unless nothing
    // it shows changed.
    TrackClock& clock = m_state->m_tracks[0].clock;
    AnimationState::Counts counts;
    counts[0] = clock.Advance(step * clock.timeScale);
    if (counts[0] > 0 && m_state->Heard(0) && !TellHeld(counts)) {
        return;
    }
    if (!m_state->HeldAndShown(*m_skeleton)) {
        Show();
    }
}

[[gnu::noinline]] void SkeletonGraphic::Show() {
    m_state->Apply(*m_skeleton);
    if (m_skeleton->revision() != m_shownRevision) {
        ShowPose();
    }
    m_state->NotePoseShown(*m_skeleton, m_shownRevision);
}

bool SkeletonGraphic::AdvanceAndTell(float step) {
    // Without completions no handler runs, and nothing needs holding.
    AnimationState::Counts counts;
    return !m_state->Advance(step, counts) || TellHeld(counts);
}

bool SkeletonGraphic::TellHeld(const AnimationState::Counts& counts) {
    // A completion handler may set other data (or none): the state told
    // stays alive for the rest of its update, and poses nothing then.
    const std::shared_ptr<AnimationState> state = m_state;
    state->Tell(counts);
    return m_state == state;
}

// The world transforms come first, since MoveFollowers and the later mesh build read them. The
// revision is noted last, as that of the pose now shown.
void SkeletonGraphic::ShowPose() {
    m_skeleton->UpdateWorldTransform();
    MoveFollowers();
    SetVerticesDirty();
    m_shownRevision = m_skeleton->revision();
}

// Rebuilds the list of followers for the present data. Clearing it drops the handles and not the
// objects, and a child that already bears a bone's name is taken again, so setting the same data
// twice makes no second set of children.
void SkeletonGraphic::MakeFollowers() {
    m_followers.clear();
    m_placed.clear();
    if (!m_skeleton) {
        return;
    }
    const auto& bones = m_skeleton->data()->bones();
    const Handle<Transform> self = transform();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (!bones[i].follower) {
            continue;
        }
        Handle<Transform> follower;
        for (std::size_t c = 0; c < self->childCount(); ++c) {
            const Handle<Transform> child = self->GetChild(c);
            if (child && child->gameObject()->name() == bones[i].name) {
                follower = child;
                break;
            }
        }
        if (!follower) {
            follower = GameObject::Create(bones[i].name, self)->transform();
        }
        m_followers.emplace_back(static_cast<int>(i), follower);
    }
    // Entry i belongs to follower i. After the clear above, the entries are all new and not valid,
    // so the next pose places each follower whatever its bone's transform is.
    m_placed.resize(m_followers.size());
}

void SkeletonGraphic::MoveFollowers() {
    const auto& world = m_skeleton->world();
    for (std::size_t i = 0; i < m_followers.size(); ++i) {
        const auto& [bone, follower] = m_followers[i];
        const Affine2& at = world[static_cast<std::size_t>(bone)];
        Placed& placed = m_placed[i];
        // Only the values used below are compared: b and d affect neither the position nor the
        // angle, so a change in them alone moves nothing.
        if (placed.valid && placed.tx == at.tx && placed.ty == at.ty && placed.a == at.a && placed.c == at.c) {
            continue;
        }
        // An empty handle is passed over without being noted as placed.
        if (!follower) {
            continue;
        }
        follower->SetLocalPosition({at.tx, at.ty, 0.0f});
        // (a, c) is the direction of the bone's x axis: a = 0, c = 1 gives 90 degrees, and so does
        // a = 0, c = 2, as a positive scale cancels out.
        const float degrees = std::atan2(at.c, at.a) * (180.0f / std::numbers::pi_v<float>);
        follower->SetLocalEulerAngles({0.0f, 0.0f, degrees});
        placed = {at.tx, at.ty, at.a, at.c, true};
    }
}

// Adds the quads in slot order. An empty slot or a sprite that cannot be drawn is skipped and the
// rest still appear.
void SkeletonGraphic::OnPopulateMesh(VertexHelper& mesh) {
    if (!m_skeleton) {
        return;
    }
    const auto& slots = m_skeleton->data()->slots();
    const auto& world = m_skeleton->world();
    const Color tint = color();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const AttachmentData* attachment = m_skeleton->SlotAttachment(i);
        if (attachment == nullptr) {
            continue;
        }
        const std::shared_ptr<Sprite>& sprite = m_asset->FindSprite(attachment->sprite);
        if (!sprite || sprite->texture() != m_atlas) {
            // The flag is shared by all slots, so one warning names the first sprite that failed
            // and later ones stay silent until data is set again.
            if (!m_spriteWarned) {
                m_spriteWarned = true;
                Log::WarningFormat("Skeleton \"{0}\": the sprite \"{1}\" of slot \"{2}\" is {3}, and is not drawn",
                                   m_skeleton->data()->name(), attachment->sprite, slots[i].name,
                                   sprite ? "not on the atlas texture" : "missing");
            }
            continue;
        }
        // The picture's corners in its bone's space, then in the graphic's.
        const Affine2 place = world[static_cast<std::size_t>(slots[i].bone)] *
                              Affine2::Compose(attachment->x, attachment->y, attachment->rotation, 1.0f, 1.0f);
        // The picture is centred on its attachment point: 40 by 20 gives corners at ±20 and ±10.
        const float halfWidth = attachment->width * 0.5f;
        const float halfHeight = attachment->height * 0.5f;
        const Vector2 uvMin = sprite->uvMin();
        const Vector2 uvMax = sprite->uvMax();
        const std::array<Vector2, 4> corners = {Vector2{-halfWidth, -halfHeight}, Vector2{-halfWidth, halfHeight},
                                                Vector2{halfWidth, halfHeight}, Vector2{halfWidth, -halfHeight}};
        // Must keep the order of the corners: corner 1, at low x and high y, takes uvMin.x with
        // uvMax.y.
        const std::array<Vector2, 4> uvs = {uvMin, Vector2{uvMin.x, uvMax.y}, uvMax, Vector2{uvMax.x, uvMin.y}};
        std::array<UIVertex, 4> quad;
        for (std::size_t c = 0; c < 4; ++c) {
            const Vector2 p = corners[c];
            // With a = 0, b = -1, c = 1, d = 0, tx = 5 and ty = 0, a quarter turn, the corner (20,
            // 10) lands on (-5, 20).
            quad[c].position = {place.a * p.x + place.b * p.y + place.tx, place.c * p.x + place.d * p.y + place.ty,
                                0.0f};
            quad[c].color = tint;
            quad[c].uv0 = uvs[c];
        }
        mesh.AddUIVertexQuad(quad);
    }
}

} // namespace Engine
