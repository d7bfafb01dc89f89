/*
 * Turns resource paths into templates, text, raw bytes or lists of names. LoadTemplate asks
 * Templates, while the other lookups work on files under the world's resources folder:
 * IsResourcePath checks the path, then extensions are appended one after another until ReadFile
 * accepts a file. Nothing is cached here, so two loads of one path read the file twice and give
 * separate assets. Failures come back as an empty result, and LoadTemplate and LoadText also log a
 * warning.
 */
#include "engine/core/Resources.h"

#include "engine/base/Log.h"
#include "engine/core/detail/World.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Engine {

TextAsset::TextAsset(std::string name, std::vector<std::uint8_t> bytes)
    : m_name(std::move(name)), m_bytes(std::move(bytes)) {
    // A UTF-8 byte order mark is left out of the text but kept in the bytes: EF BB BF 68 69 gives
    // the text "hi" and still five bytes.
    std::size_t skip = 0;
    if (m_bytes.size() >= 3 && m_bytes[0] == 0xEF && m_bytes[1] == 0xBB && m_bytes[2] == 0xBF) {
        skip = 3;
    }
    m_text.assign(reinterpret_cast<const char*>(m_bytes.data()) + skip, m_bytes.size() - skip);
}

namespace {

// The text kinds a text resource may be stored as, in the order they are tried.
constexpr std::array<const char*, 9> kTextExtensions = {".txt",  ".bytes", ".json", ".csv", ".xml",
                                                        ".yaml", ".html",  ".htm",  ".fnt"};

// A resource path names something inside the resources folder: relative,
// "/"-separated, without "." or ".." steps.
bool IsResourcePath(std::string_view path) {
    // The backslash and the colon are refused on every platform, as Windows reads them as a
    // separator and a drive mark.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // The bound includes the end, so that a trailing slash is caught: for "a/" the second round
    // starts at 2, finds an empty part and refuses the path. "ui/icons" passes with the parts "ui"
    // and "icons".
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return true;
}

bool ReadFile(const std::filesystem::path& file, std::vector<std::uint8_t>& out) {
    std::error_code error;
    // Folders and missing files are turned down here, and the error code overload keeps a failed
    // query from throwing.
    if (!std::filesystem::is_regular_file(file, error)) {
        return false;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return false;
    }
    // Replaces whatever out held. An empty file gives no bytes but still counts as read.
    out.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return !stream.bad();
}

} // namespace

Template Resources::LoadTemplate(std::string_view path) {
    Template found = Templates::Find(path);
    if (!found) {
        Log::Warning("Resources.Load: no object template at '" + std::string(path) + "'.");
    }
    return found;
}

std::shared_ptr<TextAsset> Resources::LoadText(std::string_view path) {
    auto& world = Detail::World::Require("Resources::Load");
    if (!IsResourcePath(path)) {
        Log::Warning("Resources.Load: '" + std::string(path) + "' is not a path inside the resources folder.");
        return nullptr;
    }
    if (world.options.resourcesRoot.empty()) {
        Log::Warning("Resources.Load: no resources folder is set, so '" + std::string(path) + "' cannot be read.");
        return nullptr;
    }
    const std::filesystem::path base = std::filesystem::path(world.options.resourcesRoot) / std::string(path);
    for (const char* extension : kTextExtensions) {
        std::filesystem::path file = base;
        // Appends to the last name instead of replacing an extension, so "notes.v2" becomes
        // "notes.v2.txt". With both a .txt and a .json file present, .txt wins because it is tried
        // first.
        file += extension;
        std::vector<std::uint8_t> bytes;
        if (ReadFile(file, bytes)) {
            // The asset is named after the last step of the path, without the extension that was
            // added.
            return std::make_shared<TextAsset>(base.filename().string(), std::move(bytes));
        }
    }
    Log::Warning("Resources.Load: no text asset at '" + std::string(path) + "'.");
    return nullptr;
}

// Works like LoadText, but with the caller's extensions in the caller's order, and a miss returns
// null without a warning, so it suits files that may be absent.
std::shared_ptr<TextAsset> Resources::LoadBytes(std::string_view path, std::span<const std::string_view> extensions) {
    auto& world = Detail::World::Require("Resources::LoadBytes");
    if (!IsResourcePath(path) || world.options.resourcesRoot.empty()) {
        return nullptr;
    }
    const std::filesystem::path base = std::filesystem::path(world.options.resourcesRoot) / std::string(path);
    for (const std::string_view extension : extensions) {
        std::filesystem::path file = base;
        file += std::string(extension);
        std::vector<std::uint8_t> bytes;
        if (ReadFile(file, bytes)) {
            return std::make_shared<TextAsset>(base.filename().string(), std::move(bytes));
        }
    }
    return nullptr;
}

std::vector<std::string> Resources::ListFolder(std::string_view folder, std::span<const std::string_view> extensions) {
    auto& world = Detail::World::Require("Resources::ListFolder");
    std::vector<std::string> names;
    if (!IsResourcePath(folder) || world.options.resourcesRoot.empty()) {
        return names;
    }
    std::error_code error;
    // With the error code a folder that cannot be opened gives an empty list instead of an
    // exception; an error during the walk ends it and keeps the names found so far.
    std::filesystem::directory_iterator it(std::filesystem::path(world.options.resourcesRoot) / std::string(folder),
                                           error);
    for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string leaf = it->path().filename().string();
        std::error_code kind;
        if (leaf.empty() || leaf.front() == '.' || !it->is_regular_file(kind)) {
            continue;
        }
        for (const std::string_view extension : extensions) {
            // The name must be longer than the extension, so no empty name is listed. The first
            // match decides: "hero.atlas.txt" is listed as "hero.atlas" if ".txt" comes before
            // ".atlas.txt", and as "hero" the other way round.
            if (leaf.size() > extension.size() && leaf.ends_with(extension)) {
                names.push_back(leaf.substr(0, leaf.size() - extension.size()));
                break;
            }
        }
    }
    // Directory order is unspecified, and unique drops only neighbours, so the sort must come
    // first. "a.png" and "a.jpg" then give a single "a".
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    auto& world = Detail::World::Require("Resources::UnloadUnusedAssets");
    Detail::SceneRequest request;
    // The request asks for no scene work; it is queued to give the caller an operation to wait on.
    // Assets are freed when their last shared_ptr goes.
    request.kind = Detail::SceneRequest::Kind::Nothing;
    return world.Queue(std::move(request));
}

} // namespace Engine
