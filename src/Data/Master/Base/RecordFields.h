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

#include <cstdint>
#include <string_view>
#include <tuple>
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
    std::string_view name;
    Member Record::*member;
    FieldFlags flags = FieldFlags::None;
};

template <class Record, class Member>
Field(std::string_view, Member Record::*) -> Field<Record, Member>;
template <class Record, class Member>
Field(std::string_view, Member Record::*, FieldFlags) -> Field<Record, Member>;

template <class... F>
constexpr std::tuple<F...> FieldList(F... fields) {
    return std::tuple<F...>(fields...);
}

template <class T>
concept HasFields = requires {
    T::Fields();
};

template <class T>
concept HasAfterRead = requires(T& record) {
    record.OnAfterDeserialize();
};

// Calls f(field) for each declared field of T, in declaration order.
template <class T, class F>
constexpr void ForEachField(F&& f) {
    std::apply([&](const auto&... field) { (f(field), ...); }, T::Fields());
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
    ForEachField<T>([&](const auto& field) { target.*(field.member) = source.*(field.member); });
    RunAfterRead(target);
}

} // namespace App
