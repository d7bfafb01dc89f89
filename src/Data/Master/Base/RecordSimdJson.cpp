#include "src/Data/Master/Base/RecordSimdJson.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

namespace App::RecordSimdJson::Detail {

class Value {
public:
    explicit Value(simdjson::ondemand::value json) noexcept : json(json) {}
    simdjson::ondemand::value json;
    // The value's type once looked at (it is read from its first character).
    bool typed = false;
    simdjson::ondemand::json_type type{};
};

namespace {

using simdjson::ondemand::json_type;
using simdjson::ondemand::number_type;

// Whatever the On-Demand reader cannot take as it stands (a text that is not
// JSON, a number it cannot represent, a repeated member) is left to RecordJson,
// which reads the text again and decides, with its own messages.
bool Defer(Context& context) {
    context.fallback = true;
    return false;
}

bool IsWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The value's text as written (for numbers in messages), without the
// whitespace after it.
std::string_view Token(Value& value) {
    std::string_view token = value.json.raw_json_token();
    while (!token.empty() && IsWhitespace(token.back())) {
        token.remove_suffix(1);
    }
    return token;
}

std::string Describe(Value& value) {
    json_type type{};
    if (value.json.type().get(type) != simdjson::SUCCESS) {
        return "nothing";
    }
    switch (type) {
    case json_type::null:
        return "null";
    case json_type::object:
        return "an object";
    case json_type::array:
        return "an array";
    case json_type::string:
        return "a text";
    case json_type::boolean:
        return "true or false";
    case json_type::number:
        return "the number " + std::string(Token(value));
    }
    return "an unknown value";
}

bool Fail(Context& context, std::string_view expected, Value& value) {
    context.report.error = "expected ";
    context.report.error += expected;
    context.report.error += ", found ";
    context.report.error += Describe(value);
    return false;
}

// The value's type; false (deferred) when it does not start a JSON value.
bool TypeOf(Value& value, json_type& type, Context& context) {
    if (!value.typed) {
        if (value.json.type().get(value.type) != simdjson::SUCCESS) {
            return Defer(context);
        }
        value.typed = true;
    }
    type = value.type;
    return true;
}

template <class Word>
Word LoadWord(const char* at) noexcept {
    Word word;
    std::memcpy(&word, at, sizeof(word));
    return word;
}

// Whether the `count` bytes at `a` and `b` are the same, compared a word at a
// time (the last word overlapping the one before it); reads no byte outside
// either range.
bool SameBytes(const char* a, const char* b, std::size_t count) noexcept {
    if (count >= 8) {
        for (std::size_t at = 0; at + 8 < count; at += 8) {
            if (LoadWord<std::uint64_t>(a + at) != LoadWord<std::uint64_t>(b + at)) {
                return false;
            }
        }
        return LoadWord<std::uint64_t>(a + count - 8) == LoadWord<std::uint64_t>(b + count - 8);
    }
    if (count >= 4) {
        return LoadWord<std::uint32_t>(a) == LoadWord<std::uint32_t>(b) &&
               LoadWord<std::uint32_t>(a + count - 4) == LoadWord<std::uint32_t>(b + count - 4);
    }
    for (std::size_t at = 0; at < count; ++at) {
        if (a[at] != b[at]) {
            return false;
        }
    }
    return true;
}

// Whether the member name written at `raw` (just after its opening quote) is
// `name` without escapes. No field name holds a quote. For a name no longer
// than the document's padding the closing quote is looked at first, which
// turns away most other names at once, and then the name's bytes: all of them
// lie inside the document or its padding, since the key's own closing quote
// and its value follow `raw`. A longer name is read no further than the key's
// closing quote.
bool IsWrittenName(const char* raw, std::string_view name) {
    if (name.size() <= simdjson::SIMDJSON_PADDING) {
        return raw[name.size()] == '"' && SameBytes(raw, name.data(), name.size());
    }
    for (const char c : name) {
        if (*raw != c) {
            return false;
        }
        ++raw;
    }
    return *raw == '"';
}

bool HasControlByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// A text whose unescaped form holds a control character came either from an
// escape (valid) or from the raw character itself, which JSON forbids and the
// On-Demand reader lets through: the raw text tells them apart. An encoded
// surrogate (ED A0..BF) can only come from an escape of a lone surrogate, which
// JSON text may not stand for either.
bool TextIsSound(std::string_view unescaped, std::string_view raw) {
    if (HasControlByte(unescaped) && HasControlByte(raw)) {
        return false;
    }
    for (const char *at = unescaped.data(), *end = unescaped.data() + unescaped.size();
         (at = static_cast<const char*>(std::memchr(at, 0xED, static_cast<std::size_t>(end - at)))) != nullptr; ++at) {
        if (at + 1 < end && static_cast<unsigned char>(at[1]) >= 0xA0) {
            return false;
        }
    }
    return true;
}

bool ReadText(Value& value, std::string_view& out, Context& context) {
    const std::string_view raw = Token(value);
    // Most texts hold no escape: then the text is what stands between the
    // quotes, taken as written (the document's UTF-8 was checked as a whole),
    // unless it holds a raw control character, which JSON forbids.
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
        const std::string_view inner = raw.substr(1, raw.size() - 2);
        if (inner.find('\\') == std::string_view::npos && inner.find('"') == std::string_view::npos) {
            if (HasControlByte(inner)) {
                return Defer(context);
            }
            out = inner;
            return true;
        }
    }
    if (value.json.get_string().get(out) != simdjson::SUCCESS || !TextIsSound(out, raw)) {
        return Defer(context);
    }
    return true;
}

bool SkipValue(Value& value, Context& context);

// Reads and checks a value nobody takes, so that a malformed one is found as
// RecordJson's parse finds it.
bool SkipValue(Value& value, Context& context) {
    json_type type{};
    if (!TypeOf(value, type, context)) {
        return false;
    }
    switch (type) {
    case json_type::object: {
        simdjson::ondemand::object object;
        if (value.json.get_object().get(object) != simdjson::SUCCESS) {
            return Defer(context);
        }
        for (auto member : object) {
            simdjson::ondemand::field field;
            std::string_view key;
            if (std::move(member).get(field) != simdjson::SUCCESS ||
                field.unescaped_key().get(key) != simdjson::SUCCESS || HasControlByte(key)) {
                return Defer(context);
            }
            Value child(field.value());
            if (!SkipValue(child, context)) {
                return false;
            }
        }
        return true;
    }
    case json_type::array: {
        simdjson::ondemand::array array;
        if (value.json.get_array().get(array) != simdjson::SUCCESS) {
            return Defer(context);
        }
        for (auto element : array) {
            simdjson::ondemand::value json;
            if (element.get(json) != simdjson::SUCCESS) {
                return Defer(context);
            }
            Value child(json);
            if (!SkipValue(child, context)) {
                return false;
            }
        }
        return true;
    }
    case json_type::string: {
        std::string_view text;
        return ReadText(value, text, context);
    }
    case json_type::number: {
        double number = 0.0;
        return value.json.get_double().get(number) == simdjson::SUCCESS || Defer(context);
    }
    case json_type::boolean: {
        bool flag = false;
        return value.json.get_bool().get(flag) == simdjson::SUCCESS || Defer(context);
    }
    case json_type::null:
        return IsNull(value, context) || Defer(context);
    }
    return Defer(context);
}

// A number that is whole and inside [min, 2^digits), as RecordJson takes a
// fraction-written integer.
bool WholeInRange(double value, double min, int digits) {
    return std::isfinite(value) && std::trunc(value) == value && value >= min && value < std::ldexp(1.0, digits);
}

// Whether the document has been read to its end: anything after its value
// makes the text no JSON.
bool AtEnd(simdjson::ondemand::document& document) {
    const char* location = nullptr;
    return document.current_location().get(location) == simdjson::OUT_OF_BOUNDS;
}

} // namespace

bool IsNull(Value& value, Context& context) {
    json_type type{};
    if (!TypeOf(value, type, context)) {
        return true;
    }
    if (type != json_type::null) {
        return false;
    }
    bool isNull = false;
    if (value.json.is_null().get(isNull) != simdjson::SUCCESS || !isNull) {
        Defer(context);
    }
    return true;
}

bool ReadBool(Value& value, bool& out, Context& context) {
    json_type type{};
    if (!TypeOf(value, type, context)) {
        return false;
    }
    if (type != json_type::boolean) {
        return Fail(context, "true or false", value);
    }
    return value.json.get_bool().get(out) == simdjson::SUCCESS || Defer(context);
}

bool ReadSigned(Value& value, std::int64_t& out, std::int64_t min, std::int64_t max, int bits, Context& context) {
    json_type type{};
    if (!TypeOf(value, type, context)) {
        return false;
    }
    number_type kind{};
    if (type == json_type::number) {
        // Most numbers are plain integers in range.
        std::int64_t plain = 0;
        if (value.json.get_int64().get(plain) == simdjson::SUCCESS && plain >= min && plain <= max) {
            out = plain;
            return true;
        }
        if (value.json.get_number_type().get(kind) != simdjson::SUCCESS) {
            return Defer(context);
        }
        if (kind == number_type::signed_integer) {
            std::int64_t read = 0;
            if (value.json.get_int64().get(read) != simdjson::SUCCESS) {
                // Past 64 bits: a number, but not one in range.
                double number = 0.0;
                if (value.json.get_double().get(number) != simdjson::SUCCESS) {
                    return Defer(context);
                }
            } else if (read >= min && read <= max) {
                out = read;
                return true;
            }
        } else if (kind == number_type::unsigned_integer) {
            std::uint64_t read = 0;
            if (value.json.get_uint64().get(read) != simdjson::SUCCESS) {
                double number = 0.0;
                if (value.json.get_double().get(number) != simdjson::SUCCESS) {
                    return Defer(context);
                }
            } else if (read <= static_cast<std::uint64_t>(max)) {
                out = static_cast<std::int64_t>(read);
                return true;
            }
        } else {
            double read = 0.0;
            if (value.json.get_double().get(read) != simdjson::SUCCESS) {
                return Defer(context);
            }
            if (WholeInRange(read, static_cast<double>(min), bits - 1)) {
                out = static_cast<std::int64_t>(read);
                return true;
            }
        }
    }
    return Fail(context, RecordJson::Detail::IntegerName(true, bits), value);
}

bool ReadUnsigned(Value& value, std::uint64_t& out, std::uint64_t max, int bits, Context& context) {
    json_type type{};
    if (!TypeOf(value, type, context)) {
        return false;
    }
    number_type kind{};
    if (type == json_type::number) {
        std::uint64_t plain = 0;
        if (value.json.get_uint64().get(plain) == simdjson::SUCCESS && plain <= max) {
            out = plain;
            return true;
        }
        if (value.json.get_number_type().get(kind) != simdjson::SUCCESS) {
            return Defer(context);
        }
        if (kind == number_type::signed_integer) {
            std::int64_t read = 0;
            if (value.json.get_int64().get(read) != simdjson::SUCCESS) {
                double number = 0.0;
                if (value.json.get_double().get(number) != simdjson::SUCCESS) {
                    return Defer(context);
                }
            } else if (read >= 0 && static_cast<std::uint64_t>(read) <= max) {
                out = static_cast<std::uint64_t>(read);
                return true;
            }
        } else if (kind == number_type::unsigned_integer) {
            std::uint64_t read = 0;
            if (value.json.get_uint64().get(read) != simdjson::SUCCESS) {
                double number = 0.0;
                if (value.json.get_double().get(number) != simdjson::SUCCESS) {
                    return Defer(context);
                }
            } else if (read <= max) {
                out = read;
                return true;
            }
        } else {
            double read = 0.0;
            if (value.json.get_double().get(read) != simdjson::SUCCESS) {
                return Defer(context);
            }
            if (WholeInRange(read, 0.0, bits)) {
                out = static_cast<std::uint64_t>(read);
                return true;
            }
        }
    }
    return Fail(context, RecordJson::Detail::IntegerName(false, bits), value);
}

bool ReadDouble(Value& value, double& out, double max, bool isFloat, Context& context) {
    json_type type{};
    if (!TypeOf(value, type, context)) {
        return false;
    }
    if (type == json_type::number) {
        double read = 0.0;
        if (value.json.get_double().get(read) != simdjson::SUCCESS) {
            return Defer(context);
        }
        if (std::isfinite(read) && std::fabs(read) <= max) {
            out = read;
            return true;
        }
    }
    return Fail(context, isFloat ? "a finite 32-bit number" : "a finite number", value);
}

bool ReadString(Value& value, std::string& out, Context& context) {
    json_type type{};
    if (!TypeOf(value, type, context)) {
        return false;
    }
    if (type != json_type::string) {
        return Fail(context, "a text", value);
    }
    std::string_view text;
    if (!ReadText(value, text, context)) {
        return false;
    }
    out.assign(text);
    return true;
}

bool ReadArray(Value& value, void* target, ElementReader readElement, Context& context) {
    json_type type{};
    if (!TypeOf(value, type, context)) {
        return false;
    }
    if (type != json_type::array) {
        return Fail(context, "an array", value);
    }
    simdjson::ondemand::array array;
    if (value.json.get_array().get(array) != simdjson::SUCCESS) {
        return Defer(context);
    }
    std::size_t index = 0;
    for (auto element : array) {
        simdjson::ondemand::value json;
        if (element.get(json) != simdjson::SUCCESS) {
            return Defer(context);
        }
        Value item(json);
        if (!readElement(item, target, context)) {
            if (!context.fallback) {
                context.path.insert(0, "[" + std::to_string(index) + "]");
            }
            return false;
        }
        ++index;
    }
    return true;
}

bool ReadObject(Value& value, const MemberSlot* slots, std::size_t count, Context& context) {
    json_type type{};
    if (!TypeOf(value, type, context)) {
        return false;
    }
    if (type != json_type::object) {
        return Fail(context, "an object", value);
    }
    simdjson::ondemand::object object;
    if (value.json.get_object().get(object) != simdjson::SUCCESS) {
        return Defer(context);
    }
    std::uint64_t seen[kMaxFields / 64] = {};
    std::size_t expected = 0;
    for (auto member : object) {
        simdjson::ondemand::field field;
        if (std::move(member).get(field) != simdjson::SUCCESS) {
            return Defer(context);
        }
        // Members mostly come in the record's order: try the one after the last
        // match first, comparing the name as written.
        const char* raw = field.key().raw();
        std::size_t slot = count;
        if (expected < count && IsWrittenName(raw, slots[expected].name)) {
            slot = expected;
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                if (IsWrittenName(raw, slots[i].name)) {
                    slot = i;
                    break;
                }
            }
        }
        if (slot == count) {
            // A name with escapes may still be one of the fields'.
            std::string_view key;
            if (field.unescaped_key().get(key) != simdjson::SUCCESS || HasControlByte(key)) {
                return Defer(context);
            }
            for (std::size_t i = 0; i < count; ++i) {
                if (slots[i].name == key) {
                    slot = i;
                    break;
                }
            }
        }
        Value json(field.value());
        if (slot == count) {
            if (!SkipValue(json, context)) {
                return false;
            }
            continue;
        }
        std::uint64_t& word = seen[slot / 64];
        const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
        if ((word & bit) != 0) {
            return Defer(context);
        }
        word |= bit;
        expected = slot + 1;

        const MemberSlot& target = slots[slot];
        if (IsNull(json, context)) {
            if (context.fallback) {
                return false;
            }
            if (target.reader->resetOnNull) {
                target.reader->reset(target.target);
            }
            continue;
        }
        if (target.reader->read(json, target.target, context)) {
            continue;
        }
        if (context.fallback) {
            return false;
        }
        const std::string step = "." + std::string(target.name);
        if (target.flags == FieldFlags::DropIfInvalid) {
            // The rest of the value is not checked here: leave the decision to
            // RecordJson, which drops the member as its rules say.
            return Defer(context);
        }
        context.path.insert(0, step);
        return false;
    }
    return true;
}

namespace {

// The texts up to this size leave the reader's buffers (the padded copy of the
// text and the parser's indexes) to the thread for its next read: a worker
// reading the row ranges and small tables of a load one after another then
// works in memory it has already touched. After a larger text they are given
// back at once.
constexpr std::size_t kKeptTextBytes = 32u << 20;

struct ThreadReader {
    simdjson::ondemand::parser parser;
    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0; // bytes of buffer, the padding included
    bool leased = false;
};

// The thread's reader, or, for a read begun while the thread's reader is in
// use (from a record's after-read step), one of the read's own.
ThreadReader& LeaseReader(std::unique_ptr<ThreadReader>& own) {
    thread_local ThreadReader reader;
    if (reader.leased) {
        own = std::make_unique<ThreadReader>();
        return *own;
    }
    reader.leased = true;
    return reader;
}

// Gives the buffers back when the text just read was larger than the kept size.
class ReaderLease {
public:
    // Without a buffer only the parser is leased (for a text that brings its
    // own padding); `length` is then only the size of the text it reads.
    explicit ReaderLease(std::size_t length, bool withBuffer = true) : m_Reader(LeaseReader(m_Own)), m_Length(length) {
        if (!withBuffer) {
            return;
        }
        const std::size_t needed = length + simdjson::SIMDJSON_PADDING;
        if (m_Reader.capacity < needed) {
            m_Reader.buffer.reset();
            m_Reader.capacity = 0;
            try {
                m_Reader.buffer = std::make_unique_for_overwrite<char[]>(needed);
            } catch (...) {
                m_Reader.leased = false;
                throw;
            }
            m_Reader.capacity = needed;
        }
        std::memset(m_Reader.buffer.get() + length, 0, simdjson::SIMDJSON_PADDING);
    }
    ~ReaderLease() {
        if (m_Own) {
            return;
        }
        if (m_Length > kKeptTextBytes) {
            m_Reader.parser = simdjson::ondemand::parser{};
            m_Reader.buffer.reset();
            m_Reader.capacity = 0;
        }
        m_Reader.leased = false;
    }
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;

    char* Buffer() const noexcept { return m_Reader.buffer.get(); }
    simdjson::ondemand::parser& Parser() const noexcept { return m_Reader.parser; }
    simdjson::padded_string_view Text() const noexcept {
        return simdjson::padded_string_view(m_Reader.buffer.get(), m_Length, m_Reader.capacity);
    }

private:
    std::unique_ptr<ThreadReader> m_Own;
    ThreadReader& m_Reader;
    std::size_t m_Length;
};

Outcome ReadDocument(simdjson::ondemand::parser& parser, simdjson::padded_string_view buffer, void* target,
                     ElementReader readElement, std::size_t firstIndex, ReadReport& report);

} // namespace

Outcome ReadArrayText(std::string_view text, bool bare, void* target, ElementReader readElement, std::size_t firstIndex,
                      ReadReport& report) {
    // Declared first, so that it outlives the document read in its buffers.
    const ReaderLease lease(text.size() + (bare ? 2 : 0));
    char* out = lease.Buffer();
    if (bare) {
        *out++ = '[';
    }
    std::memcpy(out, text.data(), text.size());
    if (bare) {
        out[text.size()] = ']';
    }
    return ReadDocument(lease.Parser(), lease.Text(), target, readElement, firstIndex, report);
}

namespace {

Outcome ReadDocument(simdjson::ondemand::parser& parser, simdjson::padded_string_view buffer, void* target,
                     ElementReader readElement, std::size_t firstIndex, ReadReport& report) {
    Context context{report, {}};
    simdjson::ondemand::document document;
    simdjson::ondemand::array array;
    json_type type{};
    if (parser.iterate(buffer).get(document) != simdjson::SUCCESS || document.type().get(type) != simdjson::SUCCESS ||
        type != json_type::array || document.get_array().get(array) != simdjson::SUCCESS) {
        // Not an array (RecordJson names what it is) or not JSON.
        return Outcome::Fallback;
    }
    std::size_t index = firstIndex;
    for (auto element : array) {
        simdjson::ondemand::value json;
        if (element.get(json) != simdjson::SUCCESS) {
            return Outcome::Fallback;
        }
        Value item(json);
        if (!readElement(item, target, context)) {
            if (context.fallback) {
                report = {};
                return Outcome::Fallback;
            }
            context.path.insert(0, "[" + std::to_string(index) + "]");
            report.error = RecordJson::Detail::WithPath(context.path, report.error);
            return Outcome::Failed;
        }
        ++index;
    }
    if (!AtEnd(document)) {
        return Outcome::Fallback;
    }
    return Outcome::Read;
}

} // namespace

} // namespace App::RecordSimdJson::Detail

namespace App::RecordSimdJson {

namespace {

// SplitRows over a text that has simdjson's padding after it, read with the
// thread's parser; `buffer` is the text or a copy of it.
std::optional<std::vector<RowRange>> SplitPadded(std::string_view text, std::size_t partBytes,
                                                 simdjson::padded_string_view buffer,
                                                 simdjson::ondemand::parser& parser) {
    simdjson::ondemand::document document;
    simdjson::ondemand::array array;
    if (parser.iterate(buffer).get(document) != simdjson::SUCCESS ||
        document.get_array().get(array) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    // Offsets of the buffer are offsets of the text.
    const char* const base = buffer.data();
    std::vector<RowRange> ranges;
    const char* rangeStart = nullptr;
    const char* rangeEnd = nullptr;
    std::size_t index = 0;
    for (auto element : array) {
        simdjson::ondemand::value json;
        simdjson::ondemand::object row;
        std::string_view rowText;
        if (element.get(json) != simdjson::SUCCESS || json.get_object().get(row) != simdjson::SUCCESS ||
            row.raw_json().get(rowText) != simdjson::SUCCESS) {
            return std::nullopt;
        }
        if (rangeStart == nullptr) {
            rangeStart = rowText.data();
            ranges.push_back(RowRange{{}, index});
        }
        rangeEnd = rowText.data() + rowText.size();
        if (static_cast<std::size_t>(rangeEnd - rangeStart) >= partBytes) {
            ranges.back().rows = text.substr(static_cast<std::size_t>(rangeStart - base),
                                             static_cast<std::size_t>(rangeEnd - rangeStart));
            rangeStart = nullptr;
        }
        ++index;
    }
    if (!Detail::AtEnd(document)) {
        return std::nullopt;
    }
    if (rangeStart != nullptr) {
        ranges.back().rows =
            text.substr(static_cast<std::size_t>(rangeStart - base), static_cast<std::size_t>(rangeEnd - rangeStart));
    }
    if (ranges.size() < 2) {
        return std::nullopt;
    }
    return ranges;
}

// Ranges of at least this size are cut by GuessRows.
constexpr std::size_t kGuessedRangeBytes = 64 * 1024;

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The ranges of a row list as the tables write it ("[{...},{...}]", no space
// between rows), cut at the first "},{" at or after every partBytes: a guess
// that takes no pass over the text. A cut inside a text or inside a row (an
// array of objects in a member) is found when the ranges are read: the range
// before it then ends inside a text or inside an open row, which no reading
// takes (the caller then reads the text whole). None when the text does not
// have that form at its ends, or when there is no second range.
std::optional<std::vector<RowRange>> GuessRows(std::string_view text, std::size_t partBytes) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsJsonSpace(text[begin])) ++begin;
    while (end > begin && IsJsonSpace(text[end - 1])) --end;
    if (end - begin < 4 || text[begin] != '[' || text[begin + 1] != '{' || text[end - 1] != ']' ||
        text[end - 2] != '}') {
        return std::nullopt;
    }
    const std::size_t last = end - 1; // just after the last row
    std::vector<RowRange> ranges;
    std::size_t start = begin + 1;
    while (start < last) {
        const std::size_t cut =
            start + partBytes >= last ? std::string_view::npos : text.find("},{", start + partBytes);
        if (cut == std::string_view::npos || cut + 2 >= last) {
            ranges.push_back(RowRange{text.substr(start, last - start), 0});
            break;
        }
        ranges.push_back(RowRange{text.substr(start, cut + 1 - start), 0});
        start = cut + 2;
    }
    if (ranges.size() < 2) {
        return std::nullopt;
    }
    return ranges;
}

} // namespace

std::optional<std::vector<RowRange>> SplitRows(std::string_view text, std::size_t partBytes) {
    if (partBytes == 0 || text.size() <= partBytes) {
        return std::nullopt;
    }
    // Declared first, so that it outlives the document read in its buffers.
    const Detail::ReaderLease lease(text.size());
    std::memcpy(lease.Buffer(), text.data(), text.size());
    return SplitPadded(text, partBytes, lease.Text(), lease.Parser());
}

RangedText::RangedText(std::string text, std::size_t rangeBytes) : m_Text(std::move(text)), m_Length(m_Text.size()) {
    if (rangeBytes != 0 && m_Length > rangeBytes) {
        // The text itself, with the reader's padding put after it (zeros, within
        // what its buffer mostly has to spare already), is what the ranges are
        // found in: a large text is not copied for it.
        m_Text.resize(m_Length + simdjson::SIMDJSON_PADDING, '\0');
        // Large ranges are cut by guess (a wrong guess costs a whole read, on
        // texts the tables do not write); small ones where the rows are.
        std::optional<std::vector<RowRange>> ranges;
        if (rangeBytes >= kGuessedRangeBytes) ranges = GuessRows(Text(), rangeBytes);
        m_Guessed = ranges.has_value();
        if (!ranges) {
            // Only the thread's parser is used; the lease's buffer stays as small
            // as the thread's texts have needed so far.
            const Detail::ReaderLease lease(m_Length, false);
            ranges = SplitPadded(Text(), rangeBytes,
                                 simdjson::padded_string_view(m_Text.data(), m_Length, m_Text.size()), lease.Parser());
        }
        if (ranges) {
            m_Ranges = std::move(*ranges);
        }
    }
    m_Outcomes.assign(std::max<std::size_t>(m_Ranges.size(), 1), Outcome::Fallback);
}

RangedText::~RangedText() = default;

Outcome RangedText::ReadInto(std::size_t index, void* target, Detail::ElementReader readElement) {
    ReadReport report;
    Outcome& outcome = m_Outcomes.at(index);
    if (m_Ranges.empty()) {
        outcome = Detail::ReadArrayText(Text(), false, target, readElement, 0, report);
    } else {
        const RowRange& range = m_Ranges[index];
        outcome = Detail::ReadArrayText(range.rows, true, target, readElement, range.firstIndex, report);
    }
    return outcome;
}

Outcome RangedText::Verdict() const noexcept {
    for (const Outcome outcome : m_Outcomes) {
        if (outcome != Outcome::Read) {
            return outcome;
        }
    }
    return Outcome::Read;
}

} // namespace App::RecordSimdJson
