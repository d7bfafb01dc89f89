/*
 * Lists bundles with their hashes and dependencies, converts that list to and from its binary
 * form, and answers dependency queries by bundle name. Both constructors finish the name map
 * through IndexNames, which enforces valid and unique names whether the list came from a caller or
 * from Parse. Dependencies are kept as positions in m_entries, so the entries must not be
 * reordered once built. Parse reads the layout that Serialize writes, and the two have to change
 * together.
 */
#include "engine/assets/AssetBundleManifest.h"

#include "engine/assets/BundleFormat.h"
#include "engine/assets/detail/ByteReader.h"
#include "engine/assets/detail/ByteWriter.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Engine {

namespace {

// The smallest stored bundle entry: an empty name count, the hash, no dependencies.
constexpr std::size_t kMinimumEntryBytes = 2 + 16 + 4;

} // namespace

// Turns dependency names into indices in two passes, because a bundle may need one that is listed
// after it. Throws ArgumentException for an invalid or repeated name and for a dependency that is
// not listed.
AssetBundleManifest::AssetBundleManifest(std::vector<Bundle> bundles) : Asset(std::string(kAssetName)) {
    // Indices and the stored count are 32 bits wide; a longer list would be cut by the casts.
    if (bundles.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw ArgumentException("A manifest holds at most 2^32-1 bundles.");
    }
    m_entries.reserve(bundles.size());
    for (Bundle& bundle : bundles) {
        // Moves the name out of `bundle`, which is why the error message below takes it from
        // m_entries. The dependency names stay in place for the second pass.
        m_entries.push_back(Entry{std::move(bundle.name), bundle.hash, {}});
    }
    // Has to run between the two loops: it needs all entries in place, and the lookups below need
    // the finished map.
    IndexNames();
    for (std::size_t i = 0; i < bundles.size(); ++i) {
        for (const std::string& dependency : bundles[i].dependencies) {
            auto it = m_byName.find(dependency);
            if (it == m_byName.end()) {
                throw ArgumentException("The bundle '" + m_entries[i].name + "' needs '" + dependency +
                                        "', which the manifest does not list.");
            }
            m_entries[i].dependencies.push_back(it->second);
        }
    }
}

// Takes entries whose dependencies are already indices. They are not checked here; Parse has
// tested each against the bundle count.
AssetBundleManifest::AssetBundleManifest(FromEntries, std::vector<Entry> entries)
    : Asset(std::string(kAssetName)), m_entries(std::move(entries)) {
    IndexNames();
}

// Maps each name to its position and throws on the first bad or repeated one. Names are kept in
// their own letter case, so lookups here are case-sensitive, unlike asset lookups in a bundle.
void AssetBundleManifest::IndexNames() {
    m_byName.reserve(m_entries.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const std::string& name = m_entries[i].name;
        if (!BundleFormat::IsValidName(name)) {
            throw ArgumentException("'" + name + "' is not a valid bundle name.");
        }
        if (!m_byName.emplace(name, static_cast<std::uint32_t>(i)).second) {
            throw ArgumentException("The bundle '" + name + "' is listed twice in the manifest.");
        }
    }
}

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::span<const std::uint8_t> bytes,
                                                                std::string_view source) {
    // Exception texts end with a full stop and the log line adds its own, so one is removed to
    // avoid two.
    const auto refuse = [&](const std::string& reason) -> std::shared_ptr<AssetBundleManifest> {
        std::string text = reason;
        if (!text.empty() && text.back() == '.') {
            text.pop_back();
        }
        Log::Error("AssetBundleManifest: " + std::string(source) + " is refused: " + text + ".");
        return nullptr;
    };
    Detail::ByteReader reader(bytes);
    std::uint32_t count = 0;
    if (!reader.U32(count)) {
        return refuse("it is too short to hold a bundle count");
    }
    // An entry takes at least 22 bytes, so 100 remaining bytes allow 4 bundles. This bounds the
    // vector before it is allocated.
    if (count > reader.remaining() / kMinimumEntryBytes) {
        return refuse("it claims " + std::to_string(count) + " bundles but has only " +
                      std::to_string(reader.remaining()) + " bytes for them");
    }
    // Dependencies stay indices: the work and the memory are bounded by the
    // bytes read, however often a long name is pointed to.
    std::vector<Entry> entries(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string entry = "bundle entry " + std::to_string(i);
        Entry& bundle = entries[i];
        std::span<const std::uint8_t> hash;
        std::uint32_t dependencyCount = 0;
        if (!reader.String16(bundle.name) || !reader.Bytes(16, hash) || !reader.U32(dependencyCount)) {
            return refuse(entry + " is cut short");
        }
        std::array<std::uint8_t, 16> hashBytes{};
        std::copy(hash.begin(), hash.end(), hashBytes.begin());
        bundle.hash = Hash128(hashBytes);
        // Each index takes four bytes, which limits the resize and guarantees that the reads in
        // the loop below succeed.
        if (dependencyCount > reader.remaining() / 4) {
            return refuse(entry + " ('" + bundle.name + "') claims more dependencies than there are bytes");
        }
        bundle.dependencies.resize(dependencyCount);
        for (std::uint32_t& index : bundle.dependencies) {
            reader.U32(index); // fits: checked above
            // With 3 bundles only 0, 1 and 2 are accepted. The query methods index m_entries
            // without a test because of this check. A bundle that needs itself, or a cycle, is
            // accepted here and handled in GetAllDependencies.
            if (index >= count) {
                return refuse(entry + " ('" + bundle.name + "') names dependency " + std::to_string(index) + " of " +
                              std::to_string(count) + " bundles");
            }
        }
    }
    if (!reader.AtEnd()) {
        return refuse(std::to_string(reader.remaining()) + " bytes follow the last bundle entry");
    }
    // The constructor reports bad names by throwing; here that becomes a logged refusal and null,
    // like any other malformed input.
    try {
        // The names are checked here: the rule, and each listed once.
        return std::shared_ptr<AssetBundleManifest>(new AssetBundleManifest(FromEntries{}, std::move(entries)));
    } catch (const ArgumentException& error) {
        return refuse(error.what());
    }
}

// Builds a temporary manifest first, so the list passes the constructor's checks and a bad one
// throws before any byte is written.
std::vector<std::uint8_t> AssetBundleManifest::Serialize(const std::vector<Bundle>& bundles) {
    return AssetBundleManifest(bundles).Serialize();
}

// Writes the count, then per bundle the name, the 16-byte hash, the dependency count and the
// indices. A single bundle "ab" without dependencies takes 4 + (2 + 2) + 16 + 4 = 28 bytes.
std::vector<std::uint8_t> AssetBundleManifest::Serialize() const {
    std::vector<std::uint8_t> out;
    Detail::ByteWriter writer(out);
    writer.U32(static_cast<std::uint32_t>(m_entries.size()));
    for (const Entry& entry : m_entries) {
        writer.String16(entry.name);
        writer.Bytes(entry.hash.bytes());
        writer.U32(static_cast<std::uint32_t>(entry.dependencies.size()));
        for (const std::uint32_t index : entry.dependencies) {
            writer.U32(index);
        }
    }
    return out;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        names.push_back(entry.name);
    }
    return names;
}

Hash128 AssetBundleManifest::GetAssetBundleHash(std::string_view name) const {
    const Entry* entry = Find(name);
    // An unknown name gives a default-constructed hash and no error.
    return entry ? entry->hash : Hash128();
}

// In stored order and one level deep. An unknown name gives an empty list, just like a bundle that
// needs nothing.
std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view name) const {
    std::vector<std::string> names;
    if (const Entry* entry = Find(name)) {
        names.reserve(entry->dependencies.size());
        for (const std::uint32_t index : entry->dependencies) {
            names.push_back(m_entries[index].name);
        }
    }
    return names;
}

// Walks the dependency graph depth first and lists each bundle once, without the one asked for. If
// A needs B and C, and B needs C, the walk goes A, B, C, writes C, then B, finds C already
// visited, and returns C, B.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view name) const {
    std::vector<std::string> out;
    auto it = m_byName.find(std::string(name));
    if (it == m_byName.end()) {
        return out;
    }
    const std::uint32_t root = it->second;
    std::vector<bool> visited(m_entries.size(), false);
    // Marking the root at once keeps a cycle that leads back to it from entering it again.
    visited[root] = true;
    // Post-order, so that a bundle comes before those that need it; an
    // explicit stack, since a forged manifest may chain any number of bundles.
    struct Frame {
        std::uint32_t bundle;
        // Position of the next dependency to look at, so that a bundle resumes where it left off
        // when it is on top again.
        std::size_t next;
    };
    std::vector<Frame> stack{{root, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        const auto& dependencies = m_entries[top.bundle].dependencies;
        if (top.next < dependencies.size()) {
            // `next` is advanced before the push, because push_back may move the stack's storage
            // and leave `top` dangling. The loop fetches `top` afresh on each round.
            const std::uint32_t dependency = dependencies[top.next++];
            if (!visited[dependency]) {
                // Marked when pushed, not when finished, so that a bundle enters the stack at most
                // once and cycles come to an end.
                visited[dependency] = true;
                stack.push_back({dependency, 0});
            }
            continue;
        }
        // Reached only when all dependencies of this bundle have been dealt with, which is what
        // puts them ahead of it in the result.
        if (top.bundle != root) {
            out.push_back(m_entries[top.bundle].name);
        }
        stack.pop_back();
    }
    return out;
}

// Both are emptied together because the map holds positions in m_entries. Afterwards every lookup
// answers as for an unknown name.
void AssetBundleManifest::OnDestroy() {
    m_entries.clear();
    m_byName.clear();
}

// The pointer leads into m_entries and is good only until OnDestroy clears it; null means the name
// is not listed.
const AssetBundleManifest::Entry* AssetBundleManifest::Find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : &m_entries[it->second];
}

} // namespace Engine
