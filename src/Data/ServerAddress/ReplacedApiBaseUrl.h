#pragma once
// The developer tools' override of the API base address: while set, every request
// goes to this server instead of the configured one. Kept in the preference store
// under "URL_REPLACE_DEBUG".
//
// Development builds only: in a production build the class does not exist, so no
// stored preference can redirect the client's traffic (and its identity headers)
// to another host.
//
// Main thread only.

#if QUARN_DEVELOPMENT_BUILD

#include <string>
#include <string_view>

namespace Config::Debug {

class ReplacedApiBaseUrl {
public:
    ReplacedApiBaseUrl() = delete;

    static constexpr std::string_view URL_REPLACE_DEBUG = "URL_REPLACE_DEBUG";

    // The override; the empty text when none is set.
    static const std::string& Url();

    // Url when it is set and a secure address ("https://" and a host); otherwise
    // iDefaultUrl. An override of another form is ignored with a warning: the
    // identity headers of every request must not travel unencrypted.
    static std::string GetUrl(std::string_view iDefaultUrl);

    // Url = iUrl, then Save. Reset: Url = "", then Save.
    static void Replace(std::string_view iUrl);
    static void Reset();

    // Stores Url under URL_REPLACE_DEBUG, deletes the local master data (it belongs
    // to the previous server) and drops the built URL table, so that the next
    // request address is built from the new base.
    static void Save();

    // Reads URL_REPLACE_DEBUG (absent reads as ""); a non-empty value becomes Url.
    static void Load();

    // Whether Load has run since start-up (or since ForgetLoaded).
    static bool IsLoaded();
    // Forgets the override in memory, so the next use loads it again (tests).
    static void ForgetLoaded();
};

} // namespace Config::Debug

#endif
