/*
 * Hides values by scanning the text instead of parsing it, so cut-off JSON and JSON nested in a
 * string go through the same code. Body walks forward: QuoteAt finds a quote and its form, plain
 * or escaped, the word after it is compared with kSecretNames, and EndOfQuoted finds where a
 * quoted value stops. FieldValue and Body share that one list, so a name added there takes effect
 * in both. ParseError does not use the list; it cuts and rewrites fixed phrases of a reader's
 * message. Nothing is kept between calls.
 */
#include "src/Api/Log/ApiLogMask.h"

#include <array>
#include <cstddef>

namespace Quarn::Api {

namespace {

// The array size is written out, so a further name needs the 4 raised too, or the code does not
// compile.
constexpr std::array<std::string_view, 4> kSecretNames = {"Password", "Uuid", "UidHash", "Receipt"};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A quote at `at`, written plainly (") or escaped inside a JSON text (\"); the
// length of the quote, 0 when there is none.
std::size_t QuoteAt(std::string_view text, std::size_t at) {
    if (at < text.size() && text[at] == '"') return 1;
    if (at + 1 < text.size() && text[at] == '\\' && text[at + 1] == '"') return 2;
    return 0;
}

// The end of a quoted value that opened just before `from` with a quote of
// `quoteLength`; text.size() when the text ends first.
std::size_t EndOfQuoted(std::string_view text, std::size_t from, std::size_t quoteLength) {
    std::size_t i = from;
    while (i < text.size()) {
        if (quoteLength == 1) {
            // An escape and the character after it are skipped together, so in a\"b" the value
            // ends at index 4, not at the escaped quote. The step may pass the end of the text;
            // the loop then stops and text.size() is returned.
            if (text[i] == '\\') {
                i += 2;
                continue;
            }
            if (text[i] == '"') return i;
        } else if (text[i] == '\\' && i + 1 < text.size()) {
            if (text[i + 1] == '"') return i;
            i += 2;
            continue;
        }
        ++i;
    }
    return text.size();
}

} // namespace

bool ApiLogMask::IsSecretName(std::string_view name) {
    for (const std::string_view secret : kSecretNames) {
        if (EqualsIgnoringCase(name, secret)) return true;
    }
    return false;
}

std::string ApiLogMask::FieldValue(std::string_view name, std::string_view value) {
    return IsSecretName(name) ? std::string(Masked) : std::string(value);
}

std::string ApiLogMask::Body(std::string_view body) {
    std::string out;
    out.reserve(body.size());
    std::size_t copied = 0;
    std::size_t i = 0;
    while (i < body.size()) {
        const std::size_t open = QuoteAt(body, i);
        if (open == 0) {
            ++i;
            continue;
        }
        // A member name: a quoted word that is a secret name, then a colon.
        bool matched = false;
        for (const std::string_view secret : kSecretNames) {
            const std::size_t nameStart = i + open;
            if (nameStart + secret.size() > body.size()) continue;
            if (!EqualsIgnoringCase(body.substr(nameStart, secret.size()), secret)) continue;
            // The closing quote must follow the name at once, so "UuidList" does not match Uuid.
            const std::size_t close = QuoteAt(body, nameStart + secret.size());
            if (close == 0) continue;
            std::size_t at = nameStart + secret.size() + close;
            while (at < body.size() && IsBlank(body[at])) ++at;
            // The colon tells a member name from a value: in "Type":"Password" the last word is
            // left alone.
            if (at >= body.size() || body[at] != ':') continue;
            ++at;
            while (at < body.size() && IsBlank(body[at])) ++at;

            std::size_t valueStart = at;
            std::size_t valueEnd = at;
            if (const std::size_t quote = QuoteAt(body, at); quote != 0) {
                valueStart = at + quote;
                valueEnd = EndOfQuoted(body, valueStart, quote);
            } else {
                while (valueEnd < body.size() && body[valueEnd] != ',' && body[valueEnd] != '}' &&
                       body[valueEnd] != ']' && !IsBlank(body[valueEnd]) &&
                       !(body[valueEnd] == '\\' && valueEnd + 1 < body.size() && body[valueEnd + 1] == '"')) {
                    ++valueEnd;
                }
            }
            // The quotes lie outside the replaced range, so "Uuid": "ab" becomes "Uuid": "***".
            out.append(body.substr(copied, valueStart - copied));
            out.append(Masked);
            copied = valueEnd;
            i = valueEnd;
            matched = true;
            break;
        }
        // Steps over the whole quote; going one character into \" would find its second half again
        // as a plain quote.
        if (!matched) i += open;
    }
    out.append(body.substr(copied));
    return out;
}

std::string ApiLogMask::ParseError(std::string_view message) {
    // Without the phrase, find gives npos and substr keeps the whole message.
    std::string out(message.substr(0, message.find("; last read:")));
    constexpr std::string_view number = "the number ";
    for (std::size_t at = out.find(number); at != std::string::npos; at = out.find(number, at)) {
        std::size_t end = at + number.size();
        while (end < out.size() && out[end] != ' ' && out[end] != ',' && out[end] != ';') ++end;
        out.replace(at, end - at, "a number");
        // 8 is the length of "a number", so the search goes on after the replacement: "the number
        // 42, x" becomes "a number, x" and resumes at the comma.
        at += 8;
    }
    return out;
}

} // namespace Quarn::Api
