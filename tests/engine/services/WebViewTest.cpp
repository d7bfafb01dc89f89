// The headless web view: pages fetched over the loopback HTTPS server with the
// custom headers, the load-finished callback, the panel and the component's
// rules (nothing before Init, the native view gone with its component).
#include "engine/services/WebView.h"

#include "tests/support/FramePump.h"
#include "tests/support/LoopbackServer.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::WebViewComponent;

// Gives every test a served page, a running runtime and a dialog object carrying a web view
// component that has not had Init called. Tests choose their own callbacks and step frames by
// hand.
class WebViewTest : public ::testing::Test {
protected:
    WebViewTest() : server(certificate) {
        // Lets web requests accept the loopback server's own certificate; it has to be in place
        // before a page is loaded.
        Engine::WebRequest::SetExtraCaFile(certificate.CaFile());
        server.Handle("GET", "/page", [](const TestSupport::LoopbackRequest&) {
            // The spaces around the title are deliberate: the view is expected to report "Notices"
            // without them.
            TestSupport::LoopbackReply reply{200, "<html><head><title> Notices </title></head><body>x</body></html>"};
            reply.contentType = "text/html";
            return reply;
        });
        // The runtime comes first because the game object and its component are created within it.
        runtime = std::make_unique<Engine::Runtime>(clock);
        object = Engine::GameObject::Create<Engine::RectTransform>("Dialog");
        view = object->AddComponent<WebViewComponent>();
    }
    // Ends the runtime while the server, clock and result vectors still exist. Left to member
    // order, loaded and messages would be destroyed before it, although callbacks held by the
    // component write to them.
    ~WebViewTest() override { runtime.reset(); }

    void Frame() {
        clock.Advance(1.0 / 60.0);
        runtime->Tick();
    }
    // Valid only after Init and with the headless view in use: before Init native() is null, and a
    // view of another type makes the cast null, so the dereference would fail.
    Engine::HeadlessWebView& Native() { return *dynamic_cast<Engine::HeadlessWebView*>(view->native()); }
    // Loading progresses as frames run, so this keeps stepping them until the view stops loading.
    // Call it after LoadURL; tests assert the result before reading status or title.
    bool WaitLoaded() {
        return TestSupport::PumpUntil([this] { Frame(); }, [this] { return !Native().isLoading(); });
    }

    // Must stay declared above server, since members are built in declaration order and the server
    // is constructed from it.
    TestSupport::LoopbackCertificate certificate;
    TestSupport::LoopbackServer server;
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    Engine::Handle<Engine::GameObject> object;
    Engine::Handle<WebViewComponent> view;
    std::vector<std::string> loaded;
    std::vector<std::string> messages;
};

TEST_F(WebViewTest, BeforeInitEveryOperationIsDroppedAndPageMessagesToo) {
    view->AddCustomHeader("User-id", "1");
    view->LoadURL(server.Url("/page"));
    view->SetVisibility(true);
    view->PostMessageFromPage("{}");
    // Runs a few frames so that a request wrongly kept for later would have the chance to start
    // before the server's list is checked.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(view->native(), nullptr);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(WebViewTest, LoadsWithTheHeadersInOrderKeepsTheAnswerAndReportsTheLoad) {
    // The first callback receives messages from the page, the second the address of each finished
    // load.
    view->Init([this](const std::string& text) { messages.push_back(text); },
               [this](const std::string& url) { loaded.push_back(url); });
    // Set and then cleared, so finding "42" at the server shows that the old value did not
    // survive.
    view->AddCustomHeader("User-id", "old");
    view->ClearCustomHeaders();
    view->AddCustomHeader("User-id", "42");
    view->AddCustomHeader("App-version", "1.2.0");
    view->LoadURL(server.Url("/page"));
    view->SetMargins({100, 150, 434, 50, true});
    view->SetVisibility(true);
    // No frame has run since LoadURL, so there is no title yet; after the load the same call gives
    // "Notices".
    EXPECT_EQ(Native().shownText(), server.Url("/page")); // the address while it loads
    ASSERT_TRUE(WaitLoaded());

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("User-id"), "42");
    EXPECT_EQ(requests[0].Header("App-version"), "1.2.0");
    EXPECT_EQ(Native().status(), 200);
    EXPECT_EQ(Native().title(), "Notices");
    EXPECT_EQ(Native().shownText(), "Notices");
    EXPECT_EQ(Native().margins(), (Engine::WebViewMargins{100, 150, 434, 50, true}));
    EXPECT_EQ(loaded, (std::vector<std::string>{server.Url("/page")}));

    // The text reaches the message callback exactly as posted, with no parsing on the way.
    view->PostMessageFromPage(R"({"action":"link"})");
    EXPECT_EQ(messages, (std::vector<std::string>{R"({"action":"link"})"}));
}

TEST_F(WebViewTest, AFailedLoadStillFinishesWithStatusZeroAndAMissingPageKeepsItsStatus) {
    view->Init(nullptr, [this](const std::string& url) { loaded.push_back(url); });
    // The server has a handler for "/page" alone, so this address is answered with 404. That is
    // still an answer, and its status is kept.
    view->LoadURL(server.Url("/missing"));
    ASSERT_TRUE(WaitLoaded());
    EXPECT_EQ(Native().status(), 404);

    // Nothing listens on this port, so the connection fails without any HTTP reply. Status becomes
    // 0 in place of the earlier 404, and the finished callback still gets the address, bringing
    // loaded to two entries.
    TestSupport::ClosedPort closed;
    const std::string refused = "https://127.0.0.1:" + std::to_string(closed.Port()) + "/page";
    view->LoadURL(refused);
    ASSERT_TRUE(WaitLoaded());
    EXPECT_EQ(Native().status(), 0);
    EXPECT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.back(), refused);
}

TEST_F(WebViewTest, TheNativeViewAndItsPanelGoWithTheComponent) {
    view->Init(nullptr, nullptr);
    view->LoadURL(server.Url("/page"));
    view->SetVisibility(true);
    ASSERT_TRUE(WaitLoaded());
    // The panel is a separate object found by its own name, not the "Dialog" object; asserting it
    // here gives its absence below a meaning.
    ASSERT_TRUE(Engine::GameObject::Find("WebView"));
    Engine::Object::Destroy(object);
    // The destruction is checked after a frame has run; by then the component's handle tests false
    // and the panel is gone too.
    Frame();
    EXPECT_FALSE(view);
    EXPECT_FALSE(Engine::GameObject::Find("WebView"));
}

TEST_F(WebViewTest, AKeptViewKeepsItsPanelThroughASceneLoad) {
    Engine::SceneManager::RegisterScene("Next", [](Engine::Scene) {});
    // Only the dialog is marked to be kept, yet its panel has to survive the scene change with it.
    Engine::Object::DontDestroyOnLoad(object);
    view->Init(nullptr, nullptr);
    view->LoadURL(server.Url("/page"));
    view->SetVisibility(true);
    ASSERT_TRUE(WaitLoaded());
    Engine::SceneManager::LoadScene("Next");
    Frame();
    Frame();
    // Confirms that the scene really changed; otherwise a surviving view would prove nothing.
    ASSERT_EQ(Engine::SceneManager::GetActiveScene().name(), "Next");
    ASSERT_TRUE(view);
    EXPECT_TRUE(Engine::GameObject::Find("WebView"));
    EXPECT_EQ(Native().shownText(), "Notices");
}

TEST_F(WebViewTest, AnInstalledFactoryMakesTheNativeView) {
    // Notes each call by name or argument in the order received. It writes through a pointer to
    // the test's vector because the component takes ownership of the recorder.
    struct Recorder final : Engine::IWebViewNative {
        std::vector<std::string>* calls;
        explicit Recorder(std::vector<std::string>* c) : calls(c) {}
        void ClearCustomHeaders() override { calls->push_back("clear"); }
        void AddCustomHeader(std::string_view name, std::string_view) override { calls->push_back(std::string(name)); }
        void LoadURL(std::string_view url) override { calls->push_back(std::string(url)); }
        void SetMargins(const Engine::WebViewMargins&) override { calls->push_back("margins"); }
        void SetVisibility(bool) override { calls->push_back("visible"); }
    };
    std::vector<std::string> calls;
    // Installed before Init, since Init is where the native view is made.
    WebViewComponent::SetFactory([&calls](Engine::WebViewCallbacks) { return std::make_unique<Recorder>(&calls); });
    view->Init(nullptr, nullptr);
    view->ClearCustomHeaders();
    view->LoadURL("https://example.invalid/");
    // The exact match also shows that Init itself makes no calls on the native view.
    EXPECT_EQ(calls, (std::vector<std::string>{"clear", "https://example.invalid/"}));
    // The address went to the recorder, so no headless view fetched anything.
    EXPECT_TRUE(server.Requests().empty());
}

} // namespace
