// The unit icon over the frame and star sprites of the built-in atlas and the
// faces of the content server, and the unit's model view over a recording
// model loader: which model is shown when loads end out of order, the rarity
// asked for, the placement and the touch.
#include "tests/src/Data/AssetBundle/BundleFixture.h"

#include "src/Battle/Engine/View/Chara/IMotionChangeable.h"
#include "src/Common/UI/CharaIcon.h"
#include "src/Common/UI/CharaMotionView.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/Unit/UnitDataFactory.h"
#include "src/Data/User/Unit/UnitList.h"
#include "src/Data/ZR/ButtonExtension.h"

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace CharaViewTests {
namespace {

using Common::UI::CharaIcon;
using Common::UI::CharaMotionView;
namespace Master = Quarn::Domain::MasterModel;
namespace User = Quarn::Domain::User;

// Serves both as the name packed into the atlas bundle and, with ".bytes" added, as its path under
// Resources(), so SetUp builds the two from one string and they cannot drift apart.
const std::string kFrameAtlas = "Sprites/01_permanent/chara/chara_icon_parts/chara_icon_parts";
const std::string kFace1001 = "sprites/02_update/chara/chara_icon/chara_icon_1001";
const std::string kFace1002 = "sprites/02_update/chara/chara_icon/chara_icon_1002";
const std::string kFace1003 = "sprites/02_update/chara/chara_icon/chara_icon_1003";

// Base of the icon and model view tests. The master tables and the user's unit list are
// process-wide singletons, so the constructor fills or empties them and the destructor clears them
// again; otherwise one test's rows would reach the next.
class CharaViewTest : public BundleTests::BundleFixture {
protected:
    CharaViewTest() {
        // Units 1 and 2 have faces 1001 and 1002; units 3 and 4 share skeleton 30.
        EXPECT_TRUE(Master::Units::GetInstance().LoadLocalData(
            R"([{"UnitId":1,"ImageName":"1001","SkeletonImageName":"10","IsShow":1},)"
            R"({"UnitId":2,"ImageName":"1002","SkeletonImageName":"20","IsShow":1},)"
            R"({"UnitId":3,"ImageName":"1003","SkeletonImageName":"30","IsShow":1},)"
            R"({"UnitId":4,"ImageName":"1004","SkeletonImageName":"30","IsShow":1}])"));
        // Unit 1's status at each rarity.
        EXPECT_TRUE(Master::UnitRarityStatuses::GetInstance().LoadLocalData(
            R"([{"UnitId":1,"Rarity":1},{"UnitId":1,"Rarity":2},{"UnitId":1,"Rarity":3},)"
            R"({"UnitId":1,"Rarity":4},{"UnitId":1,"Rarity":5}])"));
        // Starts with no owned units, so a test that needs one has to call Own. The rarity test
        // depends on unit 1 not being owned.
        User::UnitList::Instance()->Clear();
    }
    ~CharaViewTest() override {
        User::UnitList::Instance()->Clear();
        Master::UnitRarityStatuses::GetInstance().DeleteData();
        Master::Units::GetInstance().DeleteData();
    }

    // Feeds the list through Update with an API response record, so Own(2, 4) gives the user unit
    // "u2" of master unit 2 at rarity 4. Call it before the SetData that should see the owned
    // rarity.
    static void Own(int unitId, int rarity) {
        Quarn::Api::Response::User::Unit unit;
        unit.Id = "u" + std::to_string(unitId);
        unit.UnitId = unitId;
        unit.Rarity = rarity;
        User::UnitList::Instance()->Update(std::vector<Quarn::Api::Response::User::Unit>{unit});
    }

    static Engine::Handle<Engine::GameObject> Rect(const std::string& name,
                                                   const Engine::Handle<Engine::Transform>& parent = {}) {
        return Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    }
    // An image without a sprite gives "(none)", so a failed comparison prints a readable name
    // instead of dereferencing null.
    static std::string SpriteName(const Engine::Handle<Engine::Image>& image) {
        return image->sprite() ? image->sprite()->name() : "(none)";
    }
};

// ---- the unit icon ----------------------------------------------------------

class CharaIconTest : public CharaViewTest {
protected:
    // Puts the assets in two places. The frame and star atlas is written under Resources(), while
    // the faces are only published by the content server and reach the device when a test stores
    // or downloads them. Bundles must be added before Publish. The icon's fields are then wired by
    // hand, in place of a prefab.
    void SetUp() override {
        Engine::Templates::Register("Templates/Common/LoadingUI", [](const Engine::Handle<Engine::GameObject>&) {});
        const std::vector<std::string> parts{"rank_frame_00", "rank_frame_01", "rank_frame_02", "rarity_icon_01",
                                             "rarity_icon_02"};
        const auto file = Resources() / (kFrameAtlas + ".bytes");
        std::filesystem::create_directories(file.parent_path());
        Engine::Files::WriteAllBytes(
            file.string(), BundleTests::PackBundle(kFrameAtlas, BundleTests::SpriteSheet("chara_icon_parts", parts)));
        content.AddBundle(kFace1001, BundleTests::SpriteSheet("chara_icon_1001", {"chara_icon_1001"}));
        content.AddBundle(kFace1002, BundleTests::SpriteSheet("chara_icon_1002", {"chara_icon_1002"}));
        content.AddBundle(kFace1003, BundleTests::SpriteSheet("chara_icon_1003", {"chara_icon_1003"}));
        content.Publish();

        const auto root = Rect("CharaIcon");
        icon = root->AddComponent<CharaIcon>();
        icon->_frameImage = Rect("Frame", root->transform())->AddComponent<Engine::Image>();
        // A plain button stands on the frame from the start, so the long-press test can check that
        // it is replaced and not joined by a second one.
        icon->_frameImage->gameObject()->AddComponent<Engine::Button>();
        icon->_charaImage = Rect("Face", root->transform())->AddComponent<Engine::Image>();
        icon->_rareImageParent = Rect("Stars", root->transform());
        // Five stars match the highest rarity used here, so rarity 5 leaves none unlit and rarity
        // 0 leaves five.
        for (int i = 0; i < 5; ++i) {
            icon->_rareImages.push_back(
                Rect("Star", icon->_rareImageParent->transform())->AddComponent<Engine::Image>());
        }
        Frame();
    }

    static std::shared_ptr<const Quarn::Domain::Chara::IUnitData> Unit(int unitId, int rarity, int rank = 1) {
        return Quarn::Domain::Chara::UnitDataFactory::GetUnit(unitId, 1, rarity, rank, false);
    }
    // The bundles the device's list names, as an earlier run left it.
    void ListLocally(const std::vector<std::string>& names) {
        // Takes the checksums from the content itself, so the device's list agrees with what the
        // server publishes for the same names.
        BundleCrcMap pairs;
        for (const auto& name : names) pairs.Set(name, content.Crc(name));
        // ASSERT_TRUE returns from the function it stands in, which is why this helper has to
        // return void.
        ASSERT_TRUE(AssetManager::CreateCRCList(pairs, false));
    }
    // Counts by sprite name and not by active state: a star above the rarity still carries a
    // sprite, "rarity_icon_02".
    int LitStars() const {
        int lit = 0;
        for (const auto& star : icon->_rareImages) lit += SpriteName(star) == "rarity_icon_01" ? 1 : 0;
        return lit;
    }

    Engine::Handle<CharaIcon> icon;
};

// Shows a real unit first, so the null call has to take a face and stars away and cannot pass
// merely because the icon was blank. The face is stored beforehand, which lets the first SetData
// set its sprite without a frame in between.
TEST_F(CharaIconTest, ANullUnitShowsOnlyTheEmptyFrame) {
    StoreLocally(kFace1001);
    icon->SetData(Unit(1, 3), false);
    ASSERT_EQ(SpriteName(icon->_charaImage), "chara_icon_1001");

    // Passes true for the detail flag on purpose: with false, the last check could not tell
    // whether the argument had been dropped.
    icon->SetData(nullptr, true);
    EXPECT_EQ(SpriteName(icon->_frameImage), "rank_frame_00");
    EXPECT_EQ(icon->_charaImage->sprite(), nullptr);
    EXPECT_FALSE(icon->_charaImage->gameObject()->ActiveSelf());
    EXPECT_FALSE(icon->_rareImageParent->ActiveSelf());
    EXPECT_FALSE(icon->_showDetail) << "a null unit keeps nothing of the call";
}

TEST_F(CharaIconTest, TheStarsLightUpToTheRarityAndTheFrameFollowsTheRank) {
    StoreLocally(kFace1001);
    // The rarities go up and down on one icon, so stars must be switched off as well as on. Going
    // from 5 to 0, for example, has to turn five lit stars back to "rarity_icon_02".
    for (const auto& [rarity, lit] : std::vector<std::pair<int, int>>{{3, 3}, {5, 5}, {0, 0}, {1, 1}}) {
        icon->SetData(Unit(1, rarity, 2), false);
        EXPECT_EQ(LitStars(), lit) << "rarity " << rarity;
        // Begins at the first star past the rarity: for rarity 3 it looks at indexes 3 and 4, and
        // for rarity 5 the loop does not run.
        for (std::size_t i = static_cast<std::size_t>(lit); i < icon->_rareImages.size(); ++i) {
            EXPECT_EQ(SpriteName(icon->_rareImages[i]), "rarity_icon_02") << "rarity " << rarity << " star " << i;
        }
    }
    EXPECT_EQ(SpriteName(icon->_frameImage), "rank_frame_02");
    EXPECT_TRUE(icon->_charaImage->gameObject()->ActiveSelf());
    EXPECT_TRUE(icon->_rareImageParent->ActiveSelf());
}

TEST_F(CharaIconTest, AFaceThatArrivesAfterANewerCallLeavesWhatThatCallShows) {
    // A recycled icon: a face is downloaded while unit 2 (stored, shown at
    // once) or nothing takes its place.
    ListLocally({kFace1001, kFace1002, kFace1003});
    (void)ReadyAssetManager();
    // Only unit 2's face is put on the device. The other two are listed but have to be downloaded,
    // which leaves time for a newer call to overtake them.
    StoreLocally(kFace1002);
    struct Case {
        int downloaded;
        // A reference to one of the file's constants, which outlive the cases.
        const std::string& bundle;
        bool emptied;
    };
    // The second pass uses unit 3 because face 1001 has already been downloaded by then and would
    // no longer arrive late.
    for (const Case& c : {Case{1, kFace1001, false}, Case{3, kFace1003, true}}) {
        icon->SetData(Unit(c.downloaded, 3), false);
        icon->SetData(c.emptied ? nullptr : Unit(2, 3), false);
        // Waits until the overtaken face is really loaded. Without this the checks below could
        // pass simply because the late face had not come yet.
        PumpUntil([&] {
            const auto loaded = AssetManager::GetLoadedAssetBundleNameList();
            return std::find(loaded.begin(), loaded.end(), c.bundle) != loaded.end();
        });
        // Gives the callback of the finished load a few frames to run after the bundle appears in
        // the loaded list.
        for (int i = 0; i < 3; ++i) Frame();
        if (c.emptied) {
            EXPECT_EQ(icon->_charaImage->sprite(), nullptr);
        } else {
            EXPECT_EQ(SpriteName(icon->_charaImage), "chara_icon_1002");
            EXPECT_TRUE(icon->_charaImage->enabled());
        }
    }
}

TEST_F(CharaIconTest, TheLongPressIsWiredOnceOnTheFrameAFrameLaterAndTheButtonActionReplaces) {
    StoreLocally(kFace1001);
    // Two calls before the first frame: the wiring is put off by a frame, so both are pending
    // together and must still end in one extension with one listener.
    icon->SetData(Unit(1, 3), true);
    icon->SetData(Unit(1, 4), true);
    Frame();
    Frame();
    const auto frameObject = icon->_frameImage->gameObject();
    const auto presses = frameObject->GetComponents<ZR::ButtonExtension>();
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(frameObject->GetComponents<Engine::Button>().size(), 1u) << "the plain button has made way";
    EXPECT_EQ(presses[0]->onLongPress.GetListenerCount(), 1u);
    presses[0]->onLongPress.Invoke(); // the empty hook

    int first = 0;
    int second = 0;
    icon->SetButtonAction([&] { ++first; });
    icon->SetButtonAction([&] { ++second; });
    // Turned off so that the next SetButtonAction has to turn it on again; that call also sets the
    // action Press runs below.
    presses[0]->SetInteractable(false);
    icon->SetButtonAction([&] { ++second; });
    EXPECT_TRUE(presses[0]->interactable());
    presses[0]->Press();
    EXPECT_EQ(first, 0);
    // Two of the three actions raise `second`, so a count of 1 together with `first` at 0 shows
    // that setting replaces. Chained actions would give 2 and 1.
    EXPECT_EQ(second, 1);
}

// ---- the unit's model view ----------------------------------------------------

class RecordingMotion final : public Quarn::View::Chara::IMotionChangeable {
public:
    // The two streams exist to satisfy the interface. No test here sends a value through them; the
    // motions recorded by ChangeMotion are what the tests read.
    Rx::Observable<Engine::Vector2> OnInitializedSize() const override { return size.AsObservable(); }
    Rx::Observable<Engine::Handle<Engine::Transform>> OnShot() const override { return shot.AsObservable(); }
    void SetFireTransform() override {}
    void SetAttackCoolTime(float) override {}
    void ChangeMotion(UnitState state) override { states.push_back(state); }
    void ChangeTimeScale(float) override {}

    std::vector<UnitState> states;
    Rx::Subject<Engine::Vector2> size;
    Rx::Subject<Engine::Handle<Engine::Transform>> shot;
};

// One call to the view's loader, kept with its callback, so a test decides when each load ends and
// in which order.
struct LoadRequest {
    int imageId = 0;
    int rarity = 0;
    bool isEnemy = true;
    CharaMotionView::OnModelLoaded onLoaded;
};

// Swaps the view's loader for one that only records. SetData therefore adds a request and nothing
// is shown until Finish runs its callback, with no bundles or waiting involved.
class CharaMotionViewTest : public CharaViewTest {
protected:
    CharaMotionViewTest() {
        view = Rect("MotionView")->AddComponent<CharaMotionView>();
        Engine::HandleCast<Engine::RectTransform>(view->transform())->SetSizeDelta({400.0f, 300.0f});
        view->modelLoader = [this](int imageId, int rarity, bool isEnemy, CharaMotionView::OnModelLoaded done) {
            requests.push_back({imageId, rarity, isEnemy, std::move(done)});
        };
    }

    // A model whose root bone sits `rootX` to the right of its own origin.
    struct Model {
        Engine::Handle<Engine::GameObject> object;
        std::shared_ptr<RecordingMotion> motion;
    };
    // The bone named "root" sits two levels down, under "Bones", so the view has to search below
    // the direct children. Its height of 40 makes a wrong vertical shift visible, since only x
    // should be centred.
    static Model MakeModel(const std::string& name, float rootX = 0.0f) {
        Model model{Rect(name), std::make_shared<RecordingMotion>()};
        const auto bones = Engine::GameObject::Create("Bones", model.object->transform());
        Engine::GameObject::Create("root", bones->transform())->transform()->SetLocalPosition({rootX, 40.0f, 0.0f});
        return model;
    }
    // Ends request `index` with the model (its own image id).
    void Finish(std::size_t index, const Model& model) {
        // Passing back the request's own image id is what lets the view match the load to its
        // latest request. at() throws on a bad index instead of reading past the end.
        requests.at(index).onLoaded(model.object, model.motion, requests.at(index).imageId);
    }

    Engine::Handle<CharaMotionView> view;
    std::vector<LoadRequest> requests;
};

TEST_F(CharaMotionViewTest, OnlyTheLastRequestIsShownWhicheverLoadEndsFirst) {
    for (const bool secondFirst : {true, false}) {
        view->SetData(1, 3);
        view->SetData(2, 3);
        ASSERT_EQ(requests.size(), 2u);
        const auto first = MakeModel("First");
        const auto second = MakeModel("Second");
        if (secondFirst) {
            Finish(1, second);
            Finish(0, first);
        } else {
            Finish(0, first);
            Finish(1, second);
        }
        // Destruction shows in the handles only after a frame has run, so the check on the older
        // model has to come after this.
        Frame();
        EXPECT_FALSE(first.object) << "the older model is destroyed unseen";
        ASSERT_TRUE(second.object);
        EXPECT_EQ(view->unitObj, second.object);
        EXPECT_EQ(second.object->transform()->parent(), view->transform());
        EXPECT_TRUE(first.motion->states.empty());
        EXPECT_EQ(view->imageId, 20);
        // Makes indexes 0 and 1 mean this pass's requests again. The next pass also starts with a
        // model on show, which its first SetData has to take away.
        requests.clear();
    }
}

TEST_F(CharaMotionViewTest, UnitsSharingASkeletonAreToldApartByImageIdOnly) {
    // Kept as the loader reports it: a load is matched by its image id alone,
    // so the earlier request of two on one skeleton can be the one shown.
    view->SetData(3, 5);
    view->SetData(4, 1);
    const auto later = MakeModel("Later");
    const auto earlier = MakeModel("Earlier");
    // Both requests carry image id 30, so both loads match. Unit 4's model is shown first, then
    // unit 3's, asked for at rarity 5, takes its place because it ends last.
    Finish(1, later);
    Finish(0, earlier);
    Frame();
    EXPECT_FALSE(later.object);
    EXPECT_EQ(view->unitObj, earlier.object);
    EXPECT_EQ(requests.at(0).rarity, 5);
}

TEST_F(CharaMotionViewTest, TheRarityAskedForComesFromTheCallTheOwnedUnitOrOne) {
    Own(2, 4);
    struct Case {
        int unitId;
        int rarity;
        int asked;
    };
    // Rarity 0 means none was given. Unit 1 is not owned and falls back to 1, unit 2 takes its
    // owned 4, and an explicit rarity wins over both, as in {2, 2, 2}.
    for (const Case& c : std::vector<Case>{{1, 0, 1}, {2, 0, 4}, {2, 2, 2}, {1, 5, 5}}) {
        view->SetData(c.unitId, c.rarity);
        EXPECT_EQ(requests.back().rarity, c.asked) << "unit " << c.unitId << " rarity " << c.rarity;
        EXPECT_FALSE(requests.back().isEnemy);
    }
}

TEST_F(CharaMotionViewTest, AShownModelWalksStandsOnTheBottomCentreWithItsRootOnTheCentreLine) {
    view->SetData(1, 0);
    const auto model = MakeModel("Model", 30.0f);
    const auto rect = Engine::HandleCast<Engine::RectTransform>(model.object->transform());
    // Pivot, scale and rotation start away from the values the view sets, so the checks prove that
    // it resets them. Of the pivot only y changes, from 0.5 to 0; x stays 0.25.
    rect->SetPivot({0.25f, 0.5f});
    rect->SetLocalScale({2.0f, 2.0f, 1.0f});
    rect->SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    Finish(0, model);
    EXPECT_EQ(model.motion->states, std::vector<UnitState>{UnitState::STATE_WALK});
    EXPECT_EQ(rect->anchorMin(), (Engine::Vector2{0.5f, 0.0f}));
    EXPECT_EQ(rect->anchorMax(), (Engine::Vector2{0.5f, 0.0f}));
    EXPECT_EQ(rect->pivot(), (Engine::Vector2{0.25f, 0.0f}));
    EXPECT_EQ(rect->localScale(), Engine::Vector3::One());
    EXPECT_EQ(rect->localEulerAngles(), Engine::Vector3{});
    const float bottomY = rect->localPosition().y;
    EXPECT_FLOAT_EQ(rect->localPosition().x, 0.0f);

    // Centring on the root bone happens a frame after the model is placed, so x is 0 before this
    // and -30 after: the bone is 30 to the right and the scale is back to 1.
    Frame();
    EXPECT_FLOAT_EQ(rect->localPosition().x, -30.0f) << "the root bone comes to the centre line";
    EXPECT_FLOAT_EQ(rect->localPosition().y, bottomY);

    view->ChangeMotion(UnitState::STATE_ATTACK);
    EXPECT_EQ(model.motion->states.back(), UnitState::STATE_ATTACK);
}

TEST_F(CharaMotionViewTest, AMissingModelOrRootLeavesTheViewAsItIs) {
    view->SetData(99, 0); // no master row
    EXPECT_EQ(requests.back().imageId, 0);
    // Reports a failed load with the id that was asked for, 0, so it is the empty model that stops
    // the view and not a mismatch of ids.
    requests.back().onLoaded({}, nullptr, 0);
    EXPECT_FALSE(view->unitObj);
    view->ChangeMotion(UnitState::STATE_WAIT); // no driver: nothing

    view->SetData(1, 0);
    // Has no child named "root", so there is nothing to centre on and the model must keep the x it
    // was placed at.
    const Model bare{Rect("Bare"), std::make_shared<RecordingMotion>()};
    // Request 0 belongs to unit 99, so unit 1's is the last one.
    Finish(requests.size() - 1, bare);
    const float x = bare.object->transform()->localPosition().x;
    Frame();
    EXPECT_FLOAT_EQ(bare.object->transform()->localPosition().x, x);

    // A new request takes the shown model away at once.
    view->SetData(2, 0);
    Frame();
    EXPECT_FALSE(bare.object);
    EXPECT_FALSE(view->unitObj);
}

TEST_F(CharaMotionViewTest, TheWholeModelIsTheTouchAreaOfTheChainedCallbacks) {
    std::vector<std::string> heard;
    // The actions are given before there is a model, so the view has to keep them and attach them
    // when one arrives. Adding to an empty action does nothing, which is why "added to none" is
    // not heard.
    view->AddTouchAction([&] { heard.push_back("added to none"); });
    view->SetTouchAction([&] { heard.push_back("set"); });
    view->AddTouchAction([&] { heard.push_back("chained"); });
    view->SetData(1, 0);
    const auto model = MakeModel("Model");
    Finish(0, model);
    // MakeModel adds no button, so this one was put on the model by the view.
    const auto button = model.object->GetComponent<Engine::Button>();
    ASSERT_TRUE(button);
    button->Press();
    EXPECT_EQ(heard, (std::vector<std::string>{"set", "chained"}));
}

TEST_F(CharaMotionViewTest, AModelArrivingAfterItsViewHasGoneIsDestroyed) {
    view->SetData(1, 0);
    Engine::Object::Destroy(view->gameObject());
    Frame();
    const auto model = MakeModel("Model");
    // The callback is held by the fixture and outlives the view. It has to notice that the view is
    // gone and destroy the model itself, as no view is left to own it.
    Finish(0, model);
    Frame();
    EXPECT_FALSE(model.object);
}

TEST_F(CharaMotionViewTest, WithoutALoaderOfItsOwnTheViewTakesTheBattlesModelLoader) {
    // Unit 1's model (skeleton 10), stored on the device as an earlier run left it.
    const std::string bundle = "templates/charamotion/chara_10";
    content.AddBundle(bundle, {BundleTests::TemplateEntry("chara_10", "Test/CharaMotion10")});
    content.Publish();
    // Builds what the bundle's entry "chara_10" points to by template name. Its root bone is 25 to
    // the right, so the centred model ends at x -25.
    Engine::Templates::Register("Test/CharaMotion10", [](const Engine::Handle<Engine::GameObject>& root) {
        root->AddComponent<Engine::RectTransform>();
        Engine::GameObject::Create("root", root->transform())->transform()->SetLocalPosition({25.0f, 0.0f, 0.0f});
    });
    StoreLocally(bundle);
    // Clears the recording loader, so SetData has to fall back to the default one.
    view->modelLoader = nullptr;

    view->SetData(1, 0);
    PumpUntil([&] { return static_cast<bool>(view->unitObj); }, "the model");
    EXPECT_EQ(view->unitObj->transform()->parent(), view->transform());
    EXPECT_TRUE(view->motionChangeable);
    // The pump may stop as soon as the model is set, and centring needs one more frame.
    Frame();
    EXPECT_FLOAT_EQ(view->unitObj->transform()->localPosition().x, -25.0f);
}

} // namespace
} // namespace CharaViewTests
