/*
 * Turns a folder into the bytes of one asset bundle, or a set of finished bundle files into the
 * bytes of a manifest bundle, and runs both from a command line. Run parses the arguments, picks
 * PackFolder or PackManifest, and writes the file once the whole result is in memory. PackFolder
 * lists the files in sorted order, pairs sprite tables with their images, then feeds an
 * AssetBundleWriter one asset per remaining file. Engine exceptions caught on the way are rethrown
 * as PackError, which Run turns into exit code 1.
 */
#include "tools/bundle-pack/BundlePacker.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/base/Exceptions.h"
#include "engine/crypto/Md5.h"
#include "engine/skeletal/SkeletonData.h"
#include "engine/storage/Files.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace BundlePack {

namespace {

namespace fs = std::filesystem;
using Engine::BundleFormat::ToLowerAscii;

struct SourceFile {
    std::string relative; // "/"-separated, as found
    fs::path path;
};

std::string Quoted(const fs::path& path) { return "'" + path.generic_string() + "'"; }

// Both ways a read can fail, an engine exception and an empty result, end as a PackError naming
// the path, so callers get bytes or an exception.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    try {
        if (auto bytes = Engine::Files::ReadAllBytes(path.string())) {
            return std::move(*bytes);
        }
    } catch (const Engine::Exception& error) {
        throw PackError(std::string("cannot read ") + Quoted(path) + ": " + error.what());
    }
    throw PackError("cannot read " + Quoted(path) + ": there is no such file");
}

std::string BundleName(const std::string& given) {
    // Lower-casing comes before the check, so the checked name is the one packed, while the error
    // message quotes the spelling the user gave.
    std::string name = ToLowerAscii(given);
    if (!Engine::BundleFormat::IsValidName(name)) {
        throw PackError("'" + given + "' is not a valid bundle name (non-empty \"/\"-separated parts, no \"\\\")");
    }
    return name;
}

// Every regular file below the folder, hidden entries left out, sorted by
// relative path so that the same folder always packs to the same bytes.
std::vector<SourceFile> ListFolder(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        throw PackError(Quoted(folder) + " is not a folder");
    }
    std::vector<SourceFile> files;
    fs::recursive_directory_iterator it(folder, error);
    const fs::recursive_directory_iterator end;
    // The error code is tested in the loop condition, so a failed step ends the walk; the check
    // after the loop then throws rather than returning a partial list.
    for (; !error && it != end; it.increment(error)) {
        const std::string leaf = it->path().filename().string();
        if (!leaf.empty() && leaf.front() == '.') {
            if (it->is_directory(error)) {
                // Skipping a hidden folder's own entry is not enough: without this the walk would
                // still descend and list the files inside it.
                it.disable_recursion_pending();
            }
            continue;
        }
        if (it->is_regular_file(error)) {
            files.push_back({fs::relative(it->path(), folder, error).generic_string(), it->path()});
        }
    }
    if (error) {
        throw PackError("cannot list " + Quoted(folder) + ": " + error.message());
    }
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.relative < b.relative; });
    return files;
}

// The lower-cased last extension with its dot, or an empty string when there is none.
// "icons/itemicon.PNG" gives ".png" and "a.tar.gz" gives ".gz"; a dot at the start of the leaf
// does not count as an extension.
std::string Extension(const std::string& relative) {
    const std::string leaf(Engine::BundleFormat::LastPart(relative));
    const auto dot = leaf.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : ToLowerAscii(leaf.substr(dot));
}

std::string WithoutExtension(const std::string& relative) {
    const std::string extension = Extension(relative);
    // Lower-casing ASCII keeps the length, so cutting by the extension's size fits the original
    // spelling: "icons/itemicon.PNG" has 18 characters, loses 4 and leaves "icons/itemicon".
    return relative.substr(0, relative.size() - extension.size());
}

std::string Trimmed(const std::vector<std::uint8_t>& bytes) {
    std::string text(bytes.begin(), bytes.end());
    // A UTF-8 byte order mark is not among the blanks trimmed below, so it would otherwise stay at
    // the front of the name.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        text.erase(0, 3);
    }
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    // Both ends are inclusive, hence the + 1: in " ab\n" the first kept index is 1 and the last is
    // 2, giving length 2.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// One-line text naming something registered in the client.
std::string RegisteredName(const SourceFile& file, const char* what) {
    // Trimming first allows a final newline or blank lines around the name; a line break still
    // left afterwards means a second line, which is refused.
    std::string name = Trimmed(ReadFile(file.path));
    if (name.empty() || name.find_first_of("\r\n") != std::string::npos) {
        throw PackError(Quoted(file.path) + " must hold one line: the " + what);
    }
    return name;
}

// A skeleton's text, packed as it is once the client's reader takes it.
std::vector<std::uint8_t> CheckedSkeleton(const SourceFile& file, const std::string& name) {
    std::vector<std::uint8_t> bytes = ReadFile(file.path);
    std::string error;
    // The view points into bytes, which must stay unchanged while it is parsed. The parsed
    // skeleton is dropped, as the call serves as a check.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!Engine::SkeletonData::Parse(text, name, error)) {
        throw PackError(Quoted(file.path) + " is no skeleton the client reads: " + error);
    }
    return bytes;
}

std::vector<Engine::AssetBundleWriter::SpriteDefinition> ReadSprites(const SourceFile& file) {
    const auto bytes = ReadFile(file.path);
    try {
        return Engine::SpriteSheet::ParseTable(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const Engine::ArgumentException& error) {
        // Translated here so that the message names the sprite table; the handler in PackFolder
        // would name the image being packed instead.
        throw PackError(Quoted(file.path) + " " + error.what());
    }
}

} // namespace

std::vector<std::uint8_t> PackFolder(const std::string& folder, const std::string& bundleName,
                                     const std::vector<std::string>& dependencies) {
    Engine::AssetBundleWriter writer(BundleName(bundleName));
    for (const std::string& dependency : dependencies) {
        writer.AddDependency(BundleName(dependency));
    }
    // The maps below keep pointers into this vector, so it must not be changed or resized while
    // they are in use.
    const std::vector<SourceFile> files = ListFolder(folder);

    // Sprite tables, by the name of the image they cut.
    std::map<std::string, const SourceFile*> spriteTables;
    std::unordered_set<std::string> images;
    // All tables are gathered before any image is packed, because in sorted order "a.png" comes
    // before "a.sprites" and its table would not be known yet.
    for (const SourceFile& file : files) {
        if (Extension(file.relative) == ".sprites") {
            spriteTables.emplace(WithoutExtension(file.relative), &file);
        } else if (Extension(file.relative) == ".png") {
            images.insert(WithoutExtension(file.relative));
        }
    }
    // A table without an image fails the pack instead of being dropped silently. The names are
    // compared with their letter case, so "Icon.sprites" needs an "Icon" image; the image's
    // extension may have any case.
    for (const auto& [image, table] : spriteTables) {
        if (!images.count(image)) {
            throw PackError(Quoted(table->path) + " cuts no image: there is no " + Quoted(image + ".png") +
                            " beside it");
        }
    }

    std::unordered_map<std::string, const SourceFile*> byName;
    for (const SourceFile& file : files) {
        const std::string extension = Extension(file.relative);
        // A table is consumed through its image. Skipping it before the name check keeps it from
        // clashing with that image, since both reduce to the same name.
        if (extension == ".sprites") {
            continue;
        }
        const std::string name = WithoutExtension(file.relative);
        if (!Engine::BundleFormat::IsValidName(name)) {
            throw PackError(Quoted(file.path) + " gives no valid asset name");
        }
        // The key is lower-cased but the asset is added under its spelling on disk. "icons/a.png"
        // and "Icons/A.wav" both give the key "icons/a", so the second one fails the pack.
        auto [it, added] = byName.emplace(ToLowerAscii(name), &file);
        if (!added) {
            throw PackError(Quoted(file.path) + " and " + Quoted(it->second->path) + " both become the asset '" + name +
                            "' (names drop the extension and ignore letter case)");
        }
        // An ArgumentException raised while adding an asset does not say which file caused it, so
        // the handler puts the path in front. A PackError from the reading helpers already names
        // its file and passes through.
        try {
            if (extension == ".png") {
                // Looked up with the exact spelling, matching the earlier check that every table
                // has its image. An image without a table passes an empty sprite list.
                auto table = spriteTables.find(name);
                writer.AddPngImage(name, ReadFile(file.path),
                                   table == spriteTables.end()
                                       ? std::vector<Engine::AssetBundleWriter::SpriteDefinition>()
                                       : ReadSprites(*table->second));
            } else if (extension == ".wav" || extension == ".ogg" || extension == ".mp3") {
                writer.AddSound(name, ReadFile(file.path));
            } else if (extension == ".template") {
                writer.AddTemplate(name, RegisteredName(file, "path the object template is registered under"));
            } else if (extension == ".scene") {
                writer.AddScene(name, RegisteredName(file, "registered scene name"));
            } else if (extension == ".skeleton") {
                writer.AddText(name, CheckedSkeleton(file, name));
            } else {
                // Unknown extensions, and files with no extension, end here with their bytes as
                // they are.
                writer.AddText(name, ReadFile(file.path));
            }
        } catch (const Engine::ArgumentException& error) {
            throw PackError(Quoted(file.path) + ": " + error.what());
        }
    }
    try {
        return writer.Serialize();
    } catch (const Engine::ArgumentException& error) {
        throw PackError(error.what());
    }
}

std::vector<std::uint8_t> PackManifest(const std::vector<std::string>& bundleFiles,
                                       const std::string& manifestBundleName) {
    std::vector<Engine::AssetBundleManifest::Bundle> bundles;
    for (const std::string& file : bundleFiles) {
        const std::vector<std::uint8_t> bytes = ReadFile(file);
        // The span does not own the bytes, so they are declared first and outlive the bundle's use
        // in this pass.
        const auto bundle = Engine::AssetBundle::LoadFromMemory(std::span<const std::uint8_t>(bytes));
        if (!bundle) {
            throw PackError(Quoted(file) + " is not a valid asset bundle (the log says why)");
        }
        Engine::AssetBundleManifest::Bundle entry;
        entry.name = bundle->name();
        // The hash covers the whole file as stored, so any changed byte gives another hash. MD5
        // yields 32 hex digits, which are the 128 bits Parse expects.
        entry.hash = *Engine::Hash128::Parse(Engine::Crypto::Md5Hex(bytes));
        entry.dependencies = bundle->dependencies();
        bundles.push_back(std::move(entry));
        // Unloaded once the entry has been filled from it, and before the next file is loaded.
        bundle->Unload(true);
    }
    try {
        Engine::AssetBundleWriter writer(BundleName(manifestBundleName));
        writer.AddManifest(Engine::AssetBundleManifest(std::move(bundles)));
        return writer.Serialize();
    } catch (const Engine::ArgumentException& error) {
        throw PackError(error.what());
    }
}

std::string DefaultBundleName(const std::string& outputPath) {
    // The stem drops the folder and the last extension: "out/Icons.bundle" becomes "icons", and
    // "a.b.c" becomes "a.b".
    return ToLowerAscii(fs::path(outputPath).stem().string());
}

namespace {

constexpr const char* kUsage = "usage: bundle-pack <folder> <out> [--name N] [--depend N]...\n"
                               "       bundle-pack --manifest <out> [--name N] <bundle file>...\n";

void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    try {
        const fs::path parent = fs::path(path).parent_path();
        // A bare file name such as "icons.bundle" has an empty parent, and then there is no folder
        // to make.
        if (!parent.empty()) {
            Engine::Files::CreateDirectory(parent.string());
        }
        Engine::Files::WriteAllBytes(path, bytes);
    } catch (const Engine::Exception& error) {
        throw PackError(error.what());
    }
}

} // namespace

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    bool manifest = false;
    std::string name;
    std::vector<std::string> dependencies;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            out << kUsage;
            return 0;
        }
        if (argument == "--manifest") {
            manifest = true;
        } else if (argument == "--name" || argument == "--depend") {
            // An option that takes a value uses the next argument whatever it looks like, even one
            // starting with "--". A repeated --name keeps the last value, while each --depend adds
            // one more.
            if (i + 1 == arguments.size()) {
                err << "bundle-pack: " << argument << " needs a value\n" << kUsage;
                return 2;
            }
            (argument == "--name" ? name : dependencies.emplace_back()) = arguments[++i];
        } else if (argument.rfind("--", 0) == 0) {
            err << "bundle-pack: unknown option " << argument << "\n" << kUsage;
            return 2;
        } else {
            // Arguments with a single dash, other than -h, also count as paths.
            positional.push_back(argument);
        }
    }
    // Manifest mode needs the output and at least one bundle and takes no --depend, as
    // dependencies come from the bundles; folder mode needs exactly two paths.
    if (manifest ? (positional.size() < 2 || !dependencies.empty()) : positional.size() != 2) {
        err << kUsage;
        return 2;
    }
    // The output is the first path in manifest mode but the last in folder mode.
    const std::string& output = manifest ? positional.front() : positional.back();
    if (name.empty()) {
        name = DefaultBundleName(output);
    }
    try {
        // Packing finishes before the output is opened, so a failed pack leaves an existing output
        // file as it was.
        const std::vector<std::uint8_t> bytes =
            manifest ? PackManifest(std::vector<std::string>(positional.begin() + 1, positional.end()), name)
                     : PackFolder(positional.front(), name, dependencies);
        Write(output, bytes);
        // The name is lower-cased for the report because the pack functions do the same to the
        // name they store.
        out << "bundle-pack: wrote " << output << " (bundle '" << ToLowerAscii(name) << "', " << bytes.size()
            << " bytes)\n";
        return 0;
    } catch (const PackError& error) {
        err << "bundle-pack: " << error.what() << "\n";
        return 1;
    }
}

} // namespace BundlePack
