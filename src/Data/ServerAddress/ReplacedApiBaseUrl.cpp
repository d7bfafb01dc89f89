/*
 * Keeps a replacement for the API base address in one process-wide state that is mirrored in the
 * preference store. Load brings the stored text into memory, while Replace and Reset change memory
 * first and then let Save write it out. GetUrl chooses between that text and the caller's default.
 * The form is checked there and not when the text is set, so Url can return an address that GetUrl
 * passes over.
 */
#include "src/Data/ServerAddress/ReplacedApiBaseUrl.h"

#if QUARN_DEVELOPMENT_BUILD

#include "src/Api/Url/UrlDefine.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/Data/ServerAddress/Global.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/storage/PlayerPrefs.h"

namespace Config::Debug {

namespace {

struct State {
    std::string url;
    // Tells "not read yet" from "read, and no override stored"; url is empty in both cases.
    bool loaded = false;
};

State& Current() {
    static Engine::ProcessGlobal<State> s_State{"the API address override"};
    return s_State.Get();
}

} // namespace

const std::string& ReplacedApiBaseUrl::Url() { return Current().url; }

std::string ReplacedApiBaseUrl::GetUrl(std::string_view iDefaultUrl) {
    const std::string& url = Current().url;
    if (url.empty()) return std::string(iDefaultUrl);
    if (!Const::Global::IsSecureServerAddress(url)) {
        Engine::Log::Warning("The stored API address override is not \"https://\" and a host; the built-in "
                             "server is used instead.");
        return std::string(iDefaultUrl);
    }
    return url;
}

void ReplacedApiBaseUrl::Replace(std::string_view iUrl) {
    Current().url = std::string(iUrl);
    // Memory now holds the newest value, so GetApiBaseUrl must not run Load over it.
    Current().loaded = true;
    Save();
}

void ReplacedApiBaseUrl::Reset() {
    Current().url.clear();
    Current().loaded = true;
    Save();
}

void ReplacedApiBaseUrl::Save() {
    Quarn::Application::SaveData::PlayerPrefsUtil::SetString(URL_REPLACE_DEBUG, Current().url);
    // Saves the store as well.
    GlobalData::Get().DeleteMasterData();
    UrlDefine::ClearUrlDic();
}

void ReplacedApiBaseUrl::Load() {
    // Before the preference store is open there is nothing to read; the next use
    // tries again.
    if (Engine::PlayerPrefs::Bound() == nullptr) return;
    const std::string stored = Quarn::Application::SaveData::PlayerPrefsUtil::GetString(URL_REPLACE_DEBUG, "");
    if (!stored.empty()) Current().url = stored;
    Current().loaded = true;
}

bool ReplacedApiBaseUrl::IsLoaded() { return Current().loaded; }

void ReplacedApiBaseUrl::ForgetLoaded() { Current() = State{}; }

} // namespace Config::Debug

#endif
