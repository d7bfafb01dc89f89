// The web view component of the page dialogs: page messages, screen margins,
// which pages carry the identity, and the help page's anchors.
#include "src/Common/WebView/View/WebViewObject.h"
#include "src/Common/WebView/Repository/HelpFragment.h"
#include "tests/src/Common/WebView/WebViewFixture.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/services/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace WebViewTests {
namespace {

using Quarn::Domain::WebView::Repository::HelpFragment;
using Quarn::Presentation::WebView::View::WebViewObject;
using Quarn::Presentation::WebView::View::WebViewObjectExtensions;
using Quarn::Presentation::WebView::View::WebViewUtils;

// Feeds the web view component page messages, screen rectangles and addresses, and checks what it
// opens, computes or refuses. The fixture puts a loopback HTTPS server in place as the API base
// before a test body runs, so the identity tests build their addresses from that server's port.
// MakeView yields a component that has not been initialised, which is enough for messages and is
// the very state the load test needs. Opened addresses and log entries are the observable results.
class WebViewObjectTest : public WebViewFixture {
protected:
    Engine::Handle<WebViewObject> MakeView() {
        const auto object = Engine::GameObject::Create<Engine::RectTransform>("Page");
        return object->AddComponent<WebViewObject>();
    }
};

TEST_F(WebViewObjectTest, OnlyALinkToAnHttpOrHttpsAddressOpens) {
    struct Case {
        const char* message;
        const char* opened; // null: nothing opens
    };
    // The data is judged after JSON decoding. In the third row the decoded quotes are dropped, so
    // exa"mple.com/"x" opens as example.com/x; in the fourth the bell and the line feed vanish,
    // leaving ab. The last two rows are not JSON objects at all.
    const std::vector<Case> cases{
        {R"j({"action":"link","data":"https://example.com/a?b=1"})j", "https://example.com/a?b=1"},
        {R"j({"action":"link","data":"http://example.com/"})j", "http://example.com/"},
        {R"j({"action":"link","data":"https://exa\"mple.com/\"x\""})j", "https://example.com/x"},
        {R"j({"action":"link","data":"https://example.com/\u0007a\nb"})j", "https://example.com/ab"},
        {R"j({"action":"link","data":"javascript:alert(1)"})j", nullptr},
        {R"j({"action":"link","data":"intent://scan/#Intent;scheme=zxing;end"})j", nullptr},
        {R"j({"action":"link","data":"file:///etc/passwd"})j", nullptr},
        {R"j({"action":"link","data":"https://user@example.com/"})j", nullptr},
        {R"j({"action":"link"})j", nullptr},
        {R"j({"action":"close","data":"https://example.com/"})j", nullptr},
        {R"j({"data":"https://example.com/"})j", nullptr},
        {R"j(not json)j", nullptr},
        {R"j(["link","https://example.com/"])j", nullptr},
    };
    const auto view = MakeView();
    for (const auto& c : cases) {
        // The list of opened addresses grows over the whole loop, so each row is measured against
        // the count just before its own message.
        const std::size_t before = Engine::Application::OpenedUrls().size();
        view->OnCallBack(c.message);
        const auto& opened = Engine::Application::OpenedUrls();
        if (c.opened != nullptr) {
            ASSERT_EQ(opened.size(), before + 1) << c.message;
            EXPECT_EQ(opened.back(), c.opened) << c.message;
        } else {
            EXPECT_EQ(opened.size(), before) << c.message;
        }
    }
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "not a JSON object"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "not an http or https address"));
}

TEST_F(WebViewObjectTest, MarginsOfTheCornersOnTheScreen) {
    // The corners are cut to whole pixels before the subtraction: the top is 750 - 600 = 150 and
    // the right 1334 - 900 = 434. Subtracting first and cutting afterwards would give 149 and 433.
    EXPECT_EQ(WebViewUtils::ToMargins(100.7f, 600.2f, 900.9f, 50.5f, 1334, 750),
              WebViewUtils::Margins(100, 150, 434, 50));
    EXPECT_EQ(WebViewUtils::ToMargins(0.0f, 750.0f, 1334.0f, 0.0f, 1334, 750), WebViewUtils::Margins(0, 0, 0, 0));

    Engine::Screen::SetResolution(1334, 750, false);
    const auto root = Engine::GameObject::Create<Engine::RectTransform>("Screen");
    root->AddComponent<Engine::Canvas>()->SetRenderMode(Engine::Canvas::RenderMode::ScreenSpaceOverlay);
    const auto child = Engine::GameObject::Create<Engine::RectTransform>("Full", root->transform());
    const auto rect = child->GetComponent<Engine::RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    // The canvas must have taken the screen size before the corners of the stretched child are
    // read.
    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(WebViewUtils::ToMargins(*rect), WebViewUtils::Margins(0, 0, 0, 0));
    // The offsets move the edges inwards from the anchors: the right edge lands at 1334 - 434 =
    // 900 and the top at 750 - 150 = 600, the same rectangle as in the plain numbers above.
    rect->SetOffsetMin({100.0f, 50.0f});
    rect->SetOffsetMax({-434.0f, -150.0f});
    EXPECT_EQ(WebViewUtils::ToMargins(*rect), WebViewUtils::Margins(100, 150, 434, 50));
}

TEST_F(WebViewObjectTest, TheIdentityGoesOnlyToTheGameServersOwnHttpsOrigin) {
    const std::string port = std::to_string(server.Port());
    EXPECT_TRUE(WebViewObjectExtensions::IsIdentityAddress(server.Url("/v1/Webview/Help")));
    // The scheme is compared without regard to case, and the next address shows that a path is not
    // required.
    EXPECT_TRUE(WebViewObjectExtensions::IsIdentityAddress("HTTPS://127.0.0.1:" + port + "/v1/x"));
    EXPECT_TRUE(WebViewObjectExtensions::IsIdentityAddress("https://127.0.0.1:" + port));
    EXPECT_FALSE(WebViewObjectExtensions::IsIdentityAddress("http://127.0.0.1:" + port + "/v1/x"));
    EXPECT_FALSE(WebViewObjectExtensions::IsIdentityAddress("https://127.0.0.1:1/v1/x"));
    // Without a port an https address means 443, which is not the port the server listens on.
    EXPECT_FALSE(WebViewObjectExtensions::IsIdentityAddress("https://127.0.0.1/v1/x"));
    EXPECT_FALSE(WebViewObjectExtensions::IsIdentityAddress("https://localhost:" + port + "/v1/x"));
    // Everything before the @ is user information, so the host of this address is evil.example; in
    // the next one the server's address is merely part of the query.
    EXPECT_FALSE(WebViewObjectExtensions::IsIdentityAddress("https://127.0.0.1:" + port + "@evil.example/"));
    EXPECT_FALSE(WebViewObjectExtensions::IsIdentityAddress("https://evil.example/?https://127.0.0.1:" + port));
    EXPECT_FALSE(WebViewObjectExtensions::IsIdentityAddress("Webview/Help"));
}

TEST_F(WebViewObjectTest, ALoadBeforeInitIsDropped) {
    const auto view = MakeView();
    view->LoadURL(server.Url("/v1/Webview/Help"));
    // The frames give a request time to reach the server; without them the empty request list
    // would prove nothing.
    Frames(5);
    EXPECT_FALSE(view->IsInitialized());
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HelpFragmentTest, AnchorsOfTheHelpPage) {
    EXPECT_EQ(HelpFragment::GetFragment(HelpFragment::eFragment::Supporter), "#8");
    EXPECT_EQ(HelpFragment::GetFragment(HelpFragment::eFragment::None), "");
    // A value without an anchor gives the same empty text as None.
    EXPECT_EQ(HelpFragment::GetFragment(static_cast<HelpFragment::eFragment>(7)), "");
}

} // namespace
} // namespace WebViewTests
