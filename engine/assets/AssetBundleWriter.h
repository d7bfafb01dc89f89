#pragma once
// Builds a bundle container (BundleFormat.h) in memory: the packing tool's
// writer, and the way tests make bundles.
//
//   Engine::AssetBundleWriter writer("sprites/01_permanent/itemicon/itemicon");
//   writer.AddPngImage("itemicon", pngBytes, {{"item_icon_1", {0, 0, 64, 64}}, {"item_icon_2", {64, 0, 64, 64}}});
//   writer.AddTemplate("Dialog", "Templates/Common/Dialog");
//   std::vector<std::uint8_t> bytes = writer.Serialize();
//
// Every Add checks what it is given, so that the writer never produces a
// container the reader would refuse: an invalid name (see BundleFormat.h)
// throws ArgumentException, a name already used (letter case aside)
// DuplicateKeyException, an image that is not a readable PNG, is too large, or
// has a sprite outside it ArgumentException. Entries are written in the order
// they were added.

#include "engine/assets/BundleFormat.h"
#include "engine/assets/Sprite.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Engine {

class AssetBundleManifest;

class AssetBundleWriter {
public:
    // Without a pivot the sprite's centre; pixels per unit above zero, the
    // border's widths not negative (all finite).
    struct SpriteDefinition {
        SpriteDefinition() = default;
        SpriteDefinition(std::string name_, SpriteRect rect_, std::optional<Vector2> pivot_ = std::nullopt,
                         float pixelsPerUnit_ = Sprite::kDefaultPixelsPerUnit, SpriteBorder border_ = {})
            : name(std::move(name_)), rect(rect_), pivot(pivot_), pixelsPerUnit(pixelsPerUnit_), border(border_) {}

        std::string name;
        SpriteRect rect;
        std::optional<Vector2> pivot;
        float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit;
        SpriteBorder border;
    };

    explicit AssetBundleWriter(std::string bundleName);

    const std::string& bundleName() const noexcept { return m_name; }
    void AddDependency(std::string bundleName);

    void AddText(std::string name, std::vector<std::uint8_t> bytes);
    void AddSound(std::string name, std::vector<std::uint8_t> bytes);
    // `templatePath`: the path the template is registered under.
    void AddTemplate(std::string name, std::string_view templatePath);
    // `sceneName`: the name the scene is registered under.
    void AddScene(std::string name, std::string_view sceneName);
    // A PNG file, stored as it is after a full trial decode. Without sprites
    // the image loads as one sprite named after the asset.
    void AddPngImage(std::string name, std::vector<std::uint8_t> png,
                     const std::vector<SpriteDefinition>& sprites = {});
    // width * height * 4 bytes of RGBA, rows from the top.
    void AddRgbaImage(std::string name, int width, int height, std::vector<std::uint8_t> rgba,
                      const std::vector<SpriteDefinition>& sprites = {});
    // Under AssetBundleManifest::kAssetName.
    void AddManifest(const AssetBundleManifest& manifest);
    // An entry whose bytes are taken as already in stored form, unchecked.
    void AddEntry(AssetKind kind, std::string name, std::vector<std::uint8_t> payload);

    std::size_t assetCount() const noexcept { return m_entries.size(); }
    // Throws ArgumentException when the index outgrows its 32-bit size field.
    std::vector<std::uint8_t> Serialize() const;

private:
    struct Entry {
        AssetKind kind;
        std::string name;
        std::vector<std::uint8_t> payload;
    };

    void AddImage(std::string name, BundleFormat::ImageEncoding encoding, std::uint32_t width, std::uint32_t height,
                  std::vector<std::uint8_t> pixels, const std::vector<SpriteDefinition>& sprites);

    std::string m_name;
    std::vector<std::string> m_dependencies;
    std::vector<Entry> m_entries;
    std::unordered_set<std::string> m_lowerNames;
};

} // namespace Engine
