/*
 * Creates a folder with a unique name, fills it with the given files and deletes it on
 * destruction, so a test can run on resource texts of its own.
 */
#pragma once
// A resources folder of the test's own in the temporary directory, removed with it.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace AppTest {

class TemporaryResources {
public:
    // Files as (path inside the folder, content).
    explicit TemporaryResources(std::vector<std::pair<std::string, std::string>> files) {
        static std::atomic<int> counter{0};
        // The process id separates test programs running at once, the counter separates instances
        // within one program.
        m_root = std::filesystem::temp_directory_path() /
                 ("quarn-app-resources-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process id can be reused, so leftovers of an earlier run are cleared first.
        std::filesystem::remove_all(m_root);
        for (const auto& [path, content] : files) Write(path, content);
    }
    ~TemporaryResources() {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    // A copy would share the folder, and the first of the two to be destroyed would delete it for
    // the other.
    TemporaryResources(const TemporaryResources&) = delete;
    TemporaryResources& operator=(const TemporaryResources&) = delete;

    void Write(const std::string& path, const std::string& content) const {
        // The path must be relative: joining an absolute path would replace the root and write
        // outside the folder.
        const std::filesystem::path file = m_root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    std::string Root() const { return m_root.string(); }

private:
    std::filesystem::path m_root;
};

} // namespace AppTest
