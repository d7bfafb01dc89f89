#pragma once
// Members looked up by name at run time.
//
// A class registers each public field or property that may be driven by name
// (a tween of "alpha" on some object, say) with a getter, a setter and its type.
// Values cross the registry as MemberValue: a kind, the lower-case type name
// ("single", "int32", "double", "vector2", "vector3", "color", "quaternion"),
// the type's full name, and the value itself. The value types of that table
// come with a MemberCodec; a class whose members have another type gives that
// type a codec of its own (derived from OpaqueMemberCodec), and such values are
// carried as they are.
//
// Find walks the registrations of the run-time type and, through AddBase, of
// its base classes: every field first, then every property. Registering a name
// again on the same class replaces the earlier registration. Main thread only.

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace Engine {

enum class MemberKind : std::uint8_t { Single, Int32, Double, Vector2, Vector3, Color, Quaternion, Other };

struct MemberValue {
    MemberKind kind = MemberKind::Other;
    // Both name static text (literals).
    std::string_view typeName;
    std::string_view fullName;
    // Single: f[0]; Vector2, Vector3: f[0..]; Color: r, g, b, a; Quaternion: x, y, z, w.
    float f[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::int32_t i = 0;
    double d = 0.0;
    std::any other; // values of kind Other

    static MemberValue Make(MemberKind kind, std::string_view typeName, std::string_view fullName) {
        MemberValue value;
        value.kind = kind;
        value.typeName = typeName;
        value.fullName = fullName;
        return value;
    }
};

// Turns values of type V into MemberValues and back; specialised per type.
template <class V>
struct MemberCodec;

template <>
struct MemberCodec<float> {
    static MemberValue Encode(float value) {
        MemberValue result = MemberValue::Make(MemberKind::Single, "single", "float");
        result.f[0] = value;
        return result;
    }
    static float Decode(const MemberValue& value) { return value.f[0]; }
};

template <>
struct MemberCodec<std::int32_t> {
    static MemberValue Encode(std::int32_t value) {
        MemberValue result = MemberValue::Make(MemberKind::Int32, "int32", "std::int32_t");
        result.i = value;
        return result;
    }
    static std::int32_t Decode(const MemberValue& value) { return value.i; }
};

template <>
struct MemberCodec<double> {
    static MemberValue Encode(double value) {
        MemberValue result = MemberValue::Make(MemberKind::Double, "double", "double");
        result.d = value;
        return result;
    }
    static double Decode(const MemberValue& value) { return value.d; }
};

template <>
struct MemberCodec<Vector2> {
    static MemberValue Encode(Vector2 value) {
        MemberValue result = MemberValue::Make(MemberKind::Vector2, "vector2", "Engine::Vector2");
        result.f[0] = value.x;
        result.f[1] = value.y;
        return result;
    }
    static Vector2 Decode(const MemberValue& value) { return {value.f[0], value.f[1]}; }
};

template <>
struct MemberCodec<Vector3> {
    static MemberValue Encode(Vector3 value) {
        MemberValue result = MemberValue::Make(MemberKind::Vector3, "vector3", "Engine::Vector3");
        result.f[0] = value.x;
        result.f[1] = value.y;
        result.f[2] = value.z;
        return result;
    }
    static Vector3 Decode(const MemberValue& value) { return {value.f[0], value.f[1], value.f[2]}; }
};

template <>
struct MemberCodec<Quaternion> {
    static MemberValue Encode(Quaternion value) {
        MemberValue result = MemberValue::Make(MemberKind::Quaternion, "quaternion", "Engine::Quaternion");
        result.f[0] = value.x;
        result.f[1] = value.y;
        result.f[2] = value.z;
        result.f[3] = value.w;
        return result;
    }
    static Quaternion Decode(const MemberValue& value) { return {value.f[0], value.f[1], value.f[2], value.f[3]}; }
};

// Base of the codec of a type outside the table: `Names` gives static
// kTypeName and kFullName.
template <class V, class Names>
struct OpaqueMemberCodec {
    static MemberValue Encode(const V& value) {
        MemberValue result = MemberValue::Make(MemberKind::Other, Names::kTypeName, Names::kFullName);
        result.other = value;
        return result;
    }
    static V Decode(const MemberValue& value) { return std::any_cast<V>(value.other); }
};

struct MemberEntry {
    enum class Access : std::uint8_t { Field, Property };

    std::string name;
    Access access = Access::Field;
    std::function<MemberValue(const void* owner)> get;
    std::function<void(void* owner, const MemberValue& value)> set;
};

class MemberRegistry {
public:
    template <class Owner, class V>
    static void AddField(std::string name, V Owner::*field) {
        Add(typeid(Owner), MemberEntry{std::move(name), MemberEntry::Access::Field,
                                       [field](const void* owner) {
                                           return MemberCodec<V>::Encode(static_cast<const Owner*>(owner)->*field);
                                       },
                                       [field](void* owner, const MemberValue& value) {
                                           static_cast<Owner*>(owner)->*field = MemberCodec<V>::Decode(value);
                                       }});
    }

    // `getter` is called as getter(const Owner&) -> V, `setter` as setter(Owner&, V).
    template <class Owner, class V, class Getter, class Setter>
    static void AddProperty(std::string name, Getter getter, Setter setter) {
        Add(typeid(Owner), MemberEntry{std::move(name), MemberEntry::Access::Property,
                                       [getter](const void* owner) {
                                           return MemberCodec<V>::Encode(getter(*static_cast<const Owner*>(owner)));
                                       },
                                       [setter](void* owner, const MemberValue& value) {
                                           setter(*static_cast<Owner*>(owner), MemberCodec<V>::Decode(value));
                                       }});
    }

    // Makes the members registered on Base members of Derived too.
    template <class Derived, class Base>
    static void AddBase() {
        static_assert(std::is_base_of_v<Base, Derived>);
        AddBaseLink(typeid(Derived), typeid(Base),
                    [](void* object) -> void* { return static_cast<Base*>(static_cast<Derived*>(object)); });
    }

    struct Found {
        const MemberEntry* entry = nullptr;
        void* owner = nullptr; // the object as the class that registered the entry
    };

    // `object` points at an object of exactly `type`.
    static Found Find(std::type_index type, void* object, std::string_view name);

    // The run-time type of `object` and a pointer to the whole object.
    template <class T>
    static Found FindOn(T& object, std::string_view name) {
        if constexpr (std::is_polymorphic_v<T>) {
            return Find(typeid(object), dynamic_cast<void*>(&object), name);
        } else {
            return Find(typeid(T), static_cast<void*>(&object), name);
        }
    }

private:
    static void Add(std::type_index type, MemberEntry entry);
    static void AddBaseLink(std::type_index derived, std::type_index base, void* (*toBase)(void*));
};

} // namespace Engine
