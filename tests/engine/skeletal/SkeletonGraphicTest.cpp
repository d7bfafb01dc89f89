#include "engine/skeletal/SkeletonGraphic.h"

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/engine/skeletal/SkeletalFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Plain sprites of one texture for the given names, 1 × 1 texel each.
std::vector<std::shared_ptr<Sprite>> SpritesNamed(const std::vector<std::string>& names) {
    const int count = static_cast<int>(names.size());
    auto texture = std::make_shared<Texture2D>("atlas", count, 1,
                                               std::vector<std::uint8_t>(static_cast<std::size_t>(count) * 4, 255));
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int i = 0; i < count; ++i) {
        sprites.push_back(
            std::make_shared<Sprite>(names[static_cast<std::size_t>(i)], texture, SpriteRect{i, 0, 1, 1}));
    }
    return sprites;
}

std::shared_ptr<SkeletonDataAsset> ArmAsset() {
    std::string error;
    auto data = SkeletonData::Parse(SkeletalTest::kArm, "arm", error);
    EXPECT_TRUE(data) << error;
    return std::make_shared<SkeletonDataAsset>(data, SpritesNamed({"arm", "hand", "hand_n", "hand_r", "fist"}));
}

class SkeletonGraphicTest : public SkeletalTest::RuntimeFixture {
protected:
    Handle<SkeletonGraphic> MakeGraphic(std::shared_ptr<SkeletonDataAsset> asset = ArmAsset()) {
        auto graphic = GameObject::Create("Model")->AddComponent<SkeletonGraphic>();
        graphic->SetSkeletonDataAsset(std::move(asset));
        return graphic;
    }
};

TEST_F(SkeletonGraphicTest, SetsUpFromItsDataAndDrawsNothingWithout) {
    auto graphic = MakeGraphic();
    EXPECT_EQ(graphic->rectTransform()->rect().width, 60.0f);
    EXPECT_EQ(graphic->rectTransform()->rect().height, 40.0f);
    ASSERT_TRUE(graphic->skeleton());
    EXPECT_EQ(graphic->GetMesh().size(), 12u); // two slots, a quad each
    ASSERT_TRUE(graphic->material());
    EXPECT_EQ(graphic->material()->mainTexture(), graphic->skeletonDataAsset()->sprites()[0]->texture());

    graphic->SetSkeletonDataAsset(nullptr);
    EXPECT_FALSE(graphic->skeleton());
    EXPECT_FALSE(graphic->animationState());
    EXPECT_TRUE(graphic->GetMesh().empty());
    graphic->Update(1.0f); // nothing to do
}

TEST_F(SkeletonGraphicTest, EntrySpeedStretchesAPlayToItsCoolTime) {
    // "Attack" lasts 1 s; its entry's own speed makes one play last 0.8 s,
    // and the graphic's time scale 2 halves that.
    for (const float timeScale : {1.0f, 2.0f}) {
        auto graphic = MakeGraphic();
        graphic->SetTimeScale(timeScale);
        auto entry = graphic->animationState()->SetAnimation(0, "Attack", false);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->AnimationEnd(), 1.0f);
        entry->SetTimeScale(entry->AnimationEnd() / 0.8f);
        int completed = 0;
        auto seen = entry->Complete().Subscribe([&completed] { ++completed; });
        const int steps = timeScale == 1.0f ? 8 : 4;
        for (int i = 1; i < steps; ++i) {
            graphic->Update(0.1f);
        }
        EXPECT_EQ(completed, 0) << "time scale " << timeScale;
        graphic->Update(0.1f);
        EXPECT_EQ(completed, 1) << "time scale " << timeScale;
        graphic->Update(0.1f);
        EXPECT_EQ(completed, 1) << "time scale " << timeScale;
    }
}

TEST_F(SkeletonGraphicTest, CompletionHandlersMayReplaceTheData) {
    // A one-bone model set from the arm's completion: the arm's state ends
    // its update without posing the new skeleton with the arm's bones.
    std::string error;
    auto small = std::make_shared<SkeletonDataAsset>(
        SkeletonData::Parse(R"({"format": "quarn-skeleton", "version": 1, "width": 1, "height": 1,
                                "bones": [{"name": "root"}]})",
                            "small", error),
        std::vector<std::shared_ptr<Sprite>>{});
    for (const auto& next : {small, std::shared_ptr<SkeletonDataAsset>()}) {
        auto graphic = MakeGraphic();
        auto entry = graphic->animationState()->SetAnimation(0, "Grab", false);
        auto swap = entry->Complete().Subscribe([graphic, next] { graphic->SetSkeletonDataAsset(next); });
        graphic->Update(1.0f);
        EXPECT_EQ(graphic->skeletonDataAsset(), next);
        EXPECT_EQ(entry->AnimationEnd(), 0.5f); // the entry keeps its data
        graphic->Update(1.0f);
    }
}

TEST_F(SkeletonGraphicTest, AdvancesEachFrameUntilFrozen) {
    auto graphic = MakeGraphic();
    auto entry = graphic->animationState()->SetAnimation(0, "Swing", true);
    int completed = 0;
    auto seen = entry->Complete().Subscribe([&completed] { ++completed; });
    Frame(0.25);
    Frame(0.25);
    EXPECT_FLOAT_EQ(entry->TrackTime(), 0.5f);
    const auto tip = graphic->followers().at(0).second;
    const Vector3 moving = tip->localPosition();
    EXPECT_NEAR(moving.x, 3.535534f, 2e-3f);

    graphic->SetFreeze(true);
    Frame(0.25);
    Frame(0.25);
    graphic->Update(0.25f);
    EXPECT_FLOAT_EQ(entry->TrackTime(), 0.5f);
    EXPECT_EQ(tip->localPosition(), moving);
    EXPECT_EQ(completed, 0);

    graphic->SetFreeze(false);
    graphic->SetTimeScale(2.0f);
    Frame(0.25);
    EXPECT_FLOAT_EQ(entry->TrackTime(), 1.0f);
    EXPECT_EQ(completed, 1);
}

// Graphics frozen, never given data or given none share nothing: each
// stays as it is while another plays, and plays on from where it was once
// unfrozen or given data.
TEST_F(SkeletonGraphicTest, GraphicsFrozenOrWithoutDataLeaveEachOtherAndTheOthersAsTheyAre) {
    auto playing = MakeGraphic();
    auto frozen = MakeGraphic();
    auto emptied = MakeGraphic();
    auto never = GameObject::Create("Bare")->AddComponent<SkeletonGraphic>();
    auto entry = playing->animationState()->SetAnimation(0, "Swing", true);
    auto held = frozen->animationState()->SetAnimation(0, "Swing", true);
    frozen->SetFreeze(true);
    emptied->SetSkeletonDataAsset(nullptr);
    for (int i = 0; i < 3; ++i) {
        Frame(0.25);
        never->Update(0.25f);
        emptied->Update(0.25f);
        frozen->Update(0.25f);
    }
    EXPECT_FLOAT_EQ(entry->TrackTime(), 0.75f);
    EXPECT_FLOAT_EQ(held->TrackTime(), 0.0f);
    EXPECT_FALSE(never->animationState());

    frozen->SetFreeze(false);
    emptied->SetSkeletonDataAsset(ArmAsset());
    auto restarted = emptied->animationState()->SetAnimation(0, "Swing", true);
    Frame(0.25);
    EXPECT_FLOAT_EQ(entry->TrackTime(), 1.0f);
    EXPECT_FLOAT_EQ(held->TrackTime(), 0.25f);
    EXPECT_FLOAT_EQ(restarted->TrackTime(), 0.25f);
}

TEST_F(SkeletonGraphicTest, PlaysWithoutTimelinesCompleteFrameByFrameAsTheirTimeSays) {
    // "Attack" (1 s) poses nothing, which most model frames play: a loop is
    // told every loop its track time has begun, a play once, in the frame it
    // reaches its end. The same holds with a second track beside it, and
    // for an entry that is slower or faster than the frame.
    struct Case {
        bool loop;
        float timeScale;
        bool secondTrack;
    };
    for (const Case& c : {Case{true, 1.0f, false}, Case{true, 1.3f, false}, Case{false, 1.0f, false},
                          Case{false, 0.7f, false}, Case{true, 1.3f, true}, Case{false, 1.0f, true}}) {
        auto graphic = MakeGraphic();
        auto entry = graphic->animationState()->SetAnimation(0, "Attack", c.loop);
        entry->SetTimeScale(c.timeScale);
        int completed = 0;
        auto seen = entry->Complete().Subscribe([&completed] { ++completed; });
        int others = 0;
        std::shared_ptr<TrackEntry> other;
        Rx::Disposable otherSeen;
        if (c.secondTrack) {
            other = graphic->animationState()->SetAnimation(1, "Attack", true);
            otherSeen = other->Complete().Subscribe([&others] { ++others; });
        }
        for (int frame = 1; frame <= 240; ++frame) {
            graphic->Update(1.0f / 60.0f);
            const double played = static_cast<double>(entry->TrackTime());
            const int expected = c.loop ? static_cast<int>(std::floor(played)) : (played >= 1.0 ? 1 : 0);
            ASSERT_EQ(completed, expected) << "frame " << frame << ", loop " << c.loop << ", speed " << c.timeScale;
            if (other) {
                ASSERT_EQ(others, static_cast<int>(std::floor(static_cast<double>(other->TrackTime()))))
                    << "frame " << frame;
            }
        }
        EXPECT_NEAR(entry->TrackTime(), 4.0f * c.timeScale, 1e-3f);
        EXPECT_GE(completed, 1);
    }
}

TEST_F(SkeletonGraphicTest, StepsThatMoveNoTimeTellNothingAndATimeRunOutStaysThere) {
    // Alone on its track (the quiet step) or beside a second one: a step that
    // is not a positive, finite time, or one too small to move the time on,
    // moves nothing, and a play whose time has run out to infinity is told
    // nothing more.
    constexpr float kMax = std::numeric_limits<float>::max();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    for (const bool secondTrack : {false, true}) {
        auto graphic = MakeGraphic();
        auto entry = graphic->animationState()->SetAnimation(0, "Attack", false);
        if (secondTrack) {
            graphic->animationState()->SetAnimation(1, "Attack", true);
        }
        int completed = 0;
        auto seen = entry->Complete().Subscribe([&completed] { ++completed; });
        graphic->Update(0.5f);
        for (const float step :
             {0.0f, -0.0f, -1.0f, 1.0e-10f, std::numeric_limits<float>::quiet_NaN(), kInfinity, -kInfinity}) {
            graphic->Update(step);
            EXPECT_EQ(entry->TrackTime(), 0.5f) << "step " << step << ", second track " << secondTrack;
        }
        EXPECT_EQ(completed, 0);
        graphic->Update(kMax);
        EXPECT_EQ(entry->TrackTime(), kMax);
        EXPECT_EQ(completed, 1);
        graphic->Update(kMax);
        graphic->Update(1.0f);
        EXPECT_EQ(entry->TrackTime(), kInfinity);
        EXPECT_EQ(completed, 1) << "second track " << secondTrack;
    }
}

TEST_F(SkeletonGraphicTest, EveryTrackPlayingMovesOnWhateverTheTracksBecome) {
    // The quiet step of a lone track playing an animation without timelines
    // must give way as soon as a track is added, emptied or given one with
    // timelines: each entry playing moves on by each frame's step, and the
    // others keep the time they had.
    auto graphic = MakeGraphic();
    AnimationState& state = *graphic->animationState();
    struct Playing {
        std::shared_ptr<TrackEntry> entry;
        float expected = 0.0f;
        bool plays = true;
    };
    std::vector<Playing> entries;
    const auto play = [&](int track, const char* name) {
        for (Playing& p : entries) {
            p.plays = p.plays && p.entry->TrackIndex() != track;
        }
        entries.push_back({state.SetAnimation(track, name, true)});
        entries.back().entry->SetTimeScale(1.0f + 0.25f * static_cast<float>(entries.size()));
    };
    const auto leave = [&](int track) {
        for (Playing& p : entries) {
            p.plays = p.plays && p.entry->TrackIndex() != track;
        }
    };
    const auto frames = [&](const char* what) {
        for (int frame = 0; frame < 30; ++frame) {
            graphic->Update(1.0f / 60.0f);
            for (Playing& p : entries) {
                if (p.plays) {
                    p.expected += (1.0f / 60.0f) * p.entry->TimeScale();
                }
            }
        }
        for (const Playing& p : entries) {
            EXPECT_EQ(p.entry->TrackTime(), p.expected)
                << what << ": " << p.entry->Animation().name << " on track " << p.entry->TrackIndex();
        }
    };
    play(0, "Attack");
    frames("alone");
    play(1, "Attack");
    frames("a second track");
    state.ClearTrack(1);
    leave(1);
    frames("the second track emptied");
    state.ClearTracks();
    leave(0);
    play(0, "Attack");
    frames("every track emptied, then one set");
    const float turned = graphic->skeleton()->world()[1].c;
    play(0, "Swing");
    frames("one with timelines");
    EXPECT_NE(graphic->skeleton()->world()[1].c, turned);
    play(0, "Attack");
    state.ClearTrack(0);
    leave(0);
    frames("its track emptied");
}

TEST_F(SkeletonGraphicTest, FollowerMirrorsItsBone) {
    auto graphic = MakeGraphic();
    ASSERT_EQ(graphic->followers().size(), 1u);
    const Handle<Transform> tip = graphic->transform()->Find("Tip");
    ASSERT_TRUE(tip);
    EXPECT_EQ(graphic->followers()[0].second.Get(), tip.Get());
    EXPECT_EQ(tip->localPosition(), (Vector3{20.0f, 0.0f, 0.0f}));

    graphic->animationState()->SetAnimation(0, "Swing", false);
    graphic->Update(0.5f);
    EXPECT_NEAR(tip->localPosition().x, 3.535534f, 2e-3f);
    EXPECT_NEAR(tip->localPosition().y, 17.677670f, 2e-3f);
    EXPECT_NEAR(tip->localEulerAngles().z, 135.0f, 1e-3f);

    // Set again, the data finds its follower instead of making another.
    graphic->SetSkeletonDataAsset(graphic->skeletonDataAsset());
    EXPECT_EQ(graphic->transform()->childCount(), 1u);
    EXPECT_EQ(tip->localPosition(), (Vector3{20.0f, 0.0f, 0.0f}));
}

// A model made where another ended (its skeleton's arrays and its followers
// in the blocks the other let go of) starts as the first one did: set-up
// pose, set-up attachments, one follower at its bone.
TEST_F(SkeletonGraphicTest, AModelMadeWhereAnotherEndedStartsAtItsSetUp) {
    const auto asset = ArmAsset();
    const auto& setup = asset->data()->setupPose();
    for (int round = 0; round < 3; ++round) {
        auto graphic = MakeGraphic(asset);
        Skeleton& skeleton = *graphic->skeleton();
        EXPECT_TRUE(std::equal(setup.begin(), setup.end(), skeleton.bones().begin(), skeleton.bones().end()));
        EXPECT_EQ(skeleton.SlotAttachmentName(1), "hand") << round;
        EXPECT_EQ(skeleton.world()[3].tx, 20.0f) << round;
        ASSERT_EQ(graphic->followers().size(), 1u);
        EXPECT_EQ(graphic->followers()[0].first, 3);
        EXPECT_EQ(graphic->followers()[0].second->localPosition(), (Vector3{20.0f, 0.0f, 0.0f})) << round;

        // Every array written, and the follower moved, before the model ends.
        skeleton.bones()[3].x = 50.0f + static_cast<float>(round);
        skeleton.SetSlotAttachmentName(1, "fist");
        skeleton.UpdateWorldTransform();
        EXPECT_EQ(skeleton.world()[3].tx, 60.0f + static_cast<float>(round));
        graphic->animationState()->SetAnimation(0, "Swing", false);
        graphic->Update(0.5f);
        EXPECT_NE(graphic->followers()[0].second->localPosition(), (Vector3{20.0f, 0.0f, 0.0f}));
        Object::Destroy(graphic->gameObject());
        Frame(1.0 / 60.0);
    }
}

TEST_F(SkeletonGraphicTest, FollowerAndMeshMoveAgainAfterStandingStill) {
    auto graphic = MakeGraphic();
    const auto tip = graphic->followers().at(0).second;
    auto entry = graphic->animationState()->SetAnimation(0, "Swing", false);
    graphic->Update(1.0f);
    const Vector3 still = tip->localPosition();
    EXPECT_NEAR(still.x, -10.0f, 2e-3f);
    const float handX = graphic->GetMesh()[6].position.x;

    // The play has ended: frames pass and nothing is rebuilt.
    for (int i = 0; i < 3; ++i) {
        Frame(0.25);
        EXPECT_FALSE(graphic->verticesDirty());
        EXPECT_EQ(tip->localPosition(), still);
    }
    EXPECT_EQ(entry->TrackTime(), 1.75f);

    // A new play moves the bone again, from its first frame.
    graphic->animationState()->SetAnimation(0, "Swing", false);
    const struct {
        float step;
        float tipX;
    } steps[] = {{0.0f, 20.0f}, {0.5f, 3.535534f}};
    for (const auto& step : steps) {
        graphic->Update(step.step);
        EXPECT_NEAR(tip->localPosition().x, step.tipX, 2e-3f);
        EXPECT_NE(graphic->GetMesh()[6].position.x, handX);
    }
    EXPECT_NEAR(tip->localEulerAngles().z, 135.0f, 1e-3f);
}

TEST_F(SkeletonGraphicTest, ChangesMadeOnTheSkeletonShowAtTheNextUpdate) {
    auto graphic = MakeGraphic();
    graphic->Update(0.1f);
    ASSERT_FLOAT_EQ(graphic->GetMesh()[6].uv0.x, 0.2f); // "hand"
    graphic->skeleton()->SetSlotAttachmentName(1, "fist");
    graphic->Update(0.1f);
    EXPECT_FLOAT_EQ(graphic->GetMesh()[6].uv0.x, 0.8f);
    graphic->skeleton()->SetSlotAttachmentName(1, "hand");
    graphic->skeleton()->SetSkin("normal");
    graphic->Update(0.1f);
    EXPECT_FLOAT_EQ(graphic->GetMesh()[6].uv0.x, 0.4f);

    // A bone moved by hand goes back to the animation's pose at once, though
    // the animation's time stands still.
    const auto tip = graphic->followers().at(0).second;
    graphic->animationState()->SetAnimation(0, "Swing", false);
    graphic->Update(0.5f);
    const Vector3 posed = tip->localPosition();
    graphic->skeleton()->bones()[3].x = 50.0f;
    graphic->Update(0.0f);
    EXPECT_EQ(graphic->skeleton()->bones()[3].x, 10.0f);
    EXPECT_EQ(tip->localPosition(), posed);
}

TEST_F(SkeletonGraphicTest, AQuietPlayShowsWhatChangesOnTheSkeletonOrItsTrack) {
    // A lone track playing an animation without timelines takes the quiet
    // step, and the frames after the first find the pose shown: a change to
    // the skeleton or to the track shows at the next update all the same.
    auto graphic = MakeGraphic();
    const auto tip = graphic->followers().at(0).second;
    graphic->animationState()->SetAnimation(0, "Swing", false);
    graphic->Update(0.5f);
    ASSERT_NEAR(tip->localPosition().x, 3.535534f, 2e-3f);

    graphic->animationState()->SetAnimation(0, "Attack", true);
    graphic->Update(0.1f);
    EXPECT_EQ(tip->localPosition(), (Vector3{20.0f, 0.0f, 0.0f})) << "the bones back to their set-up";
    graphic->Update(0.1f);
    ASSERT_FLOAT_EQ(graphic->GetMesh()[6].uv0.x, 0.2f); // "hand"

    graphic->skeleton()->SetSlotAttachmentName(1, "fist");
    graphic->Update(0.1f);
    EXPECT_FLOAT_EQ(graphic->GetMesh()[6].uv0.x, 0.8f);
    graphic->skeleton()->bones()[3].x = 50.0f;
    graphic->Update(0.1f);
    EXPECT_EQ(graphic->skeleton()->bones()[3].x, 10.0f);
    EXPECT_EQ(tip->localPosition(), (Vector3{20.0f, 0.0f, 0.0f}));
    EXPECT_NEAR(graphic->animationState()->GetCurrent(0)->TrackTime(), 0.4f, 1e-6f);
}

TEST_F(SkeletonGraphicTest, AQuietPlayShowsAnewWhatItsStateOrACompletionHandlerChanged) {
    // The quiet frame, and the step that begins a loop of a quiet play, find
    // the pose shown by the skeleton's revision alone: they pose and draw
    // nothing anew while nothing changed, with a completion heard or not,
    // and show a pose the state gave another skeleton meanwhile, and what a
    // completion handler changes, in that frame.
    auto graphic = MakeGraphic();
    auto other = MakeGraphic();
    AnimationState& state = *graphic->animationState();
    auto entry = state.SetAnimation(0, "Attack", true);
    graphic->Update(0.25f);
    const std::uint64_t posed = graphic->skeleton()->revision();
    graphic->GetMesh();
    for (int frame = 0; frame < 6; ++frame) {
        graphic->Update(0.25f);
    }
    EXPECT_EQ(graphic->skeleton()->revision(), posed) << "a loop begun unheard";
    EXPECT_FALSE(graphic->verticesDirty()) << "a loop begun unheard";
    int heard = 0;
    auto seen = entry->Complete().Subscribe([&heard] { ++heard; });
    graphic->Update(0.25f);
    graphic->Update(0.25f);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(graphic->skeleton()->revision(), posed) << "a loop begun and heard";
    EXPECT_FALSE(graphic->verticesDirty()) << "a loop begun and heard";

    state.Apply(*other->skeleton());
    graphic->Update(0.25f);
    EXPECT_NE(graphic->skeleton()->revision(), posed) << "posed anew after posing another skeleton";
    const std::uint64_t again = graphic->skeleton()->revision();
    graphic->Update(0.25f);
    EXPECT_EQ(graphic->skeleton()->revision(), again);

    ASSERT_FLOAT_EQ(graphic->GetMesh()[6].uv0.x, 0.2f); // "hand"
    auto grab = entry->Complete().Subscribe([&graphic] { graphic->skeleton()->SetSlotAttachmentName(1, "fist"); });
    graphic->Update(0.25f);
    EXPECT_EQ(heard, 2);
    EXPECT_FLOAT_EQ(graphic->GetMesh()[6].uv0.x, 0.8f) << "drawn in the frame the handler changed it";
    grab.Dispose();
    auto swing = entry->Complete().Subscribe([&state] { state.SetAnimation(0, "Swing", false); });
    graphic->Update(0.5f);
    const std::uint64_t beforeSwing = graphic->skeleton()->revision();
    graphic->Update(0.5f);
    EXPECT_EQ(heard, 3);
    EXPECT_NE(graphic->skeleton()->revision(), beforeSwing) << "the swing posed at its start in that frame";
    EXPECT_EQ(state.GetCurrent(0)->TrackTime(), 0.0f);
    graphic->Update(0.5f);
    EXPECT_NEAR(graphic->followers().at(0).second->localPosition().x, 3.535534f, 2e-3f);
}

TEST_F(SkeletonGraphicTest, SkinChangeShowsTheSkinsSprites) {
    auto graphic = MakeGraphic();
    Skeleton& skeleton = *graphic->skeleton();
    EXPECT_EQ(skeleton.SlotAttachment(1)->sprite, "hand"); // "default"
    EXPECT_EQ(graphic->GetMesh()[6].uv0.x, 0.2f);

    ASSERT_TRUE(graphic->SetSkin("reverse"));
    graphic->SetSlotsToSetupPose();
    graphic->Update(0.0f);
    EXPECT_EQ(skeleton.SlotAttachment(1)->sprite, "hand_r");
    EXPECT_EQ(skeleton.SlotAttachment(0)->sprite, "arm"); // from "default"
    EXPECT_FLOAT_EQ(graphic->GetMesh()[6].uv0.x, 0.6f);

    TestSupport::LogCapture log;
    EXPECT_FALSE(graphic->SetSkin("mirror"));
    EXPECT_TRUE(log.Contains(LogType::Error, "no skin \"mirror\""));
    EXPECT_EQ(skeleton.SlotAttachment(1)->sprite, "hand_r");

    // Read when the data is set: the initial skin and starting animation.
    auto second = GameObject::Create("Other")->AddComponent<SkeletonGraphic>();
    second->SetInitialSkinName("normal");
    second->SetStartingAnimation("Swing", true);
    second->SetSkeletonDataAsset(graphic->skeletonDataAsset());
    EXPECT_EQ(second->skeleton()->SlotAttachment(1)->sprite, "hand_n");
    ASSERT_TRUE(second->animationState()->GetCurrent(0));
    EXPECT_TRUE(second->animationState()->GetCurrent(0)->Loop());
}

TEST_F(SkeletonGraphicTest, MissingSpritesAreLeftOutWithOneWarning) {
    std::string error;
    auto data = SkeletonData::Parse(SkeletalTest::kArm, "arm", error);
    auto other = SpritesNamed({"hand"});
    auto sprites = SpritesNamed({"arm"});
    sprites.push_back(other[0]); // another texture
    TestSupport::LogCapture log;
    auto graphic = MakeGraphic(std::make_shared<SkeletonDataAsset>(data, sprites));
    EXPECT_EQ(graphic->GetMesh().size(), 6u);
    graphic->Update(0.1f);
    EXPECT_EQ(graphic->GetMesh().size(), 6u);
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, LogType::Warning);
}

// The two-slot model drawn: a 20 × 20 red body on the root, a blue 8 × 20 arm
// on a bone 5 units right of it, 12 units up the bone, drawn over the body.
// "Raise" turns the arm a quarter (stepped, at 0.5 s) and lifts it 4 units.
constexpr const char* kTwoSlots = R"({
  "format": "quarn-skeleton", "version": 1, "width": 40, "height": 40, "atlas": "atlas",
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 5}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"},
            {"name": "arm", "bone": "arm", "attachment": "arm"}],
  "skins": {"default": {"body": {"body": {"sprite": "red", "width": 20, "height": 20}},
                        "arm": {"arm": {"sprite": "blue", "y": 12, "width": 8, "height": 20}}}},
  "animations": {"Raise": {"duration": 1, "bones": {"arm": {
    "rotate": [{"time": 0, "value": 0, "curve": "stepped"}, {"time": 0.5, "value": 90}],
    "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 4}]}}}}
})";

using Rgba = std::array<int, 4>;

// The atlas: a red picture and a blue one, each inside a gutter of its own
// colour so that filtering at a sprite's edge reads no other colour.
std::vector<std::shared_ptr<Sprite>> TwoSlotSprites() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 22; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool red = x < 22;
            pixels.insert(pixels.end(),
                          {static_cast<std::uint8_t>(red ? 255 : 0), 0, static_cast<std::uint8_t>(red ? 0 : 255), 255});
        }
    }
    auto texture = std::make_shared<Texture2D>("atlas", 32, 22, std::move(pixels));
    return {std::make_shared<Sprite>("red", texture, SpriteRect{1, 1, 20, 20}),
            std::make_shared<Sprite>("blue", texture, SpriteRect{23, 1, 8, 20})};
}

struct Box {
    float xMin, yMin, xMax, yMax;
    Rgba colour;
};

class SkeletonDrawingTest : public SkeletalTest::RuntimeFixture {
protected:
    SkeletonDrawingTest() { Screen::SetResolution(64, 64, false); }

    // The 64 × 64 picture the boxes make (skeleton units, origin at column 32,
    // row 40 from the top), drawn over black in order, tinted.
    static std::vector<Rgba> Reference(const std::vector<Box>& boxes, Color tint) {
        const float alpha = tint.a;
        const std::array<float, 3> multiply{tint.r, tint.g, tint.b};
        std::vector<Rgba> picture;
        for (int row = 0; row < 64; ++row) {
            for (int column = 0; column < 64; ++column) {
                const float x = static_cast<float>(column) + 0.5f - 32.0f;
                const float y = 40.0f - (static_cast<float>(row) + 0.5f);
                std::array<float, 3> rgb{0.0f, 0.0f, 0.0f};
                for (const Box& box : boxes) {
                    if (x > box.xMin && x < box.xMax && y > box.yMin && y < box.yMax) {
                        for (int c = 0; c < 3; ++c) {
                            rgb[c] = static_cast<float>(box.colour[c]) * multiply[c] * alpha + rgb[c] * (1.0f - alpha);
                        }
                    }
                }
                picture.push_back({static_cast<int>(std::lround(rgb[0])), static_cast<int>(std::lround(rgb[1])),
                                   static_cast<int>(std::lround(rgb[2])), 255});
            }
        }
        return picture;
    }

    static int Mismatches(const Framebuffer& frame, const std::vector<Rgba>& reference) {
        int mismatches = 0;
        for (int row = 0; row < 64; ++row) {
            const std::uint8_t* p = frame.Row(row);
            for (int column = 0; column < 64; ++column, p += 4) {
                const Rgba& want = reference[static_cast<std::size_t>(row * 64 + column)];
                for (int c = 0; c < 4; ++c) {
                    if (std::abs(p[c] - want[c]) > 2) {
                        ++mismatches;
                        ADD_FAILURE() << "pixel (" << column << ", " << row << ") channel " << c << ": " << int{p[c]}
                                      << ", expected " << want[c];
                        break;
                    }
                }
            }
        }
        return mismatches;
    }

    static void Save(const Framebuffer& frame, const std::string& name) {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "skeletal-shots";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        EXPECT_TRUE(ScreenCapture::WritePng(frame, (folder / name).string()));
    }
};

TEST_F(SkeletonDrawingTest, PosedTwoSlotSkeletonDrawsAsItsReferenceImage) {
    std::string error;
    auto data = SkeletonData::Parse(kTwoSlots, "two_slots", error);
    ASSERT_TRUE(data) << error;
    auto asset = std::make_shared<SkeletonDataAsset>(data, TwoSlotSprites());

    auto canvas = GameObject::Create<RectTransform>("Canvas")->AddComponent<Canvas>();
    auto object = GameObject::Create<RectTransform>("Model", canvas->transform());
    HandleCast<RectTransform>(object->transform())->SetAnchoredPosition({0.0f, -8.0f});
    auto graphic = object->AddComponent<SkeletonGraphic>();
    graphic->SetSkeletonDataAsset(asset);

    const Box body{-10.0f, -10.0f, 10.0f, 10.0f, {255, 0, 0, 255}};
    struct Case {
        const char* name;
        float time;
        Color tint;
        Box arm;
    };
    const Case cases[] = {
        {"setup", -1.0f, Color::white(), {1.0f, 2.0f, 9.0f, 22.0f, {0, 0, 255, 255}}},
        // Turned a quarter about (5, 4): the arm lies across the body's top.
        {"raised", 1.0f, Color::white(), {-17.0f, 0.0f, 3.0f, 8.0f, {0, 0, 255, 255}}},
        {"raised_half_alpha", 1.0f, {1.0f, 1.0f, 1.0f, 0.5f}, {-17.0f, 0.0f, 3.0f, 8.0f, {0, 0, 255, 255}}},
        {"raised_tinted", 1.0f, {0.5f, 1.0f, 0.25f, 1.0f}, {-17.0f, 0.0f, 3.0f, 8.0f, {0, 0, 255, 255}}},
    };
    for (const Case& c : cases) {
        if (c.time >= 0.0f) {
            graphic->animationState()->SetAnimation(0, "Raise", false);
            graphic->Update(c.time);
        }
        graphic->SetColor(c.tint);
        const Framebuffer& frame = Renderer::RenderFrame();
        Save(frame, std::string("two_slots_") + c.name + ".png");
        EXPECT_EQ(Mismatches(frame, Reference({body, c.arm}, c.tint)), 0) << c.name;
    }
}

} // namespace
