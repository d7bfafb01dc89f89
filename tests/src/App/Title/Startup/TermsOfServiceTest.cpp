/*
 * Exercises the terms-of-service agreement of the title startup, both as a version number kept in
 * the preferences and as the modal dialog that asks for it. The fixture opens the dialog with a
 * callback that appends each reported choice to a vector, so an empty vector means that nothing
 * was reported. Opening and closing both take frames, which the helpers run before the modal stack
 * is looked at. A choice is then judged twice, by the vector and by the AGREEMENT key.
 */
#include "src/App/Title/Startup/TermsOfService.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/App/SaveData/LocalUserDataSaveKey.h"
#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/Common/WebView/Modal/ModalTermsOfService.h"
#include "tests/src/Common/WebView/WebViewFixture.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Quarn::Application::SaveData::LocalUserDataSaveKey;
using Quarn::Application::SaveData::PlayerPrefsUtil;
using Quarn::Presentation::WebView::Modal::ModalTermsOfService;

// Empty because the test needs nothing more than a component on a game object to start a coroutine
// from.
class RoutineHost final : public Engine::Component {};

class TermsOfServiceTest : public WebViewTests::WebViewFixture {
protected:
    // The callback holds choices by reference, so the vector has to outlive the dialog. Callers
    // check the returned handle before they use it.
    Engine::Handle<ModalTermsOfService> OpenTerms(std::vector<bool>& choices) {
        TermsOfService().OpenModal([&choices](bool agreed) { choices.push_back(agreed); });
        Frames(14);
        return modal->GetModal<ModalTermsOfService>();
    }
    // FAIL returns from this function alone: the calling test is marked as failed but runs on. It
    // also requires the void return type.
    static void Press(const Engine::Handle<ModalTermsOfService>& dialog, const char* name) {
        for (const auto& button : dialog->gameObject()->GetComponentsInChildren<Engine::Button>()) {
            if (button->gameObject()->name() == name) {
                button->Press();
                return;
            }
        }
        FAIL() << "no button " << name;
    }
    bool ClosesWithin30Frames() {
        for (int i = 0; i < 30 && modal->Any(); ++i) Frame();
        return !modal->Any();
    }
};

TEST_F(TermsOfServiceTest, TheStoredVersionDecidesAndANewUserIsAskedAgain) {
    TermsOfService terms;
    EXPECT_FALSE(terms.IsAgreed()) << "a fresh install";
    EXPECT_EQ(terms.LatestAgreedTermsVersion(), 0);

    // A stored 0 counts like the missing key of a fresh install, while 1 and 2 both count as
    // agreed.
    for (const auto& [stored, agreed] : std::vector<std::pair<int, bool>>{{2, true}, {1, true}, {0, false}}) {
        PlayerPrefsUtil::SetInt(LocalUserDataSaveKey::AGREEMENT, stored);
        EXPECT_EQ(terms.IsAgreed(), agreed) << stored;
    }

    terms.AgreeToLatestTerms();
    EXPECT_EQ(PlayerPrefsUtil::GetInt(LocalUserDataSaveKey::AGREEMENT), TermsOfService::TermsVersion);
    EXPECT_FALSE(Engine::PlayerPrefs::Bound()->HasUnsavedChanges()) << "saved at once";

    // Starting over as a new user empties the store, the agreement with it.
    GlobalData::Get().localUserData.Save();
    bool wiped = false;
    const auto host = Engine::GameObject::Create("Menu")->AddComponent<RoutineHost>();
    // The flag comes in as a parameter and not as a capture: parameters are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at the end of this
    // statement.
    host->StartCoroutine([](bool* done) -> Engine::Routine {
        Engine::Routine wipe = GlobalData::Get().localUserData.Delete();
        co_await std::move(wipe);
        *done = true;
    }(&wiped));
    for (int i = 0; i < 10 && !wiped; ++i) Frame();
    ASSERT_TRUE(wiped);
    EXPECT_FALSE(terms.IsAgreed());
}

TEST_F(TermsOfServiceTest, AgreeingStoresTheVersionDecliningStoresNothingAndAnyOtherCloseOpensItAgain) {
    std::vector<bool> choices;
    auto dialog = OpenTerms(choices);
    ASSERT_TRUE(dialog);

    // Closed without a choice (a touch outside, the back key): asked again.
    dialog->OnTouchOutArea();
    // Waits for a dialog with another handle, so that the old one, if it is still closing, is not
    // taken for the new one.
    for (int i = 0;
         i < 30 && !(modal->GetModal<ModalTermsOfService>() && modal->GetModal<ModalTermsOfService>() != dialog); ++i) {
        Frame();
    }
    const auto again = modal->GetModal<ModalTermsOfService>();
    ASSERT_TRUE(again);
    EXPECT_NE(again, dialog);
    EXPECT_TRUE(choices.empty());

    Frames(14);
    Press(again, "RejectButton");
    ASSERT_TRUE(ClosesWithin30Frames()) << "a choice closes it for good";
    EXPECT_EQ(choices, std::vector<bool>{false});
    // HasKey tells a key that was not written from a stored 0, which IsAgreed would not.
    EXPECT_FALSE(PlayerPrefsUtil::HasKey(LocalUserDataSaveKey::AGREEMENT));

    choices.clear();
    dialog = OpenTerms(choices);
    Press(dialog, "ApplyButton");
    ASSERT_TRUE(ClosesWithin30Frames());
    EXPECT_EQ(choices, std::vector<bool>{true});
    EXPECT_TRUE(TermsOfService().IsAgreed());
}

} // namespace
