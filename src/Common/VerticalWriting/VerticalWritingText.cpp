/*
 * Rewrites the vertex positions of a text mesh so that its glyphs read upright once the whole
 * object is turned. ModifyMesh takes the triangles out, has ModifyVertices move them and puts them
 * back. ModifyVertices pairs each six vertices with one character from the text component that
 * Start looks up; without that component the positions stay as they were.
 */
#include "src/Common/VerticalWriting/VerticalWritingText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Vector.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace {

constexpr char32_t kLineFeed = U'\n';
constexpr char32_t kEllipsis = U'\u2026';
constexpr char32_t kIdeographicFullStop = U'\u3002';
constexpr char32_t kIdeographicComma = U'\u3001';

} // namespace

void VerticalWritingText::Start() {
    _textComponent = gameObject()->GetComponent<Engine::Text>();
    // A mesh built before the text component was known has not been turned, so a rebuild is
    // requested.
    if (const auto graphic = gameObject()->GetComponent<Engine::Graphic>()) {
        graphic->SetVerticesDirty();
    }
}

bool VerticalWritingText::IsNonRotatableCharactor(char32_t character) const {
    return std::find(_nonRotatableCharacters.begin(), _nonRotatableCharacters.end(), character) !=
           _nonRotatableCharacters.end();
}

bool VerticalWritingText::IsSmallCharactor(char32_t character) const {
    return std::find(_smallCharacters.begin(), _smallCharacters.end(), character) != _smallCharacters.end();
}

void VerticalWritingText::ModifyMesh(Engine::VertexHelper& mesh) {
    if (!isActiveAndEnabled()) {
        return;
    }
    std::vector<Engine::UIVertex> vertices;
    mesh.GetUIVertexStream(vertices);
    ModifyVertices(vertices);
    // Cleared first, or the moved triangles would be added to the old ones.
    mesh.Clear();
    mesh.AddUIVertexTriangleStream(vertices);
}

void VerticalWritingText::ModifyVertices(std::vector<Engine::UIVertex>& vertices) {
    _characters.clear();
    if (_textComponent) {
        for (const Engine::TextCharacter& character : _textComponent->cachedTextGenerator().characters()) {
            _characters.push_back(character.codePoint);
        }
    }
    if (_characters.empty() || vertices.empty()) {
        return;
    }
    int line = 0;
    // Counts positions since the last line feed, from 0 on the first line but from 1 on later
    // lines.
    int row = 0;
    // Quads past the last character (there are none with the toolkit's text)
    // are left as they are.
    const std::size_t quads = std::min(vertices.size() / 6, _characters.size());
    for (std::size_t q = 0; q < quads; ++q) {
        const char32_t character = _characters[q];
        Engine::UIVertex* quad = &vertices[6 * q];
        // Vertices 0 and 3 are taken as opposite corners of the quad, so their midpoint is its
        // centre.
        const Engine::Vector2 centre{(quad[0].position.x + quad[3].position.x) * 0.5f,
                                     (quad[0].position.y + quad[3].position.y) * 0.5f};
        if (character == kLineFeed) {
            ++line;
            row = 1;
            continue;
        }
        const auto rowf = static_cast<float>(row);
        if (IsNonRotatableCharactor(character)) {
            const float offset = line == 0 ? GcharaSpacing * 2.0f * rowf : GcharaSpacing * rowf;
            const float across = character == kEllipsis ? rowf : 0.0f;
            for (int i = 0; i < 6; ++i) {
                const float rx = quad[i].position.x - centre.x;
                const float ry = quad[i].position.y - centre.y + across;
                quad[i].position = Engine::Vector3{rx + offset + centre.x, ry + centre.y, 0.0f};
            }
        } else {
            const float s = IsSmallCharactor(character) ? GsmallCharaAdfust : 0.0f;
            // A corner 10 right of the centre and 4 above it, (10, 4), turns to (-4, 10); at row 2
            // with a spacing of 5 its x then becomes 6.
            for (int i = 0; i < 6; ++i) {
                const float rx = quad[i].position.x - centre.x;
                const float ry = quad[i].position.y - centre.y;
                // A quarter turn counter-clockwise, moved along the line.
                Engine::Vector2 p{-ry + GcharaSpacing * rowf, rx};
                if (s > 0.0f) {
                    // Once the object is turned clockwise, local +y points right on the screen and
                    // -x points up. With a shift of 8, the comma and full stop move 12 right, and
                    // small kana 8 right and 8 up.
                    if (character == kIdeographicFullStop || character == kIdeographicComma) {
                        p.y += s * 1.5f;
                    } else {
                        p.x -= s;
                        p.y += s;
                    }
                }
                // Makes up for the first line's rows starting at 0: with a spacing of 5 its first
                // two characters move by 5 and 10, the same as on later lines.
                if (line == 0) {
                    p.x += GcharaSpacing;
                }
                quad[i].position = Engine::Vector3{p.x + centre.x, p.y + centre.y, 0.0f};
            }
        }
        ++row;
    }
}
