// The header's views over the user tables: the number formats, the diamond
// total, the level, the stamina countdown and recovery, and the plus buttons
// through the modal system and the purchasing locator; every text fits its box.
#include "src/App/Settings/DefaultFont.h"
#include "src/Application/Purchasing/Locator.h"
#include "src/Common/GlobalHeader/View/CoinView.h"
#include "src/Common/GlobalHeader/View/DiamondView.h"
#include "src/Common/GlobalHeader/View/GlobalHeaderTemplate.h"
#include "src/Common/GlobalHeader/View/PlayerLevelView.h"
#include "src/Common/GlobalHeader/View/StaminaTimeView.h"
#include "src/Common/GlobalHeader/View/StaminaView.h"
#include "src/Data/MasterModel/Player/PlayerLevelSettings.h"
#include "src/Data/User/Account/UserAttribute.h"
#include "src/Data/User/Wallet/Wallet.h"
#include "src/Domain/Purchasing/UseCase/IShopStoreItemLineup.h"
#include "src/Presentation/QuestSelect/Modal/ModalStaminaCharge.h"
#include "tests/src/Common/Modal/ModalFixture.h"
#include "tests/src/Data/User/Account/GameClock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace GlobalHeaderTests {
namespace {

namespace Wire = Quarn::Api::Response::User;
namespace Purchasing = Quarn::Domain::Purchasing::UseCase;
using namespace Quarn::Presentation::GlobalHeader::View;
using Quarn::Domain::User::UserAttribute;
using Quarn::Domain::User::Wallet;

// A fixed starting time makes every elapsed time in these tests exact, whatever the machine's
// clock says.
const Engine::DateTime kNow(2024, 5, 1, 12, 0, 0);

// Takes the store's place behind the locator and keeps the tab of every Open call, so a test can
// check both the tab and the number of calls.
class RecordingLineup final : public Purchasing::IShopStoreItemLineup {
public:
    void Open(Purchasing::TabType tab) override { opened.push_back(tab); }
    std::vector<Purchasing::TabType> opened;
};

class GlobalHeaderTest : public ModalTests::ModalFixture {
protected:
    GlobalHeaderTest() {
        GlobalHeaderTemplate::Register();
        // Exp is the amount needed to step up from the level below, not a running total: level 2
        // starts at 100 and level 3 at 100 + 240 = 340. A constructor cannot use the ASSERT
        // macros, hence EXPECT.
        EXPECT_TRUE(Quarn::Domain::MasterModel::PlayerLevelSettings::GetInstance().LoadLocalData(
            R"([{"Level":1,"Exp":0,"StaminaMax":21},{"Level":2,"Exp":100,"StaminaMax":22},)"
            R"({"Level":3,"Exp":240,"StaminaMax":23}])"));
        Attributes(10, 20, 0.0, 2, 150);
    }

    // Stamina of max, the last recovery `elapsed` seconds before now.
    void Attributes(std::int32_t stamina, std::int32_t staminaMax, double elapsed, std::int32_t level = 2,
                    std::int32_t totalExp = 150) {
        // A whole record replaces the user's attributes, as a server response would. The maximum
        // comes from this record and not from the level table: the tests use 20 where the table
        // gives level 2 a maximum of 22.
        Wire::UserAttribute record;
        record.Stamina = stamina;
        record.StaminaMax = staminaMax;
        record.Level = level;
        record.TotalExp = totalExp;
        record.LastHealDateTime = clock.Now().AddSeconds(-elapsed);
        UserAttribute::Instance()->Update(std::any(record));
    }
    Engine::Handle<Engine::GameObject> MakeHeader() {
        const auto header = Engine::Instantiate(Engine::Templates::Find(GlobalHeaderTemplate::TemplatePath));
        // One frame lets the new views start and draw before a test reads their texts.
        Frame();
        return header;
    }
    static std::string TextOf(const Engine::Handle<Engine::GameObject>& root, const char* name) {
        // Passing true includes inactive objects, so the countdown can be read even while hidden.
        // The first match wins, and "(none)" tells a missing label from an empty one.
        for (const auto& text : root->GetComponentsInChildren<Engine::Text>(true)) {
            if (text->gameObject()->name() == name) return text->text();
        }
        return "(none)";
    }
    static Engine::Handle<Engine::Button> ButtonNamed(const Engine::Handle<Engine::GameObject>& root,
                                                      const char* name) {
        // Only active buttons are searched. A name that is not found gives an empty handle, and
        // the callers press the result without a check, so the name must exist.
        for (const auto& button : root->GetComponentsInChildren<Engine::Button>()) {
            if (button->gameObject()->name() == name) return button;
        }
        return {};
    }

    // Built before the constructor's body runs, which is why that body can already call Attributes
    // and read the time.
    MasterTablesATests::GameClock clock{kNow};
};

TEST_F(GlobalHeaderTest, WalletAmountsWithSeparatorsAndTheDiamondTotal) {
    Wallet::Instance()->SetCoin(12'345'678);
    Wallet::Instance()->SetFreeDiamond(100);
    Wallet::Instance()->SetPaidDiamond(50);
    const auto header = MakeHeader();
    EXPECT_EQ(TextOf(header, "CoinText"), "12,345,678");
    EXPECT_EQ(TextOf(header, "DiamondText"), "150");
    // No frame passes between the change and the check, so the label must redraw as the amount is
    // set: 100 free + 1,050 paid = 1,150.
    Wallet::Instance()->SetPaidDiamond(1'050);
    EXPECT_EQ(TextOf(header, "DiamondText"), "1,150");
    Wallet::Instance()->SetFreeDiamond(0);
    EXPECT_EQ(TextOf(header, "DiamondText"), "1,050");
}

TEST_F(GlobalHeaderTest, TheLevelRedrawsWithTheExperienceAndShowsNothingNeededAtTheTop) {
    const auto header = MakeHeader();
    EXPECT_EQ(TextOf(header, "LevelText"), "2");
    EXPECT_EQ(TextOf(header, "ExpText"), "50/240"); // 150 − 100 gained within level 2
    // Level 3 starts at 340 in total, so 400 leaves 60 gained. The table has no level 4, and the
    // amount still needed shows as 0.
    Attributes(10, 20, 0.0, 3, 400);
    EXPECT_EQ(TextOf(header, "LevelText"), "3");
    EXPECT_EQ(TextOf(header, "ExpText"), "60/0"); // the highest level of this table
}

TEST_F(GlobalHeaderTest, TheCountdownOfTheCurrentInterval) {
    const auto header = MakeHeader();
    const auto time = header->GetComponentInChildren<StaminaTimeView>();
    ASSERT_TRUE(time);
    // The interval is 300 seconds: after 1 second 299 are left, shown as 04:59, and after 299 one
    // is left. A recovery that happened just now shows 00:00 and not 05:00, the same as a full
    // interval.
    for (const auto& [elapsed, text] : std::vector<std::pair<double, std::string>>{
             {0.0, "回復まで00:00"}, {1.0, "回復まで04:59"}, {299.0, "回復まで00:01"}, {300.0, "回復まで00:00"}}) {
        Attributes(10, 20, elapsed);
        // Redrawn by hand instead of through a frame, because at 300 seconds a frame would let the
        // header carry out the recovery and change the text.
        time->UpdateOnceHealTime();
        EXPECT_EQ(TextOf(header, "StaminaTime"), text) << elapsed;
    }
}

TEST_F(GlobalHeaderTest, BelowTheMaximumTheHeaderDrivesRecoveryAndAtItHidesTheCountdown) {
    // One second short of the interval and one point short of the maximum, so the next second both
    // recovers a point and fills the bar.
    Attributes(19, 20, 299.0);
    const auto header = MakeHeader();
    EXPECT_EQ(TextOf(header, "StaminaText"), "19/20");
    const auto time = header->GetComponentInChildren<StaminaTimeView>(true);
    EXPECT_TRUE(time->gameObject()->ActiveSelf());
    EXPECT_EQ(TextOf(header, "StaminaTime"), "回復まで00:01");

    clock.AdvanceSeconds(1.0);
    Frame();
    EXPECT_EQ(UserAttribute::Instance()->Stamina().Value(), 20);
    EXPECT_EQ(TextOf(header, "StaminaText"), "20/20");
    // The recovery happens in the frame before; the countdown is given one more to notice the full
    // stamina and hide.
    Frame();
    EXPECT_FALSE(time->gameObject()->ActiveSelf());

    // At the maximum nothing restarts the interval however long it runs.
    const auto lastHeal = UserAttribute::Instance()->LastHealTime().Value();
    // 900 seconds are three intervals. If recovery were still being driven, the stamina would pass
    // 20 or the last recovery time would move.
    clock.AdvanceSeconds(900.0);
    Frames(3);
    EXPECT_EQ(UserAttribute::Instance()->LastHealTime().Value(), lastHeal);
    EXPECT_EQ(UserAttribute::Instance()->Stamina().Value(), 20);
}

TEST_F(GlobalHeaderTest, TheDiamondPlusOpensTheStoreOnItsNormalTabOrLogsWhenThereIsNone) {
    const auto header = MakeHeader();
    // No locator is registered yet, so the press can only log its error.
    ButtonNamed(header, "DiamondPlus")->Press();
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "currency store is not available"));

    const auto locator = ServiceLocator::Create<Quarn::Application::Purchasing::Locator>();
    const auto lineup = std::make_shared<RecordingLineup>();
    locator->Register<Purchasing::IShopStoreItemLineup>(lineup);
    // The same button works now without rebuilding the header, so the store is looked up at each
    // press and not remembered.
    ButtonNamed(header, "DiamondPlus")->Press();
    EXPECT_EQ(lineup->opened, (std::vector<Purchasing::TabType>{Purchasing::TabType::Normal}));
    // The locator is shared beyond this test; disposing of it means a later test does not find
    // this store.
    locator->Dispose();
}

TEST_F(GlobalHeaderTest, TheStaminaPlusOpensTheRefillDialogOrLogsWhenItCannot) {
    const auto header = MakeHeader();
    // The dialog's template is not registered at this point, so the press logs one error and opens
    // nothing.
    ButtonNamed(header, "StaminaPlus")->Press();
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_FALSE(modal->Any());

    // A stand-in for the refill dialog's template.
    Engine::Templates::Register("Templates/Common/Modal/ModalStaminaCharge",
                                [](const Engine::Handle<Engine::GameObject>& root) {
                                    root->AddComponent<Engine::RectTransform>();
                                    root->AddComponent<Quarn::Presentation::QuestSelect::Modal::ModalStaminaCharge>();
                                });
    ButtonNamed(header, "StaminaPlus")->Press();
    EXPECT_TRUE(modal->Exists<Quarn::Presentation::QuestSelect::Modal::ModalStaminaCharge>());
}

TEST_F(GlobalHeaderTest, EveryTextFitsItsRectangleInTheGameFont) {
    // A line taller than its rectangle is cut away whole, so a label with too
    // small a box shows nothing at all.
    const auto previous = Engine::Font::Default();
    // The default font is global, so the old one is kept and put back at the end. The game font is
    // set before the header is built.
    Engine::Font::SetDefault(Engine::Font::Load(std::string(App::PackagedFontPath)));
    // Stamina stays one below the maximum on purpose: at 200/200 the countdown would hide and the
    // search for active texts would pass over it. 100 seconds into the interval it reads 03:20.
    // The amounts are long ones, to strain the width of their boxes.
    Attributes(199, 200, 100.0, 3, 400);
    Wallet::Instance()->SetCoin(999'999'999);
    Wallet::Instance()->SetFreeDiamond(99'999);
    const auto header = MakeHeader();
    Frame();
    for (const auto& text : header->GetComponentsInChildren<Engine::Text>()) {
        ASSERT_FALSE(text->text().empty()) << text->gameObject()->name();
        const auto rect = text->rectTransform()->rect();
        EXPECT_LE(text->preferredHeight(), rect.height) << text->gameObject()->name();
        EXPECT_LE(text->preferredWidth(), rect.width) << text->gameObject()->name();
    }
    Engine::Font::SetDefault(previous);
}

} // namespace
} // namespace GlobalHeaderTests
