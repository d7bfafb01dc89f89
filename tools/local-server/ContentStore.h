#pragma once
// The content server's files: the bundles the build packed (listed in the
// bundles folder's "index.txt"), each served scrambled with the settings pad
// but for "scenes", the manifest bundle "Android" (plain), and the bundle list
// "assetbundles.csv" made from what is served: name, CRC-32 in hexadecimal of
// the served bytes, size in bytes, one entry a line, each but the last ending
// with ",". A bundle is looked up by name among those; a requested name never
// becomes a path. Not thread-safe: the server calls it under its own lock.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace LocalServer {

class ContentStore {
public:
    // Reads the packed bundles. ServerError when the folder or a file cannot be read.
    ContentStore(const std::string& bundlesDir, std::string pad, std::string scratchDir);

    const std::vector<std::uint8_t>* Bundle(const std::string& name) const;
    const std::vector<std::uint8_t>& Manifest() const { return m_manifest; }
    const std::string& List() const { return m_list; }

    // Packs `folder` as the bundle `name` (new or replacing one) and makes the
    // manifest and the list again. ServerError when it does not pack.
    void Replace(const std::string& name, const std::string& folder);

private:
    struct Entry {
        std::vector<std::uint8_t> packed;
        std::vector<std::uint8_t> served;
    };

    void Store(const std::string& name, std::vector<std::uint8_t> packed);
    void MakeList();
    void MakeManifest();

    std::string m_pad;
    std::string m_scratchDir;
    std::vector<std::string> m_order;
    std::map<std::string, Entry> m_bundles;
    std::vector<std::uint8_t> m_manifest;
    std::string m_list;
};

} // namespace LocalServer
