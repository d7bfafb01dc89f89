/*
 * Runs the scrolling message bar and the count badge on a clock stepped at 60 frames a second. The
 * fixture loads a scene, registers the bar's template and instantiates it, after which the
 * instance is reached through its singleton accessor. Tests hand it data, open it and then watch
 * the window, the text's position and the moving flag. The order matters: the data must be set
 * before OpenTelop, which decides from the message and the current scene whether to show the
 * window.
 */
#include "src/Common/TelopManager.h"
#include "src/Common/View/BadgeView.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Quarn::ApiBase::Response::JsonResponseBaseTelopData;
using Quarn::ApiBase::Response::JsonResponseBaseTelopMaintenanceData;
using Quarn::Common::TelopManager;

class TelopManagerTest : public ::testing::Test {
protected:
    TelopManagerTest() : m_runtime(m_clock) {
        for (const char* scene : {"Home", "Battle"}) {
            // The scenes are empty; the tests need their names alone, because opening depends on
            // which scene is current.
            Engine::SceneManager::RegisterScene(scene, [](Engine::Scene) {});
        }
        Engine::SceneManager::LoadScene("Home");
        // The load is completed by a frame, so "Home" is current before the bar is instantiated.
        Frame();
        TelopManager::RegisterTemplate();
        Engine::Instantiate(Engine::Templates::Find(TelopManager::TemplatePath));
        m_telop = TelopManager::Instance();
    }

    void Frame() {
        m_clock.Advance(1.0 / 60.0);
        m_runtime.Tick();
    }
    // A null message leaves Message unset while Maintenance itself is present, which is the case
    // of data without text.
    static JsonResponseBaseTelopData Data(const char* message) {
        JsonResponseBaseTelopData data;
        data.Maintenance = JsonResponseBaseTelopMaintenanceData{};
        if (message) data.Maintenance->Message = message;
        return data;
    }
    Engine::Handle<Engine::RectTransform> TextRect() {
        return Engine::GameObject::Find("TelopText")->GetComponent<Engine::RectTransform>();
    }
    bool WindowShown() {
        // A window that cannot be found counts as hidden, so the tests for true also prove that
        // the child exists.
        const auto window = m_telop->transform()->Find("TelopWindow");
        return window && window->gameObject()->ActiveSelf();
    }

    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
    Engine::Handle<TelopManager> m_telop;
};

TEST_F(TelopManagerTest, TheTemplatesInstanceIsTheSingletonAndStartsHidden) {
    ASSERT_TRUE(m_telop);
    EXPECT_EQ(m_telop->gameObject()->name(), "TelopManager(Clone)");
    EXPECT_FALSE(WindowShown());
}

TEST_F(TelopManagerTest, ASixHundredUnitTextRunsOnceAcrossAndCloses) {
    const auto data = Data("メンテナンスのお知らせ");
    m_telop->SetTelopData(&data);
    m_telop->OpenTelop();
    EXPECT_TRUE(WindowShown());
    EXPECT_EQ(TextRect()->anchoredPosition().x, 1136.0f);
    // Asserted, as the frame count below is worked out from this width.
    ASSERT_EQ(TextRect()->sizeDelta().x, 600.0f);
    int frames = 0;
    // The cap ends the loop if the text does not stop; the count of 2000 then fails the check
    // below.
    while (m_telop->IsMoving() && frames < 2000) {
        Frame();
        ++frames;
    }
    // (1136 + 600) / 100 s at 60 frames a second, give or take a frame.
    EXPECT_NEAR(frames, 17.36 * 60.0, 2.0);
    EXPECT_FALSE(WindowShown());
}

TEST_F(TelopManagerTest, NoMessageOrTheBattleSceneClosesInsteadOfOpening) {
    const auto empty = Data(nullptr);
    m_telop->SetTelopData(&empty);
    m_telop->OpenTelop();
    EXPECT_FALSE(WindowShown());

    const auto data = Data("news");
    m_telop->SetTelopData(&data);
    // The message is valid this time, so the scene alone must keep the window closed.
    Engine::SceneManager::LoadScene("Battle");
    Frame();
    ASSERT_EQ(TelopManager::Instance(), m_telop); // kept across the load
    m_telop->OpenTelop();
    EXPECT_FALSE(WindowShown());
    EXPECT_FALSE(m_telop->IsMoving());

    Engine::SceneManager::LoadScene("Home");
    Frame();
    // Opens with the data set before both scene loads: refusing in "Battle" did not discard it.
    m_telop->OpenTelop();
    EXPECT_TRUE(WindowShown());
    m_telop->SetTelopData(nullptr); // the maintenance codes clear it and close
    m_telop->CloseTelop();
    EXPECT_FALSE(WindowShown());
    EXPECT_FALSE(m_telop->TelopData());
}

TEST_F(TelopManagerTest, ABadgeShowsOnlyForAPositiveCount) {
    auto badge = Engine::GameObject::Create("Badge")->AddComponent<Quarn::View::BadgeView>();
    // Zero hides the badge by switching off its own object. The next call runs on that inactive
    // object and has to bring it back.
    badge->ShowBadge(0);
    EXPECT_FALSE(badge->gameObject()->ActiveSelf());
    badge->ShowBadge(1);
    EXPECT_TRUE(badge->gameObject()->ActiveSelf());
}

} // namespace
