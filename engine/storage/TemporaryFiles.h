#pragma once
// The temporary files of Files' atomic replace, and the sweep that removes the
// ones an interrupted write left behind.
//
// A whole-file write first writes ".<name>.tmp-<pid>-<n>" in the target's folder:
// the target's file name (its first 64 bytes), the writing process's id and a
// number counted up within that process. A write that fails with an error removes
// its temporary file, but a process killed in the middle of one (or a power loss)
// leaves it, as large as the part written, and nothing else ever removes it.
//
// Synchronous; no shared state.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class TemporaryFiles {
public:
    TemporaryFiles() = delete;

    // The temporary file name of a write of `fileName` by process `pid`.
    static std::string NameFor(std::string_view fileName, long pid, std::uint64_t number);

    // The id of the process that wrote a temporary file of this name, or none when
    // the name is not of that form.
    static std::optional<long> WriterOf(std::string_view fileName);

    struct Swept {
        std::size_t files = 0;
        std::uint64_t bytes = 0;
    };

    // Removes the temporary files left directly inside `folder` (not in its
    // sub-folders): regular files whose name has the form above, written by a
    // process that no longer runs. A file of a running process, this one among
    // them, is a write still in progress and stays, as does everything else. A
    // missing folder has nothing to sweep. A file that cannot be removed is logged
    // and left; a folder that cannot be read throws IOException.
    static Swept Sweep(const std::string& folder);
};

} // namespace Engine
