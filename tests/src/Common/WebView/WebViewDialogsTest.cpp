// The eight page dialogs against the game API on a loopback HTTPS server:
// which address each loads and when, the identity headers of each load, the
// tabs, and the terms dialog's buttons and outside touch.
#include "src/Common/Modal/ModalMessage.h"
#include "src/Common/WebView/Modal/ModalGachaWebView.h"
#include "src/Common/WebView/Modal/ModalHelp.h"
#include "src/Common/WebView/Modal/ModalNews.h"
#include "src/Common/WebView/Modal/ModalPaymentService.h"
#include "src/Common/WebView/Modal/ModalStoreLineupPackInfo.h"
#include "src/Common/WebView/Modal/ModalTermsOfService.h"
#include "src/Common/WebView/Modal/ModalTrade.h"
#include "src/Common/WebView/Modal/ModalWebView.h"
#include "src/Common/WebView/View/WebViewObject.h"
#include "tests/src/Common/WebView/WebViewFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace WebViewTests {
namespace {

namespace Modal = Quarn::Common::Modal;
namespace WebModal = Quarn::Presentation::WebView::Modal;
using Quarn::Domain::WebView::Repository::HelpFragment;
using Quarn::Presentation::WebView::View::WebViewObject;

// Serves as a filter for Identity, which matches names exactly, including case. A header added to
// the page loads goes unseen by these tests until it is listed here.
const std::vector<std::string> kIdentity{"User-id",     "User-uuid",          "User-hash",          "Device-type",
                                         "App-version", "Master-version-sum", "Assetbundle-version"};

class WebViewDialogsTest : public WebViewFixture {
protected:
    // Opens a dialog and takes its handle at once, then runs frames. The default of 14 brings it
    // past its opening, when the dialogs that wait for that have started their page; a count of 1
    // stops while it is still opening.
    template <class T>
    Engine::Handle<T> OpenDialog(std::shared_ptr<Modal::Parameters> parameters, int frames = 14) {
        modal->Open(std::move(parameters), true);
        const auto dialog = modal->GetModal<T>();
        Frames(frames);
        return dialog;
    }
    static Engine::Handle<WebViewObject> ViewOf(const Engine::Handle<Modal::ModalBase>& dialog) {
        return dialog->gameObject()->GetComponentInChildren<WebViewObject>();
    }
    // A view that has not loaded has no native view, so a fixed text stands in for the address and
    // a failed comparison says why.
    std::string UrlOf(const Engine::Handle<Modal::ModalBase>& dialog) {
        const auto view = ViewOf(dialog);
        return view && Native(*view) != nullptr ? Native(*view)->url() : std::string("(not loaded)");
    }
    // Searches by object name and gives an empty handle when there is no match. The tests press
    // the result directly, so the name has to be that of the template's button.
    static Engine::Handle<Engine::Button> ButtonNamed(const Engine::Handle<Modal::ModalBase>& dialog,
                                                      const char* name) {
        for (const auto& button : dialog->gameObject()->GetComponentsInChildren<Engine::Button>()) {
            if (button->gameObject()->name() == name) return button;
        }
        return {};
    }
    // Stops as soon as no dialog is open, so 30 is an upper limit and not a wait; the tests do not
    // depend on the exact length of the closing animation.
    bool ClosesWithin30Frames() {
        for (int i = 0; i < 30 && modal->Any(); ++i) Frame();
        return !modal->Any();
    }
    // The identity headers of a request, in the order sent; empty when it has none.
    static std::vector<std::pair<std::string, std::string>> Identity(const TestSupport::LoopbackRequest& request) {
        std::vector<std::pair<std::string, std::string>> found;
        for (const auto& [name, value] : request.headers) {
            if (std::find(kIdentity.begin(), kIdentity.end(), name) != kIdentity.end()) found.emplace_back(name, value);
        }
        return found;
    }
};

TEST_F(WebViewDialogsTest, TheLotteryDialogDropsItsFirstTabLoadThenLoadsEachTabWithTheIdentityOfThatMoment) {
    // Opened by hand instead of through OpenDialog, to look at the view after 2 frames. The 12
    // that follow make up the usual 14.
    modal->Open(std::make_shared<WebModal::ModalGachaWebView::Parameters>(12), true);
    const auto dialog = modal->GetModal<WebModal::ModalGachaWebView>();
    Frames(2); // the tab bar's own start-up selection, before the dialog has opened
    EXPECT_FALSE(ViewOf(dialog)->IsInitialized());
    Frames(12);
    ASSERT_TRUE(WaitLoaded(*ViewOf(dialog)));
    EXPECT_EQ(UrlOf(dialog), Page("Webview/DetailGachaPage?GachaLineupId=12"));
    // A copy, taken before the tab change gives the view a new set of headers.
    const auto firstHeaders = Native(*ViewOf(dialog))->customHeaders(); // in the order the view sends them

    // Changed between two loads of the same open dialog, so the second request can carry these
    // values only if the headers are built again for each load.
    GlobalData::Get().localUserData.set_user_id("2002");
    GlobalData::Get().localUserData.master_version = 78;
    dialog->_tabGroup->tabGroup->OnTabChanged(1);
    ASSERT_TRUE(WaitLoaded(*ViewOf(dialog)));
    EXPECT_EQ(UrlOf(dialog), Page("Webview/GachaCaution?GachaLineupId=12"));

    const auto requests = server.Requests();
    // Two loads and no third: the tab bar's start-up selection sent no request.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/v1/Webview/DetailGachaPage?GachaLineupId=12");
    const std::vector<std::pair<std::string, std::string>> first{
        {"User-id", "1001"},
        {"User-uuid", "0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"User-hash", "5d41402abc4b2a76b9719d911017c592"},
        {"Device-type", "2"},
        {"App-version", GlobalData::Get().localUserData.app_version},
        {"Master-version-sum", "77"},
        {"Assetbundle-version", "9"}};
    EXPECT_EQ(firstHeaders, first);
    // Still 7 after the second load, so the new headers replaced the old ones; appending them
    // would give 14.
    EXPECT_EQ(Native(*ViewOf(dialog))->customHeaders().size(), 7u);
    // What arrived (the server's parser keeps headers by name, not in order).
    const auto sorted = [](auto headers) {
        // Works on its own copy, so `first` keeps the sending order that the indices further down
        // rely on.
        std::sort(headers.begin(), headers.end());
        return headers;
    };
    EXPECT_EQ(Identity(requests[0]), sorted(first));
    auto second = first;
    // Index 0 is User-id and index 5 is Master-version-sum; both shift if a header is put in front
    // of them in `first`.
    second[0].second = "2002";
    second[5].second = "78";
    EXPECT_EQ(requests[1].target, "/v1/Webview/GachaCaution?GachaLineupId=12");
    EXPECT_EQ(Identity(requests[1]), sorted(second));
    EXPECT_FALSE(requests[0].HasHeader("nonce"));
    EXPECT_FALSE(requests[0].HasHeader("Debug-key"));

    const auto margins = Native(*ViewOf(dialog))->margins();
    EXPECT_TRUE(margins.relative);
    EXPECT_TRUE(Native(*ViewOf(dialog))->visible());
}

TEST_F(WebViewDialogsTest, APageDialogLoadsAPathBelowTheWebPagesOrAnAddressOfItsOwn) {
    // The last argument decides how the first is read: false takes it as a path below the web
    // pages, true as a whole address. One frame is enough here, as this dialog loads without
    // waiting for its opening to end.
    auto dialog = OpenDialog<WebModal::ModalWebView>(
        std::make_shared<WebModal::ModalWebView::Parameters>("Event/3?x=1", "お知らせ", false), 1);
    EXPECT_EQ(dialog->title->text(), "お知らせ");
    EXPECT_EQ(UrlOf(dialog), Page("Webview/Event/3?x=1")); // loads while it opens
    ASSERT_TRUE(WaitLoaded(*ViewOf(dialog)));
    dialog->Close(false);
    ASSERT_TRUE(ClosesWithin30Frames());

    // An address of its own: on another server (plain HTTP here) it loads without the identity.
    TestSupport::LoopbackServer other;
    dialog = OpenDialog<WebModal::ModalWebView>(
        std::make_shared<WebModal::ModalWebView::Parameters>(other.Url("/caution"), "注意事項", true), 1);
    EXPECT_EQ(UrlOf(dialog), other.Url("/caution"));
    ASSERT_TRUE(WaitLoaded(*ViewOf(dialog)));
    const auto requests = other.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(Identity(requests[0]).empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "without the identity headers"));
    // The page from the game's own server carried the full identity, so it is the other server
    // that makes the difference, not the dialog.
    EXPECT_EQ(Identity(server.Requests().at(0)).size(), 7u);
    // `other` is local and would end before the fixture's members do. Nothing after this line may
    // use the dialog or the runtime.
    runtime.reset(); // closes the kept connections before the other server ends
}

TEST_F(WebViewDialogsTest, APathThatCouldLeaveTheWebPagesIsRefused) {
    // Whole addresses with and without a scheme, steps up at the start and in the middle, a
    // backslash, and schemes other than HTTPS. "Event/../../User" goes down one level and up two,
    // so it ends above the web pages.
    for (const char* path : {"https://evil.example/x", "//evil.example/x", "../User", "Event/../../User", "a\\b",
                             "javascript:alert(1)", "intent:x"}) {
        const auto dialog = OpenDialog<WebModal::ModalWebView>(
            std::make_shared<WebModal::ModalWebView::Parameters>(path, "t", false), 1);
        // A refusal leaves the view unloaded, but the dialog still opens. It has to be closed
        // before the next path, because the closing check waits until no dialog is left.
        EXPECT_FALSE(ViewOf(dialog)->IsInitialized()) << path;
        dialog->Close(false);
        ASSERT_TRUE(ClosesWithin30Frames());
    }
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "was refused"));
    // Gives a request that was sent after all some time to reach the server before the list is
    // checked.
    Frames(3);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(WebViewDialogsTest, EachDialogLoadsItsPage) {
    struct Case {
        std::shared_ptr<Modal::Parameters> parameters;
        std::string page;
        // True for the help pages, which load during the opening; the others wait until the dialog
        // has opened.
        bool loadsWhileOpening;
    };
    // The parameters alone choose which dialog opens. Help without a fragment loads the plain
    // page, and Supporter adds #8 to the address.
    const std::vector<Case> cases{
        {std::make_shared<WebModal::ModalHelp::Parameters>(HelpFragment::eFragment::None, nullptr), "Webview/Help",
         true},
        {std::make_shared<WebModal::ModalHelp::Parameters>(HelpFragment::eFragment::Supporter, nullptr),
         "Webview/Help#8", true},
        {std::make_shared<WebModal::ModalStoreLineupPackInfo::Parameters>(12),
         "Webview/StoreLineupPackInfo?ShopStoreLineupId=12", false},
        {std::make_shared<WebModal::ModalPaymentService::Parameters>(), "Webview/PaymentService", false},
        {std::make_shared<WebModal::ModalTrade::Parameters>(), "Webview/Trade", false},
        {std::make_shared<WebModal::ModalTermsOfService::Parameters>(nullptr), "Webview/TermsOfService", false},
    };
    for (const auto& c : cases) {
        // OpenDialog needs the dialog's type at compile time, and here it is known only from the
        // parameters, so the dialog is looked up by type afterwards.
        modal->Open(c.parameters, true);
        Frames(1);
        SCOPED_TRACE(c.page);
        Engine::Handle<Modal::ModalBase> dialog;
        // The dialog before was closed at the end of its round, so no more than one of these types
        // is found.
        for (const auto& type : {&typeid(WebModal::ModalHelp), &typeid(WebModal::ModalStoreLineupPackInfo),
                                 &typeid(WebModal::ModalPaymentService), &typeid(WebModal::ModalTrade),
                                 &typeid(WebModal::ModalTermsOfService)}) {
            if (const auto found = modal->GetModal(*type)) dialog = found;
        }
        ASSERT_TRUE(dialog);
        EXPECT_EQ(ViewOf(dialog)->IsInitialized(), c.loadsWhileOpening);
        // With the frame above this makes 14, by which time the dialogs that wait for the opening
        // have an address too.
        Frames(13);
        EXPECT_EQ(UrlOf(dialog), Page(c.page));
        dialog->Close(false);
        ASSERT_TRUE(ClosesWithin30Frames());
    }
}

// The first round leaves the dialog on its third tab, so the second shows that the selection is
// not carried over to the next opening.
TEST_F(WebViewDialogsTest, TheNoticesOpenOnTheUpdatesEveryTimeAndRunTheCloseActionOnce) {
    int closed = 0;
    for (int round = 0; round < 2; ++round) {
        const auto dialog =
            OpenDialog<WebModal::ModalNews>(std::make_shared<WebModal::ModalNews::Parameters>([&closed] { ++closed; }));
        EXPECT_EQ(UrlOf(dialog), Page("Webview/NoticeList?NoticeCategory=1"));
        // Tabs count from 0 and the page's categories from 1, so tab 2 asks for category 3.
        dialog->tabGroup->tabGroup->OnTabChanged(2);
        EXPECT_EQ(UrlOf(dialog), Page("Webview/NoticeList?NoticeCategory=3"));
        dialog->OnTouchOutArea();
        ASSERT_TRUE(ClosesWithin30Frames());
        // One more per round: a close action that ran twice would already give 2 after the first.
        EXPECT_EQ(closed, round + 1);
    }
}

TEST_F(WebViewDialogsTest, AgreeingRunsItsActionBeforeClosingThenBothSounds) {
    // The confirmation sound at sixteen times the dialog sound's level, so the
    // mix tells the two apart.
    const auto yesOk = m_root / "Sounds" / "SE" / "SE_3.wav";
    const auto bytes = ModalTests::LevelWav(kSeLevel * 16.0f, kSeFrames);
    std::ofstream(yesOk, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    std::vector<std::string> events;
    Engine::Handle<WebModal::ModalTermsOfService> dialog;
    // The action notes whether the closing had begun when it ran, which fixes the order: the
    // action first, then the close. It reads `dialog` through a reference, which is filled in
    // before the button can be pressed.
    modal->Open(std::make_shared<WebModal::ModalTermsOfService::Parameters>(
                    [&] { events.push_back(dialog->IsDuringCloseAnimation() ? "applied while closing" : "applied"); },
                    [&] { events.push_back("rejected"); }),
                true);
    dialog = modal->GetModal<WebModal::ModalTermsOfService>();
    Frames(14);
    // Counted after the opening, so the sounds of opening the dialog are left out.
    const int before = SoundsPlayed();
    ButtonNamed(dialog, "ApplyButton")->Press();
    EXPECT_TRUE(dialog->IsDuringCloseAnimation());
    ASSERT_TRUE(ClosesWithin30Frames());
    Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"applied"}));
    const int heard = SoundsPlayed() - before;
    // The dialog sound counts 1 and the confirmation 16, so one of each gives 17: remainder 1,
    // quotient 1. A dialog sound played twice would give 18 and a remainder of 2.
    EXPECT_EQ(heard % 16, 1); // OpenModal once
    EXPECT_EQ(heard / 16, 1); // YesOk once
}

// Both openings share one parameters object, so it also has to survive the first dialog's closing.
TEST_F(WebViewDialogsTest, AnOutsideTouchClosesTheTermsWithNeitherActionAndDecliningRunsOnlyItsOwn) {
    std::vector<std::string> events;
    auto parameters = std::make_shared<WebModal::ModalTermsOfService::Parameters>(
        [&] { events.push_back("applied"); }, [&] { events.push_back("rejected"); });
    auto dialog = OpenDialog<WebModal::ModalTermsOfService>(parameters);
    dialog->OnTouchOutArea();
    ASSERT_TRUE(ClosesWithin30Frames());
    EXPECT_TRUE(events.empty());

    dialog = OpenDialog<WebModal::ModalTermsOfService>(parameters);
    ButtonNamed(dialog, "RejectButton")->Press();
    ASSERT_TRUE(ClosesWithin30Frames());
    EXPECT_EQ(events, (std::vector<std::string>{"rejected"}));
}

TEST_F(WebViewDialogsTest, AnotherDialogsParametersLeaveThePageUnloaded) {
    // A page dialog's template given a message dialog's parameters.
    const auto root = Engine::Instantiate(Engine::Templates::Find("Templates/WebView/Modal/ModalNews"));
    // Created straight from its template, because opening through the modal manager would pick the
    // dialog that belongs to the parameters.
    const auto news = root->GetComponent<WebModal::ModalNews>();
    // The dialog checks the type of its parameters, logs an error when it is not its own, and goes
    // without a page instead of reading fields that are not there.
    news->Initialize(std::make_shared<Modal::ModalMessage::Parameters>("t", "m", nullptr));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "型が違うよ"));
    // As long as an ordinary opening takes, so a page that was going to load would have started by
    // now.
    Frames(14);
    EXPECT_FALSE(ViewOf(news)->IsInitialized());
}

} // namespace
} // namespace WebViewTests
