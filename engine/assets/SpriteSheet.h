#pragma once
// A sprite sheet in its source form: a PNG and, beside it, a sprite table that
// cuts it into sprites. The bundle packer packs sheets of this form, and the
// built-in resources may hold them as they stand.
//
// A sprite table ("<image>.sprites") holds one sprite a line:
//   name x y width height [pivotX pivotY [left bottom right top]]
// the rectangle in pixels from the image's top-left corner, the pivot in pixels
// from the sprite's lower-left corner (its centre without), the border widths in
// pixels (none without), which must fit inside the sprite. Blank lines and lines
// whose first word begins with "#" are left out.

#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::SpriteSheet {

// The table's sprites, in the order of their lines. Throws ArgumentException
// beginning with the line it found wrong ("line 3: ...").
std::vector<AssetBundleWriter::SpriteDefinition> ParseTable(std::string_view text);

// The sprites of a PNG cut by a table, made as a bundle holding that image loads
// them: the texture named `name`, and without a table the whole image as one
// sprite of that name. Throws ArgumentException for a name that is no valid
// asset name, a PNG that does not decode or is larger than an image may be, and
// a sprite reaching outside the image.
std::vector<std::shared_ptr<Sprite>> Load(const std::string& name, std::vector<std::uint8_t> png,
                                          const std::vector<AssetBundleWriter::SpriteDefinition>& table);

} // namespace Engine::SpriteSheet
