#pragma once
// The build's description: the build service's manifest, a JSON text built
// into the client (the build writes it with the source revision it was made
// from), and the texts made from it.

#include <optional>
#include <string>
#include <string_view>

namespace App {

// The build service's manifest; only scmCommitId is read.
struct CloudBuildManifest {
    std::string scmCommitId;
    std::string scmBranch;
    std::string buildNumber;
    std::string buildStartTime;
    std::string projectId;
    std::string bundleId;
    std::string unityVersion;
    std::string xcodeVersion;
    std::string cloudBuildTargetName;
};

class BuildResources {
public:
    // Reads the manifest built into the client.
    BuildResources();
    // Reads the given manifest text; none (the manifest stays empty) for an
    // absent or unreadable text.
    explicit BuildResources(std::optional<std::string_view> manifestJson);

    // scmCommitId, or none without a manifest.
    std::optional<std::string> getCommitId() const;
    // "#" and the first 8 characters of scmCommitId (all of it when shorter);
    // "#" alone without a manifest or a revision.
    std::string getPrettyCommitId() const;
    // "release" in a production build, else "dev".
    std::string getBuildTypeDescription() const;
    // "Version: " + the application version + "-" + getPrettyCommitId().
    std::string getBuildInfoDescription() const;
    const std::optional<CloudBuildManifest>& GetCloudBuildManifest() const { return m_CloudBuildManifest; }

    // The manifest text built into the client.
    static std::string_view BuiltInManifestJson();

private:
    std::optional<CloudBuildManifest> m_CloudBuildManifest;
};

} // namespace App
