#pragma once
// Packs folders into asset bundles and bundles into a manifest bundle.
//
//   bundle-pack <folder> <out> [--name N] [--depend N]...
//   bundle-pack --manifest <out> [--name N] <bundle file>...
//
// Folder mode: every file below the folder becomes one asset, named by its
// path relative to the folder, "/"-separated, without its last extension
// ("icons/itemicon.png" -> "icons/itemicon"). Files and folders whose names
// begin with "." are left out. The extension (any letter case) chooses the
// kind:
//   .png                 an image; a file "<same name>.sprites" beside it cuts it
//                        into sprites, one per line "name x y width height" in
//                        pixels from the top-left corner ("#" starts a comment
//                        line); without one the image is one sprite. A line may
//                        go on with the pivot "pivotX pivotY" in pixels from the
//                        sprite's lower-left corner (the centre without), and
//                        after it the border "left bottom right top" in pixels
//                        (none without), which must fit inside the sprite
//   .wav .ogg .mp3       a sound (the bytes unchanged)
//   .template            an object template: the file holds the path the
//                        template is registered under
//   .scene               a scene: the file holds the registered scene name
//   .skeleton            a skeleton (engine/assets/SkeletonFormat.md): a text
//                        asset, packed unchanged after the client's reader has
//                        taken it (a text it refuses fails the pack)
//   anything else        a text asset (the bytes unchanged)
//
// Manifest mode: a bundle holding the asset "AssetBundleManifest" that lists the
// given bundle files by their recorded names, each with the MD5 of its file as
// hash and its recorded dependencies, in the order given. Every dependency must
// be among the given bundles.
//
// Bundle names (--name, --depend) are lower-cased, as the client names its
// bundles; without --name the bundle is named after the output file without its
// extension.

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace BundlePack {

// What went wrong, naming the file.
class PackError : public std::runtime_error {
public:
    explicit PackError(const std::string& message) : std::runtime_error(message) {}
};

// The container bytes of the folder's bundle. Throws PackError.
std::vector<std::uint8_t> PackFolder(const std::string& folder, const std::string& bundleName,
                                     const std::vector<std::string>& dependencies = {});

// The manifest bundle of these bundle files. Throws PackError.
std::vector<std::uint8_t> PackManifest(const std::vector<std::string>& bundleFiles,
                                       const std::string& manifestBundleName);

// The output file's name without folder and extension, lower-cased.
std::string DefaultBundleName(const std::string& outputPath);

// The command line above (without the program name). Returns 0 on success, 1
// when packing failed, 2 for a usage error; reports go to `out` and `err`.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace BundlePack
