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

AssetBundleManifest::AssetBundleManifest(std::vector<Bundle> bundles)
    : Asset(std::string(kAssetName)), m_bundles(std::move(bundles)) {
    if (m_bundles.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw ArgumentException("A manifest holds at most 2^32-1 bundles.");
    }
    for (std::size_t i = 0; i < m_bundles.size(); ++i) {
        const std::string& name = m_bundles[i].name;
        if (!BundleFormat::IsValidName(name)) {
            throw ArgumentException("'" + name + "' is not a valid bundle name.");
        }
        if (!m_byName.emplace(name, static_cast<std::uint32_t>(i)).second) {
            throw ArgumentException("The bundle '" + name + "' is listed twice in the manifest.");
        }
    }
    m_dependencyIndices.resize(m_bundles.size());
    for (std::size_t i = 0; i < m_bundles.size(); ++i) {
        for (const std::string& dependency : m_bundles[i].dependencies) {
            auto it = m_byName.find(dependency);
            if (it == m_byName.end()) {
                throw ArgumentException("The bundle '" + m_bundles[i].name + "' needs '" + dependency +
                                        "', which the manifest does not list.");
            }
            m_dependencyIndices[i].push_back(it->second);
        }
    }
}

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::span<const std::uint8_t> bytes,
                                                                 std::string_view source) {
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
    if (count > reader.remaining() / kMinimumEntryBytes) {
        return refuse("it claims " + std::to_string(count) + " bundles but has only " +
                      std::to_string(reader.remaining()) + " bytes for them");
    }
    std::vector<Bundle> bundles(count);
    std::vector<std::vector<std::uint32_t>> indices(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string entry = "bundle entry " + std::to_string(i);
        Bundle& bundle = bundles[i];
        std::span<const std::uint8_t> hash;
        std::uint32_t dependencyCount = 0;
        if (!reader.String16(bundle.name) || !reader.Bytes(16, hash) || !reader.U32(dependencyCount)) {
            return refuse(entry + " is cut short");
        }
        std::array<std::uint8_t, 16> hashBytes{};
        std::copy(hash.begin(), hash.end(), hashBytes.begin());
        bundle.hash = Hash128(hashBytes);
        if (dependencyCount > reader.remaining() / 4) {
            return refuse(entry + " ('" + bundle.name + "') claims more dependencies than there are bytes");
        }
        indices[i].resize(dependencyCount);
        for (std::uint32_t& index : indices[i]) {
            reader.U32(index);  // fits: checked above
            if (index >= count) {
                return refuse(entry + " ('" + bundle.name + "') names dependency " + std::to_string(index) +
                              " of " + std::to_string(count) + " bundles");
            }
        }
    }
    if (!reader.AtEnd()) {
        return refuse(std::to_string(reader.remaining()) + " bytes follow the last bundle entry");
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        for (const std::uint32_t index : indices[i]) {
            bundles[i].dependencies.push_back(bundles[index].name);
        }
    }
    try {
        // The constructor checks the names: the rule, and each listed once.
        return std::make_shared<AssetBundleManifest>(std::move(bundles));
    } catch (const ArgumentException& error) {
        return refuse(error.what());
    }
}

std::vector<std::uint8_t> AssetBundleManifest::Serialize(const std::vector<Bundle>& bundles) {
    return AssetBundleManifest(bundles).Serialize();
}

std::vector<std::uint8_t> AssetBundleManifest::Serialize() const {
    std::vector<std::uint8_t> out;
    Detail::ByteWriter writer(out);
    writer.U32(static_cast<std::uint32_t>(m_bundles.size()));
    for (std::size_t i = 0; i < m_bundles.size(); ++i) {
        writer.String16(m_bundles[i].name);
        writer.Bytes(m_bundles[i].hash.bytes());
        writer.U32(static_cast<std::uint32_t>(m_dependencyIndices[i].size()));
        for (const std::uint32_t index : m_dependencyIndices[i]) {
            writer.U32(index);
        }
    }
    return out;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    names.reserve(m_bundles.size());
    for (const Bundle& bundle : m_bundles) {
        names.push_back(bundle.name);
    }
    return names;
}

Hash128 AssetBundleManifest::GetAssetBundleHash(std::string_view name) const {
    const Bundle* bundle = Find(name);
    return bundle ? bundle->hash : Hash128();
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view name) const {
    const Bundle* bundle = Find(name);
    return bundle ? bundle->dependencies : std::vector<std::string>();
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view name) const {
    std::vector<std::string> out;
    auto it = m_byName.find(std::string(name));
    if (it == m_byName.end()) {
        return out;
    }
    const std::uint32_t root = it->second;
    std::vector<bool> visited(m_bundles.size(), false);
    visited[root] = true;
    // Post-order, so that a bundle comes before those that need it; an
    // explicit stack, since a forged manifest may chain any number of bundles.
    struct Frame {
        std::uint32_t bundle;
        std::size_t next;
    };
    std::vector<Frame> stack{{root, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        const auto& dependencies = m_dependencyIndices[top.bundle];
        if (top.next < dependencies.size()) {
            const std::uint32_t dependency = dependencies[top.next++];
            if (!visited[dependency]) {
                visited[dependency] = true;
                stack.push_back({dependency, 0});
            }
            continue;
        }
        if (top.bundle != root) {
            out.push_back(m_bundles[top.bundle].name);
        }
        stack.pop_back();
    }
    return out;
}

void AssetBundleManifest::OnDestroy() {
    m_bundles.clear();
    m_dependencyIndices.clear();
    m_byName.clear();
}

const AssetBundleManifest::Bundle* AssetBundleManifest::Find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : &m_bundles[it->second];
}

} // namespace Engine
