#pragma once
// The key-value preference store: small settings and identity values that persist
// across launches. Each key holds one value of one of three types: a 32-bit
// integer, a 32-bit float or a text. A key written with one type and read with
// another gives the reader's default.
//
// Writes (Set..., DeleteKey, DeleteAll) are visible at once and reach the disk only
// with Save(), which commits them all in one transaction of the SQLite file. A
// crash, a kill or a power loss before Save() loses only the writes made since the
// last successful Save(), never what was saved before, and never leaves a
// half-written file. The owner calls Save() at shut-down; the destructor does not
// save, so a path that tears the store down after a failure commits nothing.
//
// The file is SQLite in write-ahead-log mode with full synchronisation (every
// commit is flushed to the disk before Save() returns) and an exclusive lock held
// for the store's lifetime, so one process at a time owns a store: a second store
// on the same file fails to open. A file that is not a preference store (not an
// SQLite database, a damaged one, another schema) is moved aside next to the file
// as "<file>.corrupt-<n>", kept for inspection, logged as an error, and a fresh
// store is started in its place.
//
// One store per run, used from the main thread only.

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class PreferenceStore {
public:
    // Opens the store at `filePath`, creating the file (and its folder) when
    // missing, and reads every value into memory. Throws IOException when the file
    // cannot be opened or created (no permission, a folder in the way, the store in
    // use by another process) or a damaged file cannot be moved aside.
    explicit PreferenceStore(const std::string& filePath);
    // Closes the file; writes not saved are dropped (and a warning is logged).
    // Unbinds the store from PlayerPrefs when it is the bound one.
    ~PreferenceStore();

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    PreferenceStore(PreferenceStore&&) = delete;
    PreferenceStore& operator=(PreferenceStore&&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Each replaces the key's value, whatever its type was.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every write since the last successful Save() in one transaction.
    // True when there was nothing to save or the commit reached the disk. On a
    // failure (disk full, an I/O error) logs the error, leaves the file as it was
    // and keeps the writes pending, so a later Save() tries again; returns false.
    bool Save();
    bool HasUnsavedChanges() const;

    const std::string& FilePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Engine
