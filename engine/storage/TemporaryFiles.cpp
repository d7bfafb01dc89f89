/*
 * Builds and recognises the names of temporary files and deletes those whose writer is gone.
 * NameFor and WriterOf mirror each other, so a change to the form in one must be made in the
 * other. Sweep walks one folder, asks WriterOf for the process id in each name and IsRunning
 * whether that process exists, and only then looks at the file itself.
 */
#include "engine/storage/TemporaryFiles.h"

#include "engine/base/Log.h"
#include "engine/storage/IOException.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

// A long target name is cut so that the marker and both numbers still fit within the usual file
// name limit of 255 bytes.
constexpr std::size_t kMaxNameBytes = 64;
constexpr std::string_view kMarker = ".tmp-";

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Signal 0 delivers nothing and only checks that the process exists; EPERM means it exists but
// belongs to another user. Zero and negative ids are refused first because kill would take them as
// process groups, and ids above INT_MAX because the cast to pid_t would change them.
bool IsRunning(long pid) {
    if (pid <= 0 || pid > INT_MAX) return false;
    if (pid == static_cast<long>(::getpid())) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Closes the folder on every path out of Sweep.
class FolderHandle {
public:
    explicit FolderHandle(DIR* dir) : m_dir(dir) {}
    ~FolderHandle() {
        if (m_dir != nullptr) ::closedir(m_dir);
    }
    // A copy would close the same DIR twice.
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    DIR* Get() const { return m_dir; }

private:
    DIR* m_dir;
};

} // namespace

std::string TemporaryFiles::NameFor(std::string_view fileName, long pid, std::uint64_t number) {
    std::string name = ".";
    name += fileName.substr(0, kMaxNameBytes);
    name += kMarker;
    name += std::to_string(pid);
    name += '-';
    name += std::to_string(number);
    return name;
}

// Parses from the right, so a target name may itself contain dashes or the marker. For
// ".save.db.tmp-412-7" the last dash precedes "7", the marker is at index 8, and the digits after
// it give 412.
std::optional<long> TemporaryFiles::WriterOf(std::string_view fileName) {
    if (fileName.size() < 2 || fileName.front() != '.') return std::nullopt;
    const std::size_t dash = fileName.rfind('-');
    if (dash == std::string_view::npos || !AllDigits(fileName.substr(dash + 1))) return std::nullopt;
    const std::string_view head = fileName.substr(0, dash);
    const std::size_t marker = head.rfind(kMarker);
    // The target name lies between the leading dot and the marker, so its length is marker - 1: it
    // must be 1 to 64 bytes, as NameFor cuts it.
    if (marker == std::string_view::npos || marker < 2 || marker - 1 > kMaxNameBytes) return std::nullopt;
    const std::string_view pid = head.substr(marker + kMarker.size());
    if (!AllDigits(pid)) return std::nullopt;
    long value = 0;
    const auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), value);
    // A number too large for a process id still has the form; no process has it.
    if (error == std::errc::result_out_of_range) return LONG_MAX;
    if (error != std::errc() || end != pid.data() + pid.size()) return std::nullopt;
    return value;
}

TemporaryFiles::Swept TemporaryFiles::Sweep(const std::string& folder) {
    Swept swept;
    FolderHandle dir(::opendir(folder.c_str()));
    if (dir.Get() == nullptr) {
        if (errno == ENOENT) return swept;
        throw IOException("Sweeping the folder \"" + folder + "\" failed: " + ErrorText(errno));
    }
    // The descriptor belongs to the DIR and is closed with it, so it must not be closed
    // separately.
    const int dirFd = ::dirfd(dir.Get());
    for (;;) {
        // readdir returns null both at the end and on an error; only errno, cleared beforehand,
        // tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(dir.Get());
        if (entry == nullptr) {
            if (errno != 0) throw IOException("Sweeping the folder \"" + folder + "\" failed: " + ErrorText(errno));
            break;
        }
        const std::string_view name = entry->d_name;
        const auto writer = WriterOf(name);
        if (!writer || IsRunning(*writer)) continue;
        // Only the regular files a write makes; a link or folder of that name is
        // not ours to remove.
        struct stat info {};
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlinkat(dirFd, entry->d_name, 0) != 0) {
            // ENOENT means that something else removed the file first, so it is neither logged nor
            // counted.
            if (errno != ENOENT) {
                Log::Warning("Removing the leftover temporary file \"" + folder + "/" + std::string(name) +
                             "\" failed: " + ErrorText(errno));
            }
            continue;
        }
        ++swept.files;
        swept.bytes += static_cast<std::uint64_t>(info.st_size);
    }
    return swept;
}

} // namespace Engine
