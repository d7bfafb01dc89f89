/*
 * Parses a JSON manifest once, in the constructor, into an optional struct that the getters read
 * afterwards. Text that is absent or not an object leaves the struct empty, and the getters then
 * answer with fallbacks.
 */
#include "src/App/Device/BuildResources.h"

#include "src/App/Device/ConfigApp.h"

#include "engine/base/Log.h"
#include "engine/services/Application.h"

#include <nlohmann/json.hpp>

namespace App {

namespace Detail {
// A namespace-scope constant has internal linkage by default; extern makes this name refer to one
// shared definition.
extern const std::string_view kCloudBuildManifestJson;
} // namespace Detail

namespace {

// A missing key and a value of another type both give an empty text: a buildNumber written as the
// number 42 reads as empty.
std::string Text(const nlohmann::json& manifest, const char* name) {
    const auto found = manifest.find(name);
    return found != manifest.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

std::string_view BuildResources::BuiltInManifestJson() { return Detail::kCloudBuildManifestJson; }

BuildResources::BuildResources() : BuildResources(BuiltInManifestJson()) {}

BuildResources::BuildResources(std::optional<std::string_view> manifestJson) {
    if (!manifestJson) return;
    // The last argument turns parse exceptions off. Malformed text gives a discarded value, which
    // fails the object check below.
    const nlohmann::json manifest = nlohmann::json::parse(manifestJson->begin(), manifestJson->end(), nullptr, false);
    if (!manifest.is_object()) {
        Engine::Log::Error("BuildResources: the build manifest is not a JSON object; the build has no revision");
        return;
    }
    CloudBuildManifest read;
    read.scmCommitId = Text(manifest, "scmCommitId");
    read.scmBranch = Text(manifest, "scmBranch");
    read.buildNumber = Text(manifest, "buildNumber");
    read.buildStartTime = Text(manifest, "buildStartTime");
    read.projectId = Text(manifest, "projectId");
    read.bundleId = Text(manifest, "bundleId");
    read.unityVersion = Text(manifest, "unityVersion");
    read.xcodeVersion = Text(manifest, "xcodeVersion");
    read.cloudBuildTargetName = Text(manifest, "cloudBuildTargetName");
    m_CloudBuildManifest = std::move(read);
}

// A manifest without scmCommitId gives an empty text here; none means that no manifest was read.
std::optional<std::string> BuildResources::getCommitId() const {
    if (!m_CloudBuildManifest) return std::nullopt;
    return m_CloudBuildManifest->scmCommitId;
}

// For "0123456789abcdef" the result is "#01234567".
std::string BuildResources::getPrettyCommitId() const {
    if (!m_CloudBuildManifest) return "#";
    // A revision is hexadecimal digits, one byte each.
    return "#" + m_CloudBuildManifest->scmCommitId.substr(0, 8);
}

std::string BuildResources::getBuildTypeDescription() const { return ConfigApp::ProductionBuild ? "release" : "dev"; }

std::string BuildResources::getBuildInfoDescription() const {
    return "Version: " + Engine::Application::Version() + "-" + getPrettyCommitId();
}

} // namespace App
