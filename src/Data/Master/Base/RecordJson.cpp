/*
 * Does the part of record reading and writing that needs no field type, so the header's templates
 * share one compiled copy. On reading, Parse builds the tree and ReadMember handles one declared
 * field at a time through that type's reader. A failure travels outwards as false, its message in
 * the report, while the enclosing levels put their steps at the front of the path. On writing, the
 * Append functions extend the caller's string.
 */
#include "src/Data/Master/Base/RecordJson.h"

#include "engine/base/Text.h"

#include <charconv>
#include <cmath>

namespace App::RecordJson::Detail {

std::string Describe(const nlohmann::json& json) {
    switch (json.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::string:
        return "a text";
    case nlohmann::json::value_t::boolean:
        return "true or false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return "the number " + json.dump();
    case nlohmann::json::value_t::binary:
        return "binary data";
    case nlohmann::json::value_t::discarded:
        return "nothing";
    }
    return "an unknown value";
}

bool Parse(std::string_view text, nlohmann::json& json, std::string& error) {
    try {
        // The throwing parse is used because the exception's message becomes the error text; the
        // assignment is skipped on a throw, so json keeps its old value.
        json = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& failure) {
        error = failure.what();
        return false;
    }
    return true;
}

bool ReadMember(const nlohmann::json& object, std::string_view name, FieldFlags flags, void* target,
                const MemberReader& reader, Context& context) {
    const auto member = object.find(name);
    if (member == object.end()) {
        return true;
    }
    if (member->is_null()) {
        if (reader.resetOnNull) {
            reader.reset(target);
        }
        return true;
    }
    if (reader.read(*member, target, context)) {
        return true;
    }
    const std::string step = "." + std::string(name);
    if (flags == FieldFlags::DropIfInvalid) {
        // Outer steps are added only while a failure unwinds, so the path reported here starts at
        // this record, not at the root.
        context.report.dropped.push_back(WithPath(step + context.path, context.report.error));
        Engine::Log::Warning("A JSON member of the wrong form was ignored: " + context.report.dropped.back());
        // Both must be emptied: success requires an empty error, and a later failure would
        // otherwise prepend its steps to this stale path.
        context.report.error.clear();
        context.path.clear();
        // A nested record may be half filled when it fails; the reset discards those values as
        // well.
        reader.reset(target);
        return true;
    }
    // The path grows from the inside out: ".ClearRank" is put in here, then the list reader puts
    // "[3]" before it.
    context.path.insert(0, step);
    return false;
}

// The bit count includes the sign: a signed type with 31 value digits is passed as 32.
std::string IntegerName(bool isSigned, int bits) {
    return std::string(isSigned ? "a " : "an unsigned ") + std::to_string(bits) + "-bit integer";
}

namespace {

// Copies unescaped runs whole, with plainFrom marking where the pending run starts. Bytes from
// 0x80 up pass through unchanged, so multi-byte UTF-8 stays intact.
void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\') {
            continue;
        }
        out.append(text.data() + plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
            break;
        }
    }
    out.append(text.data() + plainFrom, text.size() - plainFrom);
}

// F stays the field's own type so that 0.1f is written as 0.1, not with the extra digits of its
// double value.
template <class F>
void AppendShortest(std::string& out, F value) {
    if (!std::isfinite(value)) {
        // JSON has no form for these; null reads back as the field's default.
        out += "null";
        return;
    }
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

} // namespace

void AppendMemberName(std::string& out, std::string_view name, bool& first) {
    if (!first) {
        out += ',';
    }
    first = false;
    out += '"';
    // The name is written unescaped, so a field name must hold no quote, backslash or control
    // character.
    out += name;
    out += "\":";
}

void AppendString(std::string& out, std::string_view text) {
    out += '"';
    if (Engine::Utf8::IsValid(text)) {
        AppendEscaped(out, text);
    } else {
        AppendEscaped(out, Engine::Utf8::Sanitize(text));
    }
    out += '"';
}

void AppendDouble(std::string& out, double value) { AppendShortest(out, value); }

void AppendFloat(std::string& out, float value) { AppendShortest(out, value); }

} // namespace App::RecordJson::Detail
