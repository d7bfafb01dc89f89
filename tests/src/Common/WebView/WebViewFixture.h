#pragma once
// The dialog world of the modal tests with the game API on a loopback HTTPS
// server (its address is the API base), the page templates registered and an
// identity in the local user data.

#include "src/Api/Url/UrlDefine.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Settings/Settings.h"
#include "src/Common/WebView/Modal/WebViewDialogTemplates.h"
#include "tests/src/Common/Modal/ModalFixture.h"
#include "tests/support/FramePump.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSettings.h"

#include "engine/net/WebRequest.h"
#include "engine/services/WebView.h"

#include <string>

namespace WebViewTests {

class WebViewFixture : public ModalTests::ModalFixture {
protected:
    WebViewFixture() : server(certificate) {
        Engine::WebRequest::SetExtraCaFile(certificate.CaFile());
        App::Settings::Install(
            TestSupport::BuildSettingsWith({{std::string(App::SettingNames::ApiBaseUrl), server.Url("")}}));
        UrlDefine::ClearUrlDic();
        auto& user = GlobalData::Get().localUserData;
        user.set_user_id("1001");
        user.set_uuid("0f8fad5b-d9cb-469f-a165-70867728950e");
        user.set_uuid_check("5d41402abc4b2a76b9719d911017c592");
        user.master_version = 77;
        user.assetbundle_version = 9;
        Quarn::Presentation::WebView::Modal::RegisterWebViewDialogTemplates();
    }
    ~WebViewFixture() override {
        // The runtime closes its kept connections, so the server need not wait for them.
        runtime.reset();
        UrlDefine::ClearUrlDic();
    }

    static Engine::HeadlessWebView* Native(const Engine::WebViewComponent& view) {
        return dynamic_cast<Engine::HeadlessWebView*>(view.native());
    }
    bool WaitLoaded(const Engine::WebViewComponent& view) {
        return TestSupport::PumpUntil([this] { Frame(); },
                                      [&view] { return Native(view) != nullptr && !Native(view)->isLoading(); });
    }
    // The path and query after the API base and "/v1/".
    std::string Page(const std::string& pathAndQuery) const { return server.Url("/v1/" + pathAndQuery); }

    TestSupport::LoopbackCertificate certificate;
    TestSupport::LoopbackServer server;
};

} // namespace WebViewTests
