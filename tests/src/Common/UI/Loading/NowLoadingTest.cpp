/*
 * Checks when the loading screen and its unit introduction panel are visible, and that the loading
 * indicator is attached only once. The base fixture runs the engine on a hand-driven clock,
 * creates the screen from its registered template and reaches it through Instance(). The derived
 * fixture adds the stage, unit and introduction rows the panel needs. Those tables are singletons,
 * so the base destructor empties them after each test.
 */
#include "src/Common/UI/Loading/NowLoading.h"

#include "src/App/SceneManager/SceneTransition.h"

#include "src/Common/UI/LoadingIconCreator.h"
#include "src/Data/MasterModel/Stage/StoryStageTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Quarn::Common::UI::Loading::NowLoading;

class NowLoadingTest : public ::testing::Test {
protected:
    // The runtime exists before anything is created in it, and the template must be registered
    // before Find can return it. The closing frame lets the new screen start up before a test uses
    // it.
    NowLoadingTest() : m_runtime(m_clock) {
        NowLoading::RegisterTemplate();
        Engine::Instantiate(Engine::Templates::Find(NowLoading::TemplatePath));
        m_loading = NowLoading::Instance();
        Frame();
    }
    ~NowLoadingTest() override {
        Quarn::Domain::MasterModel::UnitIntroductions::GetInstance().DeleteData();
        Quarn::Domain::MasterModel::Units::GetInstance().DeleteData();
        Quarn::Domain::MasterModel::Stages::GetInstance().DeleteData();
    }
    // The clock moves first, so the tick sees a sixtieth of a second gone by.
    void Frame() {
        m_clock.Advance(1.0 / 60.0);
        m_runtime.Tick();
    }

    // Declared before the runtime, which is constructed with it; members are built in this order
    // and destroyed in reverse.
    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
    Engine::Handle<NowLoading> m_loading;
};

// Each flag is on or off and not a count: the second Hide must not use up the flag set by
// SecondShow. The screen goes away only when both are clear.
TEST_F(NowLoadingTest, TheTwoFlagsShowItIndependently) {
    ASSERT_TRUE(m_loading);
    EXPECT_FALSE(m_loading->IsShowing());
    m_loading->Show(false);
    m_loading->SecondShow(false);
    m_loading->Hide();
    EXPECT_TRUE(m_loading->IsShowing());
    m_loading->Hide(); // already clear: only looks again
    EXPECT_TRUE(m_loading->IsShowing());
    m_loading->SecondHide();
    EXPECT_FALSE(m_loading->IsShowing());
}

// Without master data the panel hides itself as soon as it comes on; the rule
// of the flags is seen through a panel that has what it needs, so these cases
// give it a unit to introduce.
class NowLoadingIntroductionTest : public NowLoadingTest {
protected:
    // Runs after the base constructor, so the screen already exists when the rows arrive; they are
    // looked up when it is shown and not when it is created.
    NowLoadingIntroductionTest() {
        auto stage = std::make_shared<Quarn::Domain::MasterModel::StagesData>();
        stage->ChapterId = 1;
        stage->StageId = 1;
        stage->StageMode = 1;
        Quarn::Domain::MasterModel::Stages::GetInstance().Import({stage});
        auto unit = std::make_shared<Quarn::Domain::MasterModel::UnitsData>();
        unit->Id = 101;
        unit->UnitId = 101;
        unit->Name = "ユニット";
        Quarn::Domain::MasterModel::Units::GetInstance().Import({unit});
        auto row = std::make_shared<Quarn::Domain::MasterModel::UnitIntroductionsData>();
        row->UnitId = 101;
        row->CountryImage = "1";
        row->Text = "紹介文";
        Quarn::Domain::MasterModel::UnitIntroductions::GetInstance().Import({row});
    }
};

TEST_F(NowLoadingTest, WithoutMasterDataTheIntroductionHidesAndTheScreenStillShows) {
    m_loading->Show(true);
    EXPECT_TRUE(m_loading->IsShowing());
    EXPECT_FALSE(m_loading->IsIntroductionShowing());
}

TEST_F(NowLoadingTest, AttachingTheIndicatorTwiceGivesOneTaggedChild) {
    auto image = Engine::GameObject::Create<Engine::RectTransform>("Icon")->AddComponent<Engine::Image>();
    const Engine::Handle<Engine::Component> component(image);
    const auto first = Quarn::Common::UI::LoadingIconCreator::AttachLoadingUI(component);
    // The second call has to find the child made by the first and return it, leaving the image
    // with a single child.
    const auto second = Quarn::Common::UI::LoadingIconCreator::AttachLoadingUI(component);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first->CompareTag(Quarn::Common::UI::LoadingIconCreator::AssetLoadingUITag));
    EXPECT_EQ(image->transform()->childCount(), 1);
}

TEST_F(NowLoadingIntroductionTest, TheIntroductionStaysThroughLaterShowsUntilTheScreenIsHidden) {
    m_loading->Show(true);
    ASSERT_TRUE(m_loading->IsIntroductionShowing());
    const auto name = Engine::GameObject::Find("UnitName")->GetComponent<Engine::Text>();
    EXPECT_EQ(name->text(), "ユニット");
    // The cut-in's bundle is kept through the next scene change.
    EXPECT_EQ(SceneTransition::Instance()->ExceptPathList(),
              (std::vector<std::string>{"sprites/02_update/chara/chara_cutin/chara_cutin_101_positive"}));
    // Show(false) asks for no introduction but does not remove one already up. Hide does, so the
    // Show(false) after it brings back the screen alone.
    m_loading->Show(false);
    EXPECT_TRUE(m_loading->IsIntroductionShowing());
    m_loading->Hide();
    m_loading->Show(false);
    EXPECT_TRUE(m_loading->IsShowing());
    EXPECT_FALSE(m_loading->IsIntroductionShowing());
}

TEST_F(NowLoadingIntroductionTest, ARowWhoseUnitIsUnknownHidesThePanel) {
    // The introduction row exists but names unit 999, which has no unit row, so the lookup fails
    // later than with empty tables. SecondShow takes the same path through the other flag.
    auto row = std::make_shared<Quarn::Domain::MasterModel::UnitIntroductionsData>();
    row->UnitId = 999;
    Quarn::Domain::MasterModel::UnitIntroductions::GetInstance().Import({row});
    m_loading->SecondShow(true);
    EXPECT_TRUE(m_loading->IsShowing());
    EXPECT_FALSE(m_loading->IsIntroductionShowing());
}

} // namespace
