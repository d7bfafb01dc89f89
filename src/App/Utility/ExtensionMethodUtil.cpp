/*
 * Gathers stateless helpers for the object tree and for text. The tree helpers clear children,
 * place clones, search by name and add up positions through the parents. The text helpers change
 * snake case to camel case, group the digits of an amount and give Roman numerals. Text that
 * cannot be read as an amount comes back unchanged rather than as an error, and the parser behind
 * this works without the process locale.
 */
#include "src/App/Utility/ExtensionMethodUtil.h"

#include "engine/base/Text.h"
#include "engine/ui/Canvas.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cwctype>
#include <locale.h>
#include <optional>
#include <system_error>

namespace {

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool IsNumberWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a number the way the game's amounts were read: blanks around it, a leading
// sign, digits with ',' group separators after the first digit, a '.' fraction and
// an 'e' exponent with its own sign. Nothing else may follow. Too large a value does
// not read; too small a one reads as zero.
std::optional<double> ParseAmount(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsNumberWhiteSpace(text[i])) ++i;

    std::string plain; // sign, digits, '.', exponent: what from_chars reads
    // The sign is kept apart because from_chars does not accept a leading '+'; it is applied to
    // the finished value.
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool anyDigit = false;
    // Commas are dropped without checking the size of the groups, so "1,2,34" reads as 1234. One
    // before the first digit stops the loop and makes the text unreadable.
    while (i < n && (IsDigit(text[i]) || (text[i] == ',' && anyDigit))) {
        if (text[i] != ',') {
            plain.push_back(text[i]);
            anyDigit = true;
        }
        ++i;
    }
    if (i < n && text[i] == '.') {
        plain.push_back('.');
        ++i;
        while (i < n && IsDigit(text[i])) {
            plain.push_back(text[i]);
            anyDigit = true;
            ++i;
        }
    }
    // Digits on either side of the point are enough: ".5" and "5." pass, while "." and a lone sign
    // end here.
    if (!anyDigit) return std::nullopt;

    bool negativeExponent = false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        // Looks ahead with j and moves i only when a digit follows. In "5e" or "5e+" the 'e'
        // therefore stays unread, and the check for leftover text refuses the whole.
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            exponent.push_back(text[j]);
            ++j;
        }
        if (j < n && IsDigit(text[j])) {
            while (j < n && IsDigit(text[j])) exponent.push_back(text[j++]);
            plain += exponent;
            i = j;
        }
    }
    while (i < n && IsNumberWhiteSpace(text[i])) ++i;
    if (i != n) return std::nullopt;

    // At least one digit was seen, so plain is not empty and front() is valid.
    if (plain.front() == '.') plain.insert(plain.begin(), '0');
    double value = 0.0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // from_chars reports overflow and underflow with the same error and leaves value alone, so the
    // exponent's sign tells them apart: "1e999" is refused and "1e-999" becomes 0.
    if (error == std::errc::result_out_of_range) {
        if (!negativeExponent) return std::nullopt;
        value = 0.0;
    } else if (error != std::errc() || end != plain.data() + plain.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// Upper case of one UTF-16 code unit by the culture-invariant simple mapping; code
// points outside the basic plane keep their case, as a single unit cannot change.
char32_t ToUpperInvariant(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
    if (c > 0xFFFF) return c;
    // Made once at first use and kept for the life of the process. It leaves the global locale
    // alone, so setlocale calls elsewhere do not change the result. If the system lacks this
    // locale, letters beyond ASCII keep their case.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (unicode == static_cast<locale_t>(nullptr)) return c;
    const auto upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), unicode));
    return upper <= 0xFFFF ? upper : c;
}

} // namespace

void ExtensionMethodUtil::DestroyChildren(Engine::GameObject& self) { DestroyChildren(self.GetTransform()); }

void ExtensionMethodUtil::DestroyChildren(Engine::Transform& self) {
    // Destruction waits for the end of the frame, so the count holds during the walk.
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        const Engine::Handle<Engine::Transform> child = self.GetChild(i);
        if (child) Engine::Object::Destroy(child->gameObject());
    }
    // Empties the child list at once, though the objects live until the frame ends, so children
    // added in the same frame do not mix with the old ones. Detaching inside the loop would shift
    // the indices and skip children.
    self.DetachChildren();
}

namespace {

// Discards the placement the clone brought from its source. The clone already has its parent here,
// so these values put it at the parent's origin, unrotated and at the parent's scale. The handle
// must not be null.
Engine::Handle<Engine::GameObject> PlaceClone(const Engine::Handle<Engine::GameObject>& clone) {
    Engine::Transform& transform = clone->GetTransform();
    transform.SetLocalPosition(Engine::Vector3::Zero());
    transform.SetLocalEulerAngles(Engine::Vector3::Zero());
    transform.SetLocalScale(Engine::Vector3::One());
    return clone;
}

} // namespace

Engine::Handle<Engine::GameObject> ExtensionMethodUtil::Instantiate(const Engine::Template& self,
                                                                    const Engine::Handle<Engine::Transform>& parent) {
    return PlaceClone(Engine::Instantiate(self, parent));
}

Engine::Handle<Engine::GameObject> ExtensionMethodUtil::Instantiate(const Engine::Handle<Engine::GameObject>& self,
                                                                    const Engine::Handle<Engine::Transform>& parent) {
    return PlaceClone(Engine::Instantiate(self, parent));
}

Engine::Handle<Engine::Transform> ExtensionMethodUtil::FindTransform(const Engine::Transform& iSelf,
                                                                     std::string_view iChildName) {
    // Direct children go first, then each child's subtree in order. A deep match under the first
    // child therefore wins over a shallower one under the second.
    if (Engine::Handle<Engine::Transform> direct = iSelf.Find(iChildName)) return direct;
    for (std::size_t i = 0; i < iSelf.childCount(); ++i) {
        const Engine::Handle<Engine::Transform> child = iSelf.GetChild(i);
        if (!child) continue;
        if (Engine::Handle<Engine::Transform> found = FindTransform(*child, iChildName)) return found;
    }
    return nullptr;
}

Engine::Vector3 ExtensionMethodUtil::GetRootLocalPosition(const Engine::GameObject& self) {
    return GetRootLocalPosition(self.GetTransform());
}

Engine::Vector3 ExtensionMethodUtil::GetRootLocalPosition(const Engine::Transform& self) {
    Engine::Vector3 position = self.localPosition();
    // Each ancestor scales the sum so far and then adds its own position. From x = 10, a parent
    // with scale 2 at 5 gives 25, and a grandparent with scale 3 at 1 gives 76. A canvas adds its
    // position but not its scale, and rotations are not taken into account.
    for (Engine::Handle<Engine::Transform> ancestor = self.parent(); ancestor; ancestor = ancestor->parent()) {
        if (!ancestor->GetComponent<Engine::Canvas>()) {
            position = Engine::Vector3::Scale(position, ancestor->localScale());
        }
        position += ancestor->localPosition();
    }
    return position;
}

std::string ExtensionMethodUtil::SnakeToUpperCamel(std::string_view self) {
    if (self.empty()) return std::string(self);
    std::string result;
    result.reserve(self.size());
    std::size_t start = 0;
    // After a trailing '_' start equals the size; substr then gives an empty piece, which is
    // skipped, and the next step ends the loop. Doubled underscores vanish the same way:
    // "unit__skill_" becomes "UnitSkill".
    while (start <= self.size()) {
        std::size_t end = self.find('_', start);
        if (end == std::string_view::npos) end = self.size();
        const std::string_view piece = self.substr(start, end - start);
        if (!piece.empty()) {
            std::size_t next = 0;
            // Decodes a whole code point, so a letter of several bytes is not cut. The rest of the
            // piece is copied as it is: "unit_ID" gives "UnitID".
            const char32_t first = Engine::Utf8::DecodeAt(piece, next);
            Engine::Utf8::Append(result, ToUpperInvariant(first));
            result.append(piece.substr(next));
        }
        start = end + 1;
    }
    return result;
}

std::string ExtensionMethodUtil::ToStringComma(std::string_view self) {
    const std::optional<double> value = ParseAmount(self);
    if (!value) return std::string(self);
    // "1234567" becomes "1,234,567"; the format has no decimal places, so a fraction is rounded
    // away.
    return Engine::Format("{0:#,##0}", *value);
}

std::string ExtensionMethodUtil::ToRomanNo(int self) {
    static constexpr std::array<std::string_view, 10> Numerals = {"Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ", "Ⅴ", "Ⅵ", "Ⅶ", "Ⅷ", "Ⅸ", "Ⅹ"};
    // Numbers outside 1 to 10 give an empty text. The numerals are single Unicode characters, not
    // Latin letters, so the font needs glyphs for them.
    if (self < 1 || self > 10) return {};
    return std::string(Numerals[static_cast<std::size_t>(self - 1)]);
}
