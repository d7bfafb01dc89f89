#pragma once
// Where the client keeps what it writes on the device: the persistent data folder
// (downloaded bundles, the checksum list, the master data folder) and, in a
// sub-folder of its own, the preference store.
//
// Set once by the executable at start-up (a test sets its own temporary folder)
// before anything reads it, and before other threads start; afterwards it is only
// read. Paths are UTF-8 text, as the client builds them ("folder" + "/" + name).

#include <string>

namespace Engine {

class DataPaths {
public:
    // Makes `folder` the persistent data folder, creating it and its parents when
    // missing. Stored as an absolute path without a trailing "/". Throws
    // IOException when the folder cannot be created, ArgumentException when empty.
    // A later call replaces the folder (a test per temporary folder).
    static void SetPersistentDataPath(const std::string& folder);

    // The persistent data folder; throws InvalidOperationException before it is set.
    static std::string PersistentDataPath();
    static bool HasPersistentDataPath();

    // The preference store's file: PersistentDataPath() + "/Preferences/preferences.db".
    // It sits in a sub-folder because the client clears every file directly in the
    // persistent data folder (the cache clear) and must not take the preferences,
    // the installation's identity among them, with it.
    static std::string PreferencesFile();

    // Forgets the folder (tests).
    static void Reset();
};

} // namespace Engine
