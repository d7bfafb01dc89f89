#pragma once
// Reading and writing records that list their fields (RecordFields.h) as JSON.
// For .cpp files only: this header pulls in nlohmann-json.
//
// The JSON form of a record: an object whose member names are the field names
// (case-sensitive), written in declaration order, compact (no spaces). Integers
// and enumerations are JSON numbers (an enumeration as its integer value), flags
// true/false, texts strings, lists arrays, nested records objects, an empty
// optional or null pointer null.
//
// Reading:
//   - a member that is missing, or null, keeps the field's default (an optional
//     becomes empty on null); members the record does not declare are ignored;
//   - a member of the wrong form fails the whole record, with a message naming
//     its path ("[3].ClearRank: expected a 32-bit integer, found a text"),
//     unless the field is marked DropIfInvalid: then the field is emptied
//     (value-initialised), and the path is logged as a warning and reported
//     among the dropped members;
//   - integers must be whole numbers inside the field's range (1e3 and 7.0 are
//     accepted, 7.5 and 2^31 for a 32-bit field are not); flags must be true or
//     false; texts must be strings;
//   - OnAfterDeserialize runs on each record once its fields are read.
// Writing gives the form above; invalid UTF-8 in a text is written as U+FFFD,
// so what is written always reads back.
//
// No shared state: any thread may read and write records.

#include "src/Data/Master/Base/RecordFields.h"

#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace App::RecordJson {

// What a read reports beyond success.
struct ReadReport {
    // The first failure: "path: expected ..., found ...". Empty after success.
    std::string error;
    // DropIfInvalid members left at their defaults, each "path: expected ...".
    std::vector<std::string> dropped;
};

namespace Detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// A JSON value in a message: "a text", "an object", "the number 7.5", ...
std::string Describe(const nlohmann::json& json);
// "a 32-bit integer", "an unsigned 64-bit integer", ...
std::string IntegerName(bool isSigned, int bits);

// Parses the JSON text into `json`; false with the parser's message in `error`
// when it is not JSON. One parser for every reader, compiled once.
bool Parse(std::string_view text, nlohmann::json& json, std::string& error);

void AppendString(std::string& out, std::string_view text);
void AppendDouble(std::string& out, double value);
void AppendFloat(std::string& out, float value);

template <std::integral I>
void AppendInteger(std::string& out, I value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

struct Context {
    ReadReport& report;
    // Steps of the path being read, innermost last; joined only on failure.
    std::string path;
};

inline bool Fail(Context& context, std::string_view expected, const nlohmann::json& found) {
    context.report.error = "expected ";
    context.report.error += expected;
    context.report.error += ", found ";
    context.report.error += Describe(found);
    return false;
}

// The failure message with its path: set once, on the way out of the innermost
// failing value, by the caller of Read.
inline std::string WithPath(const std::string& path, const std::string& message) {
    if (path.empty()) {
        return message;
    }
    return (path.front() == '.' ? path.substr(1) : path) + ": " + message;
}

template <std::integral I>
bool ReadInteger(const nlohmann::json& json, I& out, Context& context) {
    using Limits = std::numeric_limits<I>;
    if (json.is_number_unsigned()) {
        const auto value = json.get_ref<const nlohmann::json::number_unsigned_t&>();
        if (std::in_range<I>(value)) {
            out = static_cast<I>(value);
            return true;
        }
    } else if (json.is_number_integer()) {
        const auto value = json.get_ref<const nlohmann::json::number_integer_t&>();
        if (std::in_range<I>(value)) {
            out = static_cast<I>(value);
            return true;
        }
    } else if (json.is_number_float()) {
        const double value = json.get_ref<const nlohmann::json::number_float_t&>();
        // Whole numbers only, and inside [min, 2^digits).
        const double upper = std::ldexp(1.0, Limits::digits);
        if (std::isfinite(value) && std::trunc(value) == value && value >= static_cast<double>(Limits::min()) &&
            value < upper) {
            out = static_cast<I>(value);
            return true;
        }
    }
    return Fail(context, IntegerName(Limits::is_signed, Limits::digits + (Limits::is_signed ? 1 : 0)), json);
}

template <class T>
bool ReadValue(const nlohmann::json& json, T& out, Context& context);

// How one member of a record is read, without the member's type: each field of a
// record is read by the one ReadMember below through the reader of its type, so
// a record costs one short call per field rather than a copy of the member
// rules for each.
struct MemberReader {
    bool (*read)(const nlohmann::json& json, void* target, Context& context);
    // Value-initialises the member.
    void (*reset)(void* target);
    // Whether a JSON null empties the member (optionals and pointers) rather than
    // leaving its default.
    bool resetOnNull;
};

template <class Member>
bool ReadErased(const nlohmann::json& json, void* target, Context& context) {
    return ReadValue(json, *static_cast<Member*>(target), context);
}

template <class Member>
void ResetErased(void* target) {
    *static_cast<Member*>(target) = Member{};
}

template <class Member>
inline constexpr MemberReader ReaderOf{&ReadErased<Member>, &ResetErased<Member>,
                                       IsOptional<Member>::value || IsSharedPtr<Member>::value};

// Reads the member `name` of `object` (an object) into `target`: a missing
// member, or a null one, keeps the default (null empties an optional or
// pointer); a member of the wrong form fails (the path gets the member's step),
// or with DropIfInvalid is reported, logged and emptied. False on failure.
bool ReadMember(const nlohmann::json& object, std::string_view name, FieldFlags flags, void* target,
                const MemberReader& reader, Context& context);

template <class T, std::size_t... I, class... F>
bool ReadFields(const nlohmann::json& object, T& out, Context& context,
                const FieldPack<std::index_sequence<I...>, F...>& fields) {
    return (ReadMember(object, static_cast<const FieldSlot<I, F>&>(fields).field.name,
                       static_cast<const FieldSlot<I, F>&>(fields).field.flags,
                       &(out.*(static_cast<const FieldSlot<I, F>&>(fields).field.member)),
                       ReaderOf<typename F::MemberType>, context) &&
            ...);
}

template <HasFields T>
bool ReadRecord(const nlohmann::json& json, T& out, Context& context) {
    if (!json.is_object()) {
        return Fail(context, "an object", json);
    }
    if (!ReadFields(json, out, context, kFieldsOf<T>)) {
        return false;
    }
    RunAfterRead(out);
    return true;
}

template <class T>
bool ReadValue(const nlohmann::json& json, T& out, Context& context) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            return Fail(context, "true or false", json);
        }
        out = json.get_ref<const nlohmann::json::boolean_t&>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(json, out, context);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> value{};
        if (!ReadInteger(json, value, context)) {
            return false;
        }
        out = static_cast<T>(value);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        // Finite and inside the field's range, so that what is read writes back.
        const double value = json.is_number() ? json.get<double>() : 0.0;
        if (!json.is_number() || !std::isfinite(value) ||
            std::fabs(value) > static_cast<double>(std::numeric_limits<T>::max())) {
            return Fail(context, sizeof(T) == sizeof(float) ? "a finite 32-bit number" : "a finite number", json);
        }
        out = static_cast<T>(value);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) {
            return Fail(context, "a text", json);
        }
        out = json.get_ref<const std::string&>();
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (json.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type value{};
        if (!ReadValue(json, value, context)) {
            return false;
        }
        out = std::move(value);
        return true;
    } else if constexpr (IsSharedPtr<T>::value) {
        if (json.is_null()) {
            out.reset();
            return true;
        }
        auto value = std::make_shared<typename T::element_type>();
        if (!ReadValue(json, *value, context)) {
            return false;
        }
        out = std::move(value);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) {
            return Fail(context, "an array", json);
        }
        T values;
        values.reserve(json.size());
        std::size_t index = 0;
        for (const nlohmann::json& element : json) {
            auto& value = values.emplace_back();
            if (!element.is_null() || IsOptional<typename T::value_type>::value ||
                IsSharedPtr<typename T::value_type>::value) {
                if (!ReadValue(element, value, context)) {
                    context.path.insert(0, "[" + std::to_string(index) + "]");
                    return false;
                }
            }
            ++index;
        }
        out = std::move(values);
        return true;
    } else if constexpr (HasFields<T>) {
        return ReadRecord(json, out, context);
    } else {
        static_assert(sizeof(T) == 0, "RecordJson cannot read this field type");
    }
}

template <class T>
void WriteValue(std::string& out, const T& value);

// Writes the separator (when `first` is false) and `"name":`.
void AppendMemberName(std::string& out, std::string_view name, bool& first);

template <class T, std::size_t... I, class... F>
void WriteFields(std::string& out, const T& record, const FieldPack<std::index_sequence<I...>, F...>& fields) {
    [[maybe_unused]] bool first = true;
    ((AppendMemberName(out, static_cast<const FieldSlot<I, F>&>(fields).field.name, first),
      WriteValue(out, record.*(static_cast<const FieldSlot<I, F>&>(fields).field.member))),
     ...);
}

template <HasFields T>
void WriteRecord(std::string& out, const T& record) {
    out += '{';
    WriteFields(out, record, kFieldsOf<T>);
    out += '}';
}

template <class T>
void WriteValue(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_integral_v<T>) {
        AppendInteger(out, value);
    } else if constexpr (std::is_enum_v<T>) {
        AppendInteger(out, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        AppendFloat(out, value);
    } else if constexpr (std::is_floating_point_v<T>) {
        AppendDouble(out, static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        AppendString(out, value);
    } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
        if (value) {
            WriteValue(out, *value);
        } else {
            out += "null";
        }
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) {
                out += ',';
            }
            first = false;
            WriteValue(out, element);
        }
        out += ']';
    } else if constexpr (HasFields<T>) {
        WriteRecord(out, value);
    } else {
        static_assert(sizeof(T) == 0, "RecordJson cannot write this field type");
    }
}

} // namespace Detail

// Reads `json` into `out`. On failure returns false with report.error set; `out`
// may then hold part of the values and is to be dropped.
template <class T>
bool Read(const nlohmann::json& json, T& out, ReadReport& report) {
    report = {};
    Detail::Context context{report, {}};
    if (Detail::ReadValue(json, out, context)) {
        return true;
    }
    report.error = Detail::WithPath(context.path, report.error);
    return false;
}

// Parses the text and reads it; a text that is not JSON fails with the parser's
// message.
template <class T>
bool ReadText(std::string_view text, T& out, ReadReport& report) {
    report = {};
    nlohmann::json json;
    if (!Detail::Parse(text, json, report.error)) {
        return false;
    }
    return Read(json, out, report);
}

template <class T>
void Write(std::string& out, const T& value) {
    Detail::WriteValue(out, value);
}

template <class T>
std::string Write(const T& value) {
    std::string out;
    Detail::WriteValue(out, value);
    return out;
}

} // namespace App::RecordJson

// A type whose JSON form one .cpp file compiles for every user: the JSON side of
// its header says QUARN_EXTERN_RECORD_JSON(T), so files that read or write a
// record holding a T call that code instead of compiling it again, and the one
// .cpp says QUARN_INSTANTIATE_RECORD_JSON(T). (T names a type inside template
// arguments, where it cannot stand in parentheses.)
// NOLINTBEGIN(bugprone-macro-parentheses)
#define QUARN_EXTERN_RECORD_JSON(T)                                                                                    \
    extern template bool App::RecordJson::Detail::ReadValue<T>(const nlohmann::json&, T&,                              \
                                                               App::RecordJson::Detail::Context&);                     \
    extern template void App::RecordJson::Detail::WriteValue<T>(std::string&, const T&)
#define QUARN_INSTANTIATE_RECORD_JSON(T)                                                                               \
    template bool App::RecordJson::Detail::ReadValue<T>(const nlohmann::json&, T&, App::RecordJson::Detail::Context&); \
    template void App::RecordJson::Detail::WriteValue<T>(std::string&, const T&)
// NOLINTEND(bugprone-macro-parentheses)
