#pragma once
// Whole-file access to files the client keeps on the device (master data, the
// bundle checksum list, downloaded bundles). Paths are UTF-8 text.
//
// Every whole-file write is an atomic replace: the bytes go to a temporary file in
// the target's folder, which is flushed to the disk and then renamed over the
// target, and the folder is flushed too. An interrupted or failed write therefore
// leaves either the previous file whole or the new one whole, never a mix, and no
// temporary file is left behind by a write that fails with an error. One cut short
// by a kill or a power loss leaves its temporary file, which the client's start-up
// sweep removes (TemporaryFiles).
//
// Errors: a file that does not exist reads as std::nullopt (Delete answers false);
// every other failure of the file system (no permission, disk full, a folder where
// a file was expected, a missing parent folder on write) throws IOException naming
// the path and the cause, since the caller must know its data did not arrive.
//
// Synchronous; no shared state, so any thread may call it, though the client
// calls it from the main thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Files {
public:
    // Whether `path` names an existing regular file (a folder answers false).
    static bool Exists(const std::string& path);
    static bool DirectoryExists(const std::string& path);

    // The whole file; std::nullopt when it does not exist. Text is returned as the
    // stored bytes (UTF-8), unchanged.
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path);
    static std::optional<std::string> ReadAllText(const std::string& path);

    // Creates or atomically replaces the file with exactly these bytes. The
    // folder must exist. An existing file's permissions are kept.
    static void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes);
    static void WriteAllText(const std::string& path, std::string_view text);

    // Appends to the file (creating it when missing) and flushes it to the disk. An
    // append that fails with an error is undone, leaving the file as it was; a crash
    // in the middle of one can leave its text cut short at the end of the file, so a
    // reader of an appended list must accept a cut last line.
    static void AppendAllText(const std::string& path, std::string_view text);

    // Deletes the file; false when there was none. A folder is not deleted (throws).
    static bool Delete(const std::string& path);

    // Creates the folder and any missing parents; nothing when it exists. Throws
    // when a file stands in the way or the folder cannot be made.
    static void CreateDirectory(const std::string& path);

    // Deletes the folder with everything in it; false when there was none.
    static bool DeleteDirectory(const std::string& path);

    // Full paths (folder + "/" + name) of the regular files directly inside the
    // folder, sorted by name; sub-folders and their content are not listed. A
    // missing folder lists nothing.
    static std::vector<std::string> ListFiles(const std::string& folder);
};

} // namespace Engine
