/*
 * Runs a PlayableDirector over small timelines, frame by frame, and checks what it does to
 * objects, to audio and to its own state. The fixture holds the director and one shared clip; each
 * test builds a TimelineAsset, hands it to the director, calls Play and advances frames. Four
 * frames move the time by 0.25 s, so a frame is 1/16 s, which binary floating point holds exactly.
 * That is why times and positions are compared without a tolerance; a clip time that is no
 * multiple of 1/16 s would need one.
 */
#include "AnimFixture.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace AnimTest {
namespace {

using Engine::AnimatedProperty;
using Engine::AnimationClip;
using Engine::DirectorWrapMode;
using Engine::Handle;
using Engine::PlayableDirector;
using Engine::PlayState;
using Engine::TimelineAsset;

// Keeps each call as one string in order of arrival, so a test can compare the whole history,
// offset and volume included. std::to_string prints six decimals, hence "0.500000" in the expected
// text.
class RecordingAudio final : public Engine::ITimelineAudio {
public:
    void PlayClip(const std::string& clipName, double offset, float volume) override {
        calls.push_back("play " + clipName + " at " + std::to_string(offset) + " volume " + std::to_string(volume));
    }
    void StopClip(const std::string& clipName) override { calls.push_back("stop " + clipName); }
    std::vector<std::string> calls;
};

class PlayableDirectorTest : public AnimFixture {
protected:
    PlayableDirectorTest() {
        owner = Engine::GameObject::Create("Opening");
        director = owner->AddComponent<PlayableDirector>();
        rise = std::make_shared<AnimationClip>("Rise", 0.5f, false);
        // Climbs 20 units a second: 0.125 s into the clip y is 2.5, at 0.25 s it is 5, at the end
        // 10.
        rise->AddCurve("", AnimatedProperty::LocalPositionY, {{0.0f, 0.0f}, {0.5f, 10.0f}});
    }

    Handle<Engine::GameObject> owner;
    Handle<PlayableDirector> director;
    std::shared_ptr<AnimationClip> rise;
};

TEST_F(PlayableDirectorTest, StoppedIsToldOnceAtTheEndAndOnceOnStop) {
    auto logo = Engine::GameObject::Create("Logo");
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->AddAnimationTrack(logo).AddClip(0.0, 0.5, rise);
    director->SetPlayableAsset(timeline);
    int stops = 0;
    auto subscription = director->stopped().Subscribe([&](const Handle<PlayableDirector>& who) {
        EXPECT_EQ(who, director);
        ++stops;
    });
    EXPECT_EQ(director->duration(), 0.5);

    director->Play();
    EXPECT_EQ(director->state(), PlayState::Playing);
    Frames(4);
    EXPECT_EQ(director->time(), 0.25);
    EXPECT_EQ(logo->transform()->localPosition().y, 5.0f);
    // Seven frames in, at 0.4375 s, the end is still one frame away and nothing may have been
    // reported.
    Frames(3);
    EXPECT_EQ(stops, 0);
    Frame(); // the end
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(director->state(), PlayState::Stopped);
    // The time returns to 0 while the object keeps the clip's last pose, so the end has to be
    // applied to the object without a rewound pose following it.
    EXPECT_EQ(director->time(), 0.0);
    EXPECT_EQ(logo->transform()->localPosition().y, 10.0f);
    Frames(4);
    director->Stop(); // already stopped
    EXPECT_EQ(stops, 1);

    director->Play();
    Frames(2);
    director->Pause();
    Frames(2);
    EXPECT_EQ(director->time(), 0.125);
    EXPECT_EQ(director->state(), PlayState::Paused);
    // Stopping from Paused raises the event like stopping from Playing; the second call finds the
    // director stopped and must not raise it again.
    director->Stop();
    director->Stop();
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(director->time(), 0.0);
}

TEST_F(PlayableDirectorTest, HoldStaysAtTheEndAndLoopStartsAgain) {
    auto logo = Engine::GameObject::Create("Logo");
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->AddAnimationTrack(logo).AddClip(0.25, 0.5, rise);
    int stops = 0;
    auto subscription = director->stopped().Subscribe([&](const Handle<PlayableDirector>&) { ++stops; });
    director->SetPlayableAsset(timeline);

    director->SetExtrapolationMode(DirectorWrapMode::Hold);
    director->Play();
    // The timeline lasts 0.25 + 0.5 = 0.75 s, which is 12 frames. The 8 frames beyond it show that
    // Hold keeps the time at the end and the state at Playing.
    Frames(20);
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_EQ(director->time(), 0.75);
    EXPECT_EQ(logo->transform()->localPosition().y, 10.0f);
    director->Stop();
    EXPECT_EQ(stops, 1);

    director->SetExtrapolationMode(DirectorWrapMode::Loop);
    director->Play();
    Frames(14); // 0.875 s: 0.125 into the second round, before the clip
    EXPECT_EQ(director->time(), 0.125);
    EXPECT_EQ(director->state(), PlayState::Playing);
    Frames(4); // 0.125 into the clip
    EXPECT_EQ(logo->transform()->localPosition().y, 2.5f);
    // Wrapping round is not a stop: the one counted here came from the Stop call above.
    EXPECT_EQ(stops, 1);
}

TEST_F(PlayableDirectorTest, AMutedTrackChangesNothing) {
    auto shown = Engine::GameObject::Create("Shown");
    auto quiet = Engine::GameObject::Create("Quiet");
    auto button = Engine::GameObject::Create("SkipButton");
    auto hidden = Engine::GameObject::Create("Hidden");
    auto music = std::make_shared<RecordingAudio>();
    auto muted = std::make_shared<RecordingAudio>();
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->AddAnimationTrack(shown).AddClip(0.0, 0.5, rise);
    timeline->AddAnimationTrack(quiet).AddClip(0.0, 0.5, rise).SetMuted(true);
    timeline->AddActivationTrack(button).AddActiveClip(0.25, 0.25);
    timeline->AddActivationTrack(hidden).AddActiveClip(0.25, 0.25).SetMuted(true);
    timeline->AddAudioTrack(music).AddAudioClip(0.125, 0.25, "BGM_Title", 0.5f);
    timeline->AddAudioTrack(muted).AddAudioClip(0.0, 0.5, "Voice").SetMuted(true);
    director->SetPlayableAsset(timeline);

    director->Play();
    EXPECT_FALSE(button->ActiveSelf()); // before its clip
    Frames(4);
    EXPECT_TRUE(button->ActiveSelf());
    // The clip starts at 0.125 s, exactly on the second frame, so it is played from offset 0.
    EXPECT_EQ(music->calls, (std::vector<std::string>{"play BGM_Title at 0.000000 volume 0.500000"}));
    Frames(4);
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_EQ(shown->transform()->localPosition().y, 10.0f);
    // The sound ends at 0.125 + 0.25 = 0.375 s, on the sixth frame. A size of 2 proves one play
    // and one stop, with no repeats in the frames between.
    EXPECT_EQ(music->calls.size(), 2u);
    EXPECT_EQ(music->calls.back(), "stop BGM_Title");

    EXPECT_EQ(quiet->transform()->localPosition().y, 0.0f);
    // A track that is not muted would have switched the object off outside its clip, as happened
    // to the button; a muted one leaves it as it was.
    EXPECT_TRUE(hidden->ActiveSelf());
    EXPECT_TRUE(muted->calls.empty());
}

} // namespace
} // namespace AnimTest
