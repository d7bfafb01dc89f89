/*
 * Holds the rule that names in a bundle must pass, the lower-case form in which asset names are
 * compared, and the printable names of asset kinds.
 */
#include "engine/assets/BundleFormat.h"

#include "engine/base/Text.h"

namespace Engine {

const char* AssetKindName(AssetKind kind) noexcept {
    switch (kind) {
    case AssetKind::Text:
        return "Text";
    case AssetKind::Sound:
        return "Sound";
    case AssetKind::Image:
        return "Image";
    case AssetKind::Template:
        return "Template";
    case AssetKind::Scene:
        return "Scene";
    case AssetKind::Manifest:
        return "Manifest";
    }
    return "unknown";
}

namespace BundleFormat {

bool IsValidName(std::string_view name) noexcept {
    if (name.empty() || name.size() > kMaxNameBytes) {
        return false;
    }
    // Starting as if after a slash makes a leading "/" fail like a doubled one: "a/b" passes,
    // "/a", "a//b" and, through the final test, "a/" do not.
    char previous = '/';
    for (const char c : name) {
        if (c == '\0' || c == '\\' || (c == '/' && previous == '/')) {
            return false;
        }
        previous = c;
    }
    return previous != '/';
}

std::string ToLowerAscii(std::string_view name) { return Ascii::ToLower(name); }

// The result points into the caller's characters and must not outlive them.
std::string_view LastPart(std::string_view name) noexcept {
    const auto slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

} // namespace BundleFormat
} // namespace Engine
