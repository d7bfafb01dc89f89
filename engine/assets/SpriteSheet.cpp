/*
 * Turns the text of a sprite table into sprite definitions, and cuts a PNG by such definitions.
 * The two steps are separate: a caller passes what ParseTable returns on to Load. ParseTable stops
 * at the first wrong line by throwing, so a table is never returned in part. Load writes a bundle,
 * reads it back and takes the sprites from it, keeping no state between calls.
 */
#include "engine/assets/SpriteSheet.h"

#include "engine/assets/AssetBundle.h"
#include "engine/base/Exceptions.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace Engine::SpriteSheet {

namespace {

// The whole word must be the number, so "12px" and "1.5" fail at the end check. "-1" parses but
// fails the sign check, and a value too big for an int comes back as an error.
bool ParseInt(const std::string& text, int& out) {
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data(), last, out);
    return error == std::errc() && end == last && out >= 0;
}

// from_chars also accepts "inf" and "nan", hence the finite check.
bool ParseFloat(const std::string& text, float& out) {
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data(), last, out);
    return error == std::errc() && end == last && std::isfinite(out);
}

} // namespace

std::vector<AssetBundleWriter::SpriteDefinition> ParseTable(std::string_view text) {
    std::istringstream lines{std::string(text)};
    std::vector<AssetBundleWriter::SpriteDefinition> sprites;
    std::string line;
    // Skipped lines are counted too, so the number in an error is the line's place in the text.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;) {
            parts.push_back(word);
        }
        if (parts.empty() || parts.front().front() == '#') {
            continue;
        }
        const auto fail = [number](const char* what) {
            throw ArgumentException("line " + std::to_string(number) + ": " + what);
        };
        AssetBundleWriter::SpriteDefinition sprite;
        // The count is tested first, which keeps the indexing of parts within bounds.
        if ((parts.size() != 5 && parts.size() != 7 && parts.size() != 11) || !ParseInt(parts[1], sprite.rect.x) ||
            !ParseInt(parts[2], sprite.rect.y) || !ParseInt(parts[3], sprite.rect.width) ||
            !ParseInt(parts[4], sprite.rect.height)) {
            fail("expected \"name x y width height\" with whole numbers, then optionally \"pivotX pivotY\" and after "
                 "them \"left bottom right top\"");
        }
        if (parts.size() >= 7) {
            Vector2 pivot;
            if (!ParseFloat(parts[5], pivot.x) || !ParseFloat(parts[6], pivot.y)) {
                fail("the pivot must be two numbers (pixels from the lower-left corner)");
            }
            sprite.pivot = pivot;
        }
        // A border needs a pivot before it, since words are told apart by position alone.
        if (parts.size() == 11) {
            SpriteBorder& b = sprite.border;
            if (!ParseFloat(parts[7], b.left) || !ParseFloat(parts[8], b.bottom) || !ParseFloat(parts[9], b.right) ||
                !ParseFloat(parts[10], b.top) || b.left < 0.0f || b.bottom < 0.0f || b.right < 0.0f || b.top < 0.0f) {
                fail("the border must be four numbers, none negative");
            }
            // Opposite edges may meet but not overlap: for a width of 10, left 6 and right 4 pass,
            // while 6 and 5 are refused.
            if (b.left + b.right > static_cast<float>(sprite.rect.width) ||
                b.bottom + b.top > static_cast<float>(sprite.rect.height)) {
                fail("the border is wider or taller than the sprite");
            }
        }
        sprite.name = parts[0];
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

std::vector<std::shared_ptr<Sprite>> Load(const std::string& name, std::vector<std::uint8_t> png,
                                          const std::vector<AssetBundleWriter::SpriteDefinition>& table) {
    // Through a bundle in memory, so that a sheet in source form is checked and
    // cut exactly as the packed one would be.
    AssetBundleWriter writer(name);
    writer.AddPngImage(name, std::move(png), table);
    const auto bundle = AssetBundle::LoadFromMemory(writer.Serialize());
    if (!bundle) {
        throw ArgumentException("the sprite sheet '" + name + "' does not load (the log says why)");
    }
    // The sprites are fetched while the bundle is still loaded.
    auto sprites = bundle->LoadAssetWithSubAssets<Sprite>(name);
    bundle->Unload(false);
    return sprites;
}

} // namespace Engine::SpriteSheet
