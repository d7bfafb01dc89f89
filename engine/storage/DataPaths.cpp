/*
 * Keeps the one persistent data folder in a static that the other paths are built from. It must be
 * set before PersistentDataPath or PreferencesFile is called, as both throw without it.
 */
#include "engine/storage/DataPaths.h"

#include "engine/base/Exceptions.h"
#include "engine/base/ProcessState.h"
#include "engine/storage/Files.h"
#include "engine/storage/IOException.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace Engine {

namespace {

std::optional<std::string> s_persistentDataPath;

} // namespace

void DataPaths::SetPersistentDataPath(const std::string& folder) {
    if (folder.empty()) throw ArgumentException("The persistent data folder must not be empty.");
    std::error_code error;
    // A relative folder is resolved now, so a later change of working directory does not move it.
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error) throw IOException("Resolving the persistent data folder \"" + folder + "\" failed: " + error.message());
    absolute = absolute.lexically_normal();
    // "/data/x/../y/" ends up as "/data/y"; the loop stops at one character, so the root stays
    // "/".
    std::string text = absolute.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    // Created before it is stored, so a failure here leaves the earlier folder in force.
    Files::CreateDirectory(text);
    if (!s_persistentDataPath) {
        RegisterProcessStateReset("the persistent data folder", [] { s_persistentDataPath.reset(); });
    }
    s_persistentDataPath = std::move(text);
}

std::string DataPaths::PersistentDataPath() {
    if (!s_persistentDataPath) {
        throw InvalidOperationException(
            "The persistent data folder is not set: call DataPaths::SetPersistentDataPath at start-up.");
    }
    return *s_persistentDataPath;
}

bool DataPaths::HasPersistentDataPath() { return s_persistentDataPath.has_value(); }

std::string DataPaths::PreferencesFile() { return PersistentDataPath() + "/Preferences/preferences.db"; }

void DataPaths::Reset() { s_persistentDataPath.reset(); }

} // namespace Engine
