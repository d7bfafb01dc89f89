/*
 * Holds the bundles in memory in two forms: the packed bytes, from which a new manifest is made,
 * and the served bytes, which clients get and the list describes. The constructor loads the
 * indexed files and the ready-made manifest, then builds the list. Replace packs a folder, stores
 * the result and derives both the manifest and the list again. These two follow m_bundles in the
 * order of m_order, so a changed bundle has to be followed by both steps.
 */
#include "tools/local-server/ContentStore.h"

#include "tools/local-server/LocalServer.h"

#include "engine/crypto/Crc32.h"
#include "tools/bundle-pack/BundlePacker.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace LocalServer {

namespace {

constexpr const char* kScenes = "scenes";

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ServerError("local server content: cannot read " + path.string());
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw ServerError("local server content: cannot write " + path.string());
}

} // namespace

ContentStore::ContentStore(const std::string& bundlesDir, std::string pad, std::string scratchDir)
    : m_pad(std::move(pad)), m_scratchDir(std::move(scratchDir)) {
    const std::filesystem::path folder(bundlesDir);
    const auto index = ReadBytes(folder / "index.txt");
    std::istringstream lines(std::string(index.begin(), index.end()));
    std::string line;
    while (std::getline(lines, line)) {
        // A line is the bundle name, a tab and the file name: "ui", tab, "ui.bin" stores the bytes
        // of ui.bin under "ui".
        const auto tab = line.find('\t');
        if (line.empty()) continue;
        const std::string file = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        // Refusing a slash or a leading dot keeps the path inside the bundles folder: "../x" and
        // ".." both throw.
        if (tab == std::string::npos || file.empty() || file.find('/') != std::string::npos || file[0] == '.') {
            throw ServerError("local server content: a malformed line in " + (folder / "index.txt").string());
        }
        Store(line.substr(0, tab), ReadBytes(folder / file));
    }
    m_manifest = ReadBytes(folder / "Android");
    MakeList();
}

const std::vector<std::uint8_t>* ContentStore::Bundle(const std::string& name) const {
    const auto found = m_bundles.find(name);
    return found == m_bundles.end() ? nullptr : &found->second.served;
}

void ContentStore::Store(const std::string& name, std::vector<std::uint8_t> packed) {
    Entry entry;
    entry.served = packed;
    entry.packed = std::move(packed);
    if (name != kScenes) {
        // XOR with the pad repeated over the bundle: with a pad of 3 bytes, byte 4 meets pad byte
        // 1. The same step applied again gives the packed bytes back.
        for (std::size_t i = 0; i < entry.served.size(); ++i) {
            entry.served[i] ^= static_cast<std::uint8_t>(m_pad[i % m_pad.size()]);
        }
    }
    // A replaced bundle keeps its place in the order; a second push would list it twice.
    if (!m_bundles.count(name)) m_order.push_back(name);
    m_bundles[name] = std::move(entry);
}

void ContentStore::MakeList() {
    std::string list;
    for (const std::string& name : m_order) {
        const auto& served = m_bundles.at(name).served;
        // Eight digits and the terminating zero. Leading zeros are kept, so 0xbeef is written as
        // 0000beef.
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08x", Engine::Crypto::Crc32(served));
        if (!list.empty()) list += ",\n";
        list += name + "," + crc + "," + std::to_string(served.size());
    }
    m_list = std::move(list);
}

void ContentStore::MakeManifest() {
    const std::filesystem::path scratch = std::filesystem::path(m_scratchDir) / "manifest";
    // Clears what an interrupted run may have left.
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    std::vector<std::string> files;
    for (const std::string& name : m_order) {
        // Files are numbered in list order, "0.bundle" first, so a bundle name does not become
        // part of a path.
        const auto file = scratch / (std::to_string(files.size()) + ".bundle");
        WriteBytes(file, m_bundles.at(name).packed);
        files.push_back(file.string());
    }
    try {
        m_manifest = BundlePack::PackManifest(files, "android");
    } catch (const BundlePack::PackError& error) {
        std::filesystem::remove_all(scratch);
        throw ServerError(std::string("local server content: the manifest does not pack: ") + error.what());
    }
    std::filesystem::remove_all(scratch);
}

void ContentStore::Replace(const std::string& bundleName, const std::string& folder) {
    std::string name = bundleName;
    // The cast matters: std::tolower is undefined for a negative char.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::uint8_t> packed;
    try {
        // Packing comes before Store, so a folder that does not pack leaves the store as it was.
        packed = BundlePack::PackFolder(folder, name);
    } catch (const BundlePack::PackError& error) {
        throw ServerError(std::string("local server content: ") + error.what());
    }
    Store(name, std::move(packed));
    MakeManifest();
    MakeList();
}

} // namespace LocalServer
