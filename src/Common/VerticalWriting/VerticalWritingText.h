#pragma once
// Vertical writing for a text: the template turns the text's object a quarter
// turn clockwise, so that the toolkit's horizontal lines run down the screen,
// and this modifier turns each glyph quad back a quarter turn about its own
// centre so that the characters stand upright. The long-vowel mark and the
// ellipsis keep the line's direction; small kana and the ideographic comma and
// full stop are shifted within their cell; and the characters are spread apart
// along the line by GcharaSpacing a position.
//
// Quads are paired with the characters the text generator laid out (the text
// without its colour tags, which make no quad), so tags never shift the
// pairing; the text's mesh has one quad per such character, line feeds
// included. Only positions change; colours and texture coordinates stay.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"

#include <vector>

class VerticalWritingText : public Engine::Component, public Engine::IMeshModifier {
public:
    // Extra distance per character position along the line, in layout units.
    float GcharaSpacing = 5.0f;
    // Shift of small characters, in layout units.
    float GsmallCharaAdfust = 8.0f;
    std::vector<char32_t> _nonRotatableCharacters{U'\u30FC', U'\u2026'};
    std::vector<char32_t> _smallCharacters{U'\u3002', U'\u3001', U'\u3041', U'\u3043', U'\u3045',
                                           U'\u3047', U'\u3049', U'\u3083', U'\u3085', U'\u3087'};
    Engine::Handle<Engine::Text> _textComponent;
    // The characters at the last rebuild.
    std::vector<char32_t> _characters;

    void ModifyMesh(Engine::VertexHelper& mesh) override;
    void ModifyVertices(std::vector<Engine::UIVertex>& vertices);

    bool IsNonRotatableCharactor(char32_t character) const;
    bool IsSmallCharactor(char32_t character) const;

protected:
    void Start() override;
};
