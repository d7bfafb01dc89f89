#pragma once
// A UI graphic that shows a skeletal model: the sprites of its slots in draw
// order, each posed by its bone, tinted by the graphic's colour (and drawn
// with the canvas renderer's colour and the groups' alpha, as every graphic).
//
// The skeleton's space is the graphic's local space: skeleton units are
// canvas units and the skeleton's origin is the object's origin (the
// rectangle's pivot). Setting the data sizes the rectangle to the data's
// set-up size, makes the skeleton and its animation state, puts on the initial
// skin, makes (or finds) a child object named after every follower bone,
// starts the starting animation on track 0, and poses it all at once.
//
// Every frame, in the Update phase, unless frozen, the animation state
// advances by the frame's time × timeScale (each entry's own TimeScale
// multiplies that), tells the completions there, and the skeleton is posed
// anew: the mesh is rebuilt and the followers move to their bones (position
// and turn, in the graphic's space). Update(delta) does the same by hand;
// Update(0) poses at once without moving time. A pose that is the one shown
// already rebuilds nothing, and a follower is moved when its bone has moved
// since it was last placed (what else moves a follower stays until then).
//
// Drawing: the sprites come from one texture, the atlas (that of the data's
// first sprite): the graphic's material becomes a copy of the one it had (or
// "UI/Default") with that texture as "_MainTex". A sprite of another texture,
// or a sprite name the data's sprites lack, is not drawn and is warned about
// once per data. Without data the graphic draws nothing. Main thread only.

#include "engine/core/Handle.h"
#include "engine/rx/detail/SmallBlocks.h"
#include "engine/skeletal/AnimationState.h"
#include "engine/skeletal/Skeleton.h"
#include "engine/skeletal/SkeletonDataAsset.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Texture2D;
class Transform;

class SkeletonGraphic : public Graphic {
public:
    // The data shown; null (none) when missing.
    const std::shared_ptr<SkeletonDataAsset>& skeletonDataAsset() const noexcept { return m_asset; }
    void SetSkeletonDataAsset(std::shared_ptr<SkeletonDataAsset> asset);

    // Read when the data is set: the skin put on ("" keeps "default") and the
    // animation started on track 0 ("" starts none).
    const std::string& initialSkinName() const noexcept { return m_initialSkinName; }
    void SetInitialSkinName(std::string value) { m_initialSkinName = std::move(value); }
    const std::string& startingAnimation() const noexcept { return m_startingAnimation; }
    bool startingLoop() const noexcept { return m_startingLoop; }
    void SetStartingAnimation(std::string name, bool loop) {
        m_startingAnimation = std::move(name);
        m_startingLoop = loop;
    }

    // Null without data.
    Skeleton* skeleton() noexcept { return m_skeleton ? &*m_skeleton : nullptr; }
    AnimationState* animationState() noexcept { return m_state.get(); }

    // Puts on the skin; an unknown name (or no data) logs an error and
    // changes nothing. The slots keep their attachment names: call
    // SetSlotsToSetupPose and Update(0) to show the new skin's set-up.
    bool SetSkin(std::string_view name);
    void SetSlotsToSetupPose();

    // Multiplies the frame's time; 1 by default.
    float timeScale() const noexcept { return m_timeScale; }
    void SetTimeScale(float value) noexcept { m_timeScale = value; }
    // While on, the animation does not update (neither each frame nor by
    // Update(delta)); off by default.
    bool freeze() const noexcept { return m_freeze; }
    void SetFreeze(bool value) noexcept {
        m_freeze = value;
        NoteAdvanced();
    }

    void Update(float delta);

    // The follower objects, with the index of their bones.
    const Rx::detail::SmallBlockVector<std::pair<int, Handle<Transform>>>& followers() const noexcept {
        return m_followers;
    }

protected:
    void Update() override;
    void OnPopulateMesh(VertexHelper& mesh) override;

private:
    // What both updates do (Go), and its other steps: a step that is not the
    // quiet one (the full advance, then the pose shown), the same for the
    // quiet case's lone track, the pose shown
    // (applied, then drawn if it is new), the state's full advance, which
    // tells the completions (false when a handler replaced the data, and
    // there is nothing more to pose), the telling alone (false alike), and
    // the new pose drawn.
    void Go(float delta);
    void Step(float step);
    void QuietStep(float step);
    void Show();
    bool AdvanceAndTell(float step);
    bool TellHeld(const AnimationState::Counts& counts);
    void ShowPose();
    void MakeFollowers();
    void MoveFollowers();
    // Called wherever the state or the freeze changes.
    void NoteAdvanced() noexcept { m_advanced = m_freeze || !m_state ? &s_still : m_state.get(); }
    // What a graphic frozen or without data advances: a state of no tracks,
    // which shows that it may have changed, so that an update never takes
    // the quiet step with it and goes to Step, which leaves it as it is.
    static AnimationState s_still;

    // Where a follower was last placed: its bone's world transform then.
    struct Placed {
        float tx = 0.0f;
        float ty = 0.0f;
        float a = 0.0f;
        float c = 0.0f;
        bool valid = false;
    };

    // What a frame reads comes first, side by side, and the skeleton (its id
    // and revision first) right after it, all in one cache line: the first
    // of these starts a line. The state exists only while the skeleton does
    // (it is made after the skeleton and let go of before it), so a frame
    // asks only for it.
    alignas(64) std::shared_ptr<AnimationState> m_state;
    // The state an update advances: s_still while frozen or without data.
    AnimationState* m_advanced = &s_still;
    // The skeleton's revision the mesh and the followers show; none yet.
    std::uint64_t m_shownRevision = ~std::uint64_t{0};
    float m_timeScale = 1.0f;
    bool m_freeze = false;
    // Held in place: a frame reads its revision beside the fields above.
    std::optional<Skeleton> m_skeleton;
    std::shared_ptr<SkeletonDataAsset> m_asset;
    std::shared_ptr<Texture2D> m_atlas;
    // Made with the data, for each unit that enters a battle: kept blocks.
    Rx::detail::SmallBlockVector<std::pair<int, Handle<Transform>>> m_followers;
    Rx::detail::SmallBlockVector<Placed> m_placed;
    std::string m_initialSkinName;
    std::string m_startingAnimation;
    bool m_startingLoop = true;
    bool m_spriteWarned = false;
};

} // namespace Engine
