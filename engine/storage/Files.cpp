#include "engine/storage/Files.h"

#include "engine/storage/IOException.h"
#include "engine/storage/TemporaryFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

namespace fs = std::filesystem;

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

[[noreturn]] void Fail(std::string_view action, const std::string& path, int error) {
    throw IOException(std::string(action) + " \"" + path + "\" failed: " + ErrorText(error));
}

// Closes the descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    // The close result matters after writes: some file systems report a failed
    // write only here.
    int Close() {
        if (m_fd < 0) return 0;
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// 0, or the errno of the failed write.
int WriteFully(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const std::size_t chunk = std::min<std::size_t>(size, std::size_t{1} << 30);
        const ssize_t written = ::write(fd, data, chunk);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// 0, or the errno of the failed fsync.
int SyncRetrying(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

std::string FolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Flushes a folder so the names created, renamed or removed in it survive a power
// loss. File systems that cannot flush folders answer EINVAL, which means there is
// nothing more to do.
int SyncFolder(const std::string& folder) {
    FileDescriptor fd(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (!fd.Valid()) return errno;
    const int error = SyncRetrying(fd.Get());
    return error == EINVAL ? 0 : error;
}

std::optional<std::string> ReadWhole(const std::string& path) {
    FileDescriptor fd(OpenRetrying(path.c_str(), O_RDONLY));
    if (!fd.Valid()) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        Fail("Reading", path, errno);
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) Fail("Reading", path, errno);
    if (S_ISDIR(info.st_mode)) Fail("Reading", path, EISDIR);

    // Read straight into the text, sized by the file; a file that grows
    // meanwhile is read to its end, one that shrinks to where it stops.
    std::string content(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : std::size_t{0}, '\0');
    std::size_t filled = 0;
    for (;;) {
        // Once the text is full, a small read tells whether the file goes on
        // (it grew, or its size was not known) before the text is made larger.
        char probe[4096];
        const bool full = filled == content.size();
        const std::size_t room = full ? sizeof probe : std::min<std::size_t>(content.size() - filled, 1u << 30);
        const ssize_t got = ::read(fd.Get(), full ? probe : content.data() + filled, room);
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail("Reading", path, errno);
        }
        if (got == 0) break;
        if (full) {
            content.resize(filled + std::max<std::size_t>(filled / 2, sizeof probe));
            std::memcpy(content.data() + filled, probe, static_cast<std::size_t>(got));
        }
        filled += static_cast<std::size_t>(got);
    }
    content.resize(filled);
    return content;
}

// The one way whole files are written; see the header for the guarantees.
void ReplaceAtomically(const std::string& path, const char* data, std::size_t size) {
    const std::string folder = FolderOf(path);
    const std::string name = fs::path(path).filename().string();
    if (name.empty()) Fail("Writing", path, EISDIR);

    // The temporary file's name stays short enough for any file system and unique
    // within the process; O_EXCL steps past a leftover of an earlier crash, which
    // the start-up sweep removes (TemporaryFiles).
    static std::atomic<std::uint64_t> s_counter{0};
    const long pid = static_cast<long>(::getpid());
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = (fs::path(folder) / TemporaryFiles::NameFor(name, pid, s_counter.fetch_add(1))).string();
        fd = OpenRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno != EEXIST) Fail("Writing", path, errno);
    }
    if (fd < 0) Fail("Writing", path, EEXIST);
    FileDescriptor file(fd);

    const auto discard = [&](int error) {
        file.Close();
        ::unlink(temporary.c_str());
        Fail("Writing", path, error);
    };

    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        if (::fchmod(file.Get(), existing.st_mode & 07777) != 0) discard(errno);
    }
    if (const int error = WriteFully(file.Get(), data, size)) discard(error);
    if (const int error = SyncRetrying(file.Get())) discard(error);
    if (const int error = file.Close()) discard(error);
    if (::rename(temporary.c_str(), path.c_str()) != 0) discard(errno);
    // The new content is in place; only its survival of a power loss is unsure.
    if (const int error = SyncFolder(folder)) Fail("Flushing the folder of", path, error);
}

} // namespace

bool Files::Exists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool Files::DirectoryExists(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::optional<std::vector<std::uint8_t>> Files::ReadAllBytes(const std::string& path) {
    std::optional<std::string> content = ReadWhole(path);
    if (!content) return std::nullopt;
    return std::vector<std::uint8_t>(content->begin(), content->end());
}

std::optional<std::string> Files::ReadAllText(const std::string& path) { return ReadWhole(path); }

void Files::WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    ReplaceAtomically(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void Files::WriteAllText(const std::string& path, std::string_view text) {
    ReplaceAtomically(path, text.data(), text.size());
}

void Files::AppendAllText(const std::string& path, std::string_view text) {
    bool created = false;
    int raw = OpenRetrying(path.c_str(), O_WRONLY | O_APPEND);
    if (raw < 0 && errno == ENOENT) {
        raw = OpenRetrying(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0666);
        created = raw >= 0;
    }
    FileDescriptor fd(raw);
    if (!fd.Valid()) Fail("Appending to", path, errno);

    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) Fail("Appending to", path, errno);
    int error = WriteFully(fd.Get(), text.data(), text.size());
    if (error == 0) error = SyncRetrying(fd.Get());
    if (error != 0) {
        // Undo a partial append so the file keeps only whole earlier content.
        if (::ftruncate(fd.Get(), info.st_size) == 0) SyncRetrying(fd.Get());
        Fail("Appending to", path, error);
    }
    if (const int closeError = fd.Close()) Fail("Appending to", path, closeError);
    if (created) {
        if (const int syncError = SyncFolder(FolderOf(path))) Fail("Flushing the folder of", path, syncError);
    }
}

bool Files::Delete(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    if (errno == ENOENT || errno == ENOTDIR) return false;
    Fail("Deleting", path, errno);
}

void Files::CreateDirectory(const std::string& path) {
    if (path.empty()) Fail("Creating the folder", path, ENOENT);
    // Made one level at a time so each new level's parent can be flushed: a folder
    // made just before a power loss must not vanish under the files saved into it.
    fs::path built;
    for (const fs::path& part : fs::path(path)) {
        if (part.empty()) continue;
        built /= part;
        if (part == "/" || part == "." || part == "..") continue;
        const std::string level = built.string();
        if (::mkdir(level.c_str(), 0777) == 0) {
            if (const int error = SyncFolder(FolderOf(level))) Fail("Creating the folder", path, error);
            continue;
        }
        const int error = errno;
        if (error != EEXIST) Fail("Creating the folder", path, error);
        struct stat info {};
        if (::stat(level.c_str(), &info) != 0) Fail("Creating the folder", path, errno);
        if (!S_ISDIR(info.st_mode)) Fail("Creating the folder", path, ENOTDIR);
    }
}

bool Files::DeleteDirectory(const std::string& path) {
    std::error_code error;
    const auto status = fs::symlink_status(path, error);
    if (error) {
        if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) return false;
        Fail("Deleting the folder", path, error.value());
    }
    if (!fs::is_directory(status)) Fail("Deleting the folder", path, ENOTDIR);
    fs::remove_all(path, error);
    if (error) Fail("Deleting the folder", path, error.value());
    return true;
}

std::vector<std::string> Files::ListFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        if (error == std::errc::no_such_file_or_directory) return {};
        Fail("Listing the folder", folder, error.value());
    }
    for (const fs::directory_iterator end; it != end;) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
        it.increment(error);
        if (error) Fail("Listing the folder", folder, error.value());
    }
    std::sort(names.begin(), names.end());

    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names) paths.push_back((fs::path(folder) / name).string());
    return paths;
}

} // namespace Engine
