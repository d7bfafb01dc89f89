#pragma once
// Reading the row list of a master table's stored text with simdjson's
// On-Demand reader: the fast path of AbstractMaster::LoadLocalData. For the
// .cpp file of each master table (through AbstractMasterJson.h) and for tests;
// the simdjson headers themselves stay in RecordSimdJson.cpp.
//
// The rules are those of RecordJson.h: a text this reads, RecordJson reads the
// same way (a wrong type, an out-of-range number, a fraction for an integer, a
// malformed text anywhere, in members the record does not declare too, all
// stop the read). Where it stops it names the wrong member as RecordJson would
// ("[3].ClearRank: expected a 32-bit integer, found a text"), though when
// several are wrong it names the first in the text rather than the first
// declared, and numbers appear as written.
//
// Some texts it leaves to RecordJson altogether (Outcome::Fallback): a text
// that is not JSON, a number past what simdjson represents, an object naming
// one of its record's members twice (RecordJson takes the last), a member
// marked DropIfInvalid of the wrong form. Callers that need RecordJson's exact
// verdict and message read every text this does not read again with RecordJson
// (AbstractMaster does): that costs nothing in the common case, since a stored
// text is the table's own writing.
//
// Large row lists are read in row ranges on several threads: SplitRows finds
// the ranges, ReadRange reads each one (with the index of its first row, so
// the messages name the row as a whole read would), and the caller joins the
// ranges' rows in order.
//
// Each member type has one reader, and a record reads its fields through one
// out-of-line call over a table of them, so a record costs one short entry per
// field, as in RecordJson.
//
// No shared state: any thread may read.

#include "src/Data/Master/Base/RecordFields.h"
#include "src/Data/Master/Base/RecordJson.h"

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

namespace App::RecordSimdJson {

using RecordJson::ReadReport;

enum class Outcome {
    Read,
    // A member of the wrong form; report.error names it.
    Failed,
    // The text is RecordJson's to decide (see above); nothing is reported.
    Fallback,
};

namespace Detail {

// A simdjson value being read; defined in RecordSimdJson.cpp.
class Value;

struct Context {
    ReadReport& report;
    // Steps of the path being read, innermost last; joined only on failure.
    std::string path;
    // The read stopped at something RecordJson is to decide (a text that is
    // not JSON above all): the whole read is redone by RecordJson.
    bool fallback = false;
};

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

bool IsNull(Value& value, Context& context);
bool ReadBool(Value& value, bool& out, Context& context);
bool ReadSigned(Value& value, std::int64_t& out, std::int64_t min, std::int64_t max, int bits, Context& context);
bool ReadUnsigned(Value& value, std::uint64_t& out, std::uint64_t max, int bits, Context& context);
// Finite and at most `max` in magnitude; `isFloat` names a 32-bit field.
bool ReadDouble(Value& value, double& out, double max, bool isFloat, Context& context);
bool ReadString(Value& value, std::string& out, Context& context);

// Reads one element of an array into the container at `target`.
using ElementReader = bool (*)(Value& element, void* target, Context& context);
// Calls readElement for each element of an array, in order; false with the
// element's index on the path when one fails.
bool ReadArray(Value& value, void* target, ElementReader readElement, Context& context);

template <class T>
bool ReadValue(Value& value, T& out, Context& context);

// How one member of a record is read, without the member's type (as in
// RecordJson::Detail::MemberReader).
struct MemberReader {
    bool (*read)(Value& value, void* target, Context& context);
    void (*reset)(void* target);
    bool resetOnNull;
};

template <class Member>
bool ReadErased(Value& value, void* target, Context& context) {
    return ReadValue(value, *static_cast<Member*>(target), context);
}

template <class Member>
void ResetErased(void* target) {
    *static_cast<Member*>(target) = Member{};
}

template <class Member>
inline constexpr MemberReader ReaderOf{&ReadErased<Member>, &ResetErased<Member>,
                                       IsOptional<Member>::value || IsSharedPtr<Member>::value};

// One field of the record being read.
struct MemberSlot {
    std::string_view name;
    FieldFlags flags;
    void* target;
    const MemberReader* reader;
};

// Reads an object into the fields (the rules of RecordJson::Detail::ReadMember
// for each); at most kMaxFields fields.
inline constexpr std::size_t kMaxFields = 256;
bool ReadObject(Value& value, const MemberSlot* slots, std::size_t count, Context& context);

template <class T, std::size_t... I, class... F>
bool ReadFields(Value& value, T& out, Context& context, const FieldPack<std::index_sequence<I...>, F...>& fields) {
    static_assert(sizeof...(F) <= kMaxFields, "a record has at most 256 fields");
    const MemberSlot slots[] = {MemberSlot{static_cast<const FieldSlot<I, F>&>(fields).field.name,
                                           static_cast<const FieldSlot<I, F>&>(fields).field.flags,
                                           &(out.*(static_cast<const FieldSlot<I, F>&>(fields).field.member)),
                                           &ReaderOf<typename F::MemberType>}...,
                                MemberSlot{{}, FieldFlags::None, nullptr, nullptr}};
    return ReadObject(value, slots, sizeof...(F), context);
}

// A null element of a list of plain values is the value-initialised value;
// optionals and pointers read it as empty.
template <class Container>
bool AppendElement(Value& element, void* target, Context& context) {
    using Element = typename Container::value_type;
    auto& read = static_cast<Container*>(target)->emplace_back();
    if constexpr (!IsOptional<Element>::value && !IsSharedPtr<Element>::value) {
        if (IsNull(element, context)) {
            return !context.fallback;
        }
    }
    return ReadValue(element, read, context);
}

template <std::integral I>
bool ReadInteger(Value& value, I& out, Context& context) {
    using Limits = std::numeric_limits<I>;
    constexpr int bits = Limits::digits + (Limits::is_signed ? 1 : 0);
    if constexpr (Limits::is_signed) {
        std::int64_t read = 0;
        if (!ReadSigned(value, read, Limits::min(), Limits::max(), bits, context)) {
            return false;
        }
        out = static_cast<I>(read);
    } else {
        std::uint64_t read = 0;
        if (!ReadUnsigned(value, read, Limits::max(), bits, context)) {
            return false;
        }
        out = static_cast<I>(read);
    }
    return true;
}

template <class T>
bool ReadValue(Value& value, T& out, Context& context) {
    if constexpr (std::is_same_v<T, bool>) {
        return ReadBool(value, out, context);
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(value, out, context);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> read{};
        if (!ReadInteger(value, read, context)) {
            return false;
        }
        out = static_cast<T>(read);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        double read = 0.0;
        if (!ReadDouble(value, read, static_cast<double>(std::numeric_limits<T>::max()), sizeof(T) == sizeof(float),
                        context)) {
            return false;
        }
        out = static_cast<T>(read);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ReadString(value, out, context);
    } else if constexpr (IsOptional<T>::value) {
        if (IsNull(value, context)) {
            out.reset();
            return !context.fallback;
        }
        typename T::value_type read{};
        if (!ReadValue(value, read, context)) {
            return false;
        }
        out = std::move(read);
        return true;
    } else if constexpr (IsSharedPtr<T>::value) {
        if (IsNull(value, context)) {
            out.reset();
            return !context.fallback;
        }
        auto read = std::make_shared<typename T::element_type>();
        if (!ReadValue(value, *read, context)) {
            return false;
        }
        out = std::move(read);
        return true;
    } else if constexpr (IsVector<T>::value) {
        T values;
        if (!ReadArray(value, &values, &AppendElement<T>, context)) {
            return false;
        }
        out = std::move(values);
        return true;
    } else if constexpr (HasFields<T>) {
        if (!ReadFields(value, out, context, kFieldsOf<T>)) {
            return false;
        }
        RunAfterRead(out);
        return true;
    } else {
        static_assert(sizeof(T) == 0, "RecordSimdJson cannot read this field type");
    }
}

// Parses the text and reads it as an array through readElement, naming the
// elements from firstIndex on; `bare` texts are the elements without the
// brackets around them (a row range). Fills report.error on failure.
Outcome ReadArrayText(std::string_view text, bool bare, void* target, ElementReader readElement, std::size_t firstIndex,
                      ReadReport& report);

template <class List>
Outcome ReadListText(std::string_view text, bool bare, List& out, ReadReport& report, std::size_t firstIndex) {
    static_assert(IsVector<List>::value, "the text is read as a list");
    report = {};
    List values;
    const Outcome outcome = ReadArrayText(text, bare, &values, &AppendElement<List>, firstIndex, report);
    if (outcome == Outcome::Read) {
        out = std::move(values);
    }
    return outcome;
}

} // namespace Detail

// Reads the JSON array text into the list `out` (a std::vector of what
// RecordJson reads). On Failed, report.error says why and `out` is unchanged;
// on Fallback nothing is reported and `out` is unchanged.
template <class List>
Outcome ReadList(std::string_view text, List& out, ReadReport& report) {
    return Detail::ReadListText(text, false, out, report, 0);
}

// A range of whole rows of a JSON array text, for reading on several threads.
struct RowRange {
    // The rows' text, from the first row's first character to the last row's
    // last one (a view into the array text).
    std::string_view rows;
    // The index of its first row in the whole array.
    std::size_t firstIndex = 0;
};

// The ranges of whole rows, of about partBytes each, that make up a JSON array
// text, in order. Gives none when the text is too small to split, or is not
// one array of objects with nothing after it: the caller then reads the text
// whole, which reports what is wrong with it.
std::optional<std::vector<RowRange>> SplitRows(std::string_view text, std::size_t partBytes);

// Reads one range into the list `out`, naming its rows by their index in the
// whole array; as ReadList otherwise.
template <class List>
Outcome ReadRange(const RowRange& range, List& out, ReadReport& report) {
    return Detail::ReadListText(range.rows, true, out, report, range.firstIndex);
}

// A text to be read in row ranges, without the row type: the text, its ranges
// (for ranges of 64 KiB or more cut by guess where the tables' own writing
// separates rows, see Guessed; otherwise, or when the text is not written so,
// SplitRows; the whole text as one when it does not split) and what came of
// reading each. Reading different ranges at once is safe.
class RangedText {
public:
    RangedText(std::string text, std::size_t rangeBytes);
    ~RangedText();
    RangedText(const RangedText&) = delete;
    RangedText& operator=(const RangedText&) = delete;

    std::string_view Text() const noexcept { return std::string_view(m_Text).substr(0, m_Length); }
    std::size_t Count() const noexcept { return m_Outcomes.size(); }

    // Reads range `index` into the list `out` (as ReadRange does, or ReadList
    // for the whole text) and keeps the outcome.
    template <class List>
    void Read(std::size_t index, List& out) {
        static_assert(Detail::IsVector<List>::value, "the text is read as a list");
        List values;
        if (ReadInto(index, &values, &Detail::AppendElement<List>) == Outcome::Read) {
            out = std::move(values);
        }
    }

    // The outcome of the first range not read (in text order), Read when every
    // range was. A range not read at all counts as Fallback.
    Outcome Verdict() const noexcept;
    // Whether the ranges were cut where the tables' own writing separates rows
    // ("},{"), without reading the text: then a verdict other than Read may
    // come of a cut that is no row boundary, and only the text read whole
    // (ReadList) tells what the text holds. The rows of ranges that were all
    // read are the text's rows either way.
    bool Guessed() const noexcept { return m_Guessed; }

private:
    Outcome ReadInto(std::size_t index, void* target, Detail::ElementReader readElement);

    // The text, followed by the reader's padding once it has been split.
    std::string m_Text;
    std::size_t m_Length = 0;
    std::vector<RowRange> m_Ranges;
    std::vector<Outcome> m_Outcomes;
    bool m_Guessed = false;
};

} // namespace App::RecordSimdJson
