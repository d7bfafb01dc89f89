#pragma once
// The serialised fields of a plain record, declared once beside the record and
// free of any JSON library, so headers can declare records while only .cpp files
// read and write them (RecordJson.h).
//
// A record lists its fields, in the order they are written, in a static
// constexpr function `Fields()`:
//
//     struct Data final : App::IHavePrimaryKey<int> {
//         int ChapterId = 0;
//         std::string Name;
//         int GetPrimaryKey() const override { return ChapterId; }
//         static constexpr auto Fields() {
//             return App::FieldList(App::Field{"ChapterId", &Data::ChapterId},
//                                   App::Field{"Name", &Data::Name});
//         }
//     };
//
// A field's name is its JSON member name (case-sensitive). Private members may
// be listed, since Fields() is a member. Members not listed are not serialised
// (kept keys, caches, values derived after reading).
//
// A record may also have `void OnAfterDeserialize()`: it runs after the record
// has been read from JSON and after its fields have been overwritten from
// another record (the merge import), to rebuild what derives from the fields.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

namespace App {

enum class FieldFlags : std::uint8_t {
    None = 0,
    // A value of the wrong form empties this field (value-initialised: an empty
    // optional, zero, the empty text) and is reported, instead of failing the
    // whole record. For records whose members are independent payloads, such as
    // the user-data delta, whose optional members then read as absent.
    DropIfInvalid = 1,
};

template <class Record, class Member>
struct Field {
    using MemberType = Member;

    std::string_view name;
    Member Record::*member;
    FieldFlags flags = FieldFlags::None;
};

template <class Record, class Member>
Field(std::string_view, Member Record::*) -> Field<Record, Member>;
template <class Record, class Member>
Field(std::string_view, Member Record::*, FieldFlags) -> Field<Record, Member>;

// A record's fields, in order. A flat pack rather than a std::tuple: its slots
// are plain aggregates, so a field list costs no constructors and no recursive
// instantiation, and whoever walks it does so with one fold expression per
// record (see ForEachField) instead of one lambda instantiation per field.
template <std::size_t I, class F>
struct FieldSlot {
    F field;
};

template <class Indices, class... F>
struct FieldPack;

template <std::size_t... I, class... F>
struct FieldPack<std::index_sequence<I...>, F...> : FieldSlot<I, F>... {
    static constexpr std::size_t size = sizeof...(F);
};

namespace FieldDetail {

template <std::size_t... I, class... F>
constexpr FieldPack<std::index_sequence<I...>, F...> MakePack(std::index_sequence<I...> /*indices*/,
                                                              const F&... fields) {
    return {FieldSlot<I, F>{fields}...};
}

} // namespace FieldDetail

template <class... F>
constexpr auto FieldList(F... fields) {
    return FieldDetail::MakePack(std::index_sequence_for<F...>{}, fields...);
}

// The fields of `first` followed by those of `second`: a derived record lists
// its base's fields and then its own.
template <std::size_t... I, class... F, std::size_t... J, class... G>
constexpr auto JoinFields(const FieldPack<std::index_sequence<I...>, F...>& first,
                          const FieldPack<std::index_sequence<J...>, G...>& second) {
    return FieldList(static_cast<const FieldSlot<I, F>&>(first).field...,
                     static_cast<const FieldSlot<J, G>&>(second).field...);
}

template <class T>
concept HasFields = requires {
    T::Fields();
};

template <class T>
concept HasAfterRead = requires(T& record) {
    record.OnAfterDeserialize();
};

// The field list of T, evaluated once at compile time.
template <HasFields T>
inline constexpr auto kFieldsOf = T::Fields();

namespace FieldDetail {

template <class V, std::size_t... I, class... F>
constexpr void ForEachIn(V& visit, const FieldPack<std::index_sequence<I...>, F...>& pack) {
    (visit(static_cast<const FieldSlot<I, F>&>(pack).field), ...);
}

template <class T, std::size_t... I, class... F>
void Overwrite(T& target, const T& source, const FieldPack<std::index_sequence<I...>, F...>& pack) {
    ((target.*(static_cast<const FieldSlot<I, F>&>(pack).field.member) =
          source.*(static_cast<const FieldSlot<I, F>&>(pack).field.member)),
     ...);
}

} // namespace FieldDetail

// Calls f(field) for each declared field of T, in declaration order.
template <class T, class F>
constexpr void ForEachField(F&& f) {
    FieldDetail::ForEachIn(f, kFieldsOf<T>);
}

template <class T>
void RunAfterRead(T& record) {
    if constexpr (HasAfterRead<T>) {
        record.OnAfterDeserialize();
    }
}

// The target takes over every serialised field of the source and then rebuilds
// what derives from them; members that are not serialised stay as they were.
// The same result as writing the source to JSON and reading that text over the
// target, without the text.
template <HasFields T>
void OverwriteFields(T& target, const T& source) {
    FieldDetail::Overwrite(target, source, kFieldsOf<T>);
    RunAfterRead(target);
}

} // namespace App
