#pragma once
// The build's settings: named texts read from one file of the built-in resources
// ("settings/settings.json", a JSON object whose members are all texts). It holds
// what a build is configured with rather than what the code states: the cipher
// keys, the client salt shared with the game server, the application version, and
// later the server addresses.
//
// The file is read once at start-up, checked against the table of required
// settings (SettingNames below), and installed for the run. A missing or unreadable
// file, text that is not a JSON object of texts, or a setting the load requires
// that is absent or of the wrong form is a SettingsException naming the file and
// the setting, thrown by the load. The executable then checks every required
// setting (CheckRequired: the keys, the pad and the server addresses too), so the
// client stops at start-up with a clear message instead of failing at first use.
// Messages never carry a setting's value: several of them are keys.
//
// Install at start-up, before anything reads the settings, on the main thread;
// afterwards the installed settings are only read.

#include "engine/base/Exceptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace App {

class SettingsException : public Engine::Exception {
public:
    explicit SettingsException(const std::string& message) : Engine::Exception(message) {}
};

// The names of the settings in the file. Every name listed here is required when
// the file is loaded (see Settings.cpp for the form each must have).
namespace SettingNames {
// The application's version text (for example "1.2.3"), sent with every request.
inline constexpr std::string_view ApplicationVersion = "ApplicationVersion";
// The 40-character salt mixed into the identity hash; the game server holds the same.
inline constexpr std::string_view CheckSalt = "CheckSalt";
// The cipher key and IV (32 ASCII characters each) of the encrypted preferences.
// Fixed for the life of an installation: what was stored can only be read back
// with the same pair.
inline constexpr std::string_view EncryptedPlayerPrefsKey = "EncryptedPlayerPrefsKey";
inline constexpr std::string_view EncryptedPlayerPrefsIv = "EncryptedPlayerPrefsIv";
// The cipher key and IV (32 printable ASCII characters each) of the master data
// files kept on the device (App::LocalFileSystem).
inline constexpr std::string_view LocalFileSystemKey = "LocalFileSystemKey";
inline constexpr std::string_view LocalFileSystemIv = "LocalFileSystemIv";
// The two halves (32 letters and digits each, key first) of the 64-byte pad the
// content server scrambles its bundle files with; fixed by the server's files.
inline constexpr std::string_view AssetBundlePadKey = "AssetBundlePadKey";
inline constexpr std::string_view AssetBundlePadIv = "AssetBundlePadIv";
// The servers the client talks to, each a secure address made of "https://" and a
// host (and port), without a trailing "/": the game API server, the content server
// of the asset bundles, and the outside help-form service.
//
// The cipher settings, the pad and the addresses are checked by CheckRequired at
// start-up and again where they are read, not by the load: a test may load a file
// without them.
inline constexpr std::string_view ApiBaseUrl = "ApiBaseUrl";
inline constexpr std::string_view AssetServerUrl = "AssetServerUrl";
inline constexpr std::string_view ContactServerUrl = "ContactServerUrl";
// Whether quarn starts the local development server and talks to it instead
// of the two servers above: "on" (the default when absent) or "off". Optional,
// unlike the names above; read by the executable only.
inline constexpr std::string_view LocalServer = "LocalServer";
// The font file the texts are shown in (DefaultFont.h); the packaged Noto Sans
// CJK when absent. Checked where it is read, at start-up.
inline constexpr std::string_view FontPath = "FontPath";
// The largest answer the game server may send, in bytes (decimal digits): one
// limit for API answers (16 MiB when absent) and one for master tables, which
// are larger (64 MiB when absent). Read by the request connector (AnswerLimit.h).
inline constexpr std::string_view ApiAnswerMaxBytes = "ApiAnswerMaxBytes";
inline constexpr std::string_view MasterTableAnswerMaxBytes = "MasterTableAnswerMaxBytes";
// The attribution service's tokens: the app's (12 lower-case letters and
// digits) and those of the five events the client reports to it (6 each).
// Issued by the service; read in one place (App::AttributionTokens), never
// logged. Checked by CheckRequired at start-up.
inline constexpr std::string_view AttributionAppToken = "AttributionAppToken";
inline constexpr std::string_view AttributionPurchaseToken = "AttributionPurchaseToken";
inline constexpr std::string_view AttributionComebackUserToken = "AttributionComebackUserToken";
inline constexpr std::string_view AttributionLevel40Token = "AttributionLevel40Token";
inline constexpr std::string_view AttributionStoryClear1_3Token = "AttributionStoryClear1_3Token";
inline constexpr std::string_view AttributionStoryClear5_1Token = "AttributionStoryClear5_1Token";
} // namespace SettingNames

class Settings {
public:
    // Reads and checks the settings file. Throws SettingsException.
    static Settings FromFile(const std::string& path);
    // Checks the JSON text of a settings file; `origin` names it in messages.
    // Throws SettingsException.
    static Settings FromText(std::string_view jsonText, std::string_view origin);

    // Where the settings file of the built-in resources lies below `resourcesDir`.
    static std::string DefaultPath(std::string_view resourcesDir);

    // Checks every required setting of SettingNames for its presence and form, the
    // ones the load checks among them. Throws one SettingsException naming the file
    // and each faulty setting (never a value).
    void CheckRequired() const;

    // The form of a server address setting: "https://" and a host, optionally
    // ":" and a port, nothing after it.
    static bool IsSecureServerAddress(std::string_view address);

    // The text of a setting; SettingsException when the file has no such setting.
    const std::string& GetString(std::string_view name) const;
    bool Has(std::string_view name) const;
    // The file (or other origin) the settings came from.
    const std::string& Origin() const { return m_Origin; }

    // The settings of the run. Install replaces the installed ones (a test may
    // install its own); Current throws InvalidOperationException before any were
    // installed.
    static void Install(Settings settings);
    static const Settings& Current();
    static bool IsInstalled();
    static void Uninstall();
    // How many times settings were installed in this process (never reset): a
    // reader that keeps what it took from the installed settings tells by it
    // whether they were replaced since.
    static std::uint64_t InstallCount();

private:
    Settings() = default;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };

    std::string m_Origin;
    std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> m_Values;
};

} // namespace App
