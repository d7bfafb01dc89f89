#pragma once
// Handles to engine objects.
//
// Scenes own their root game objects and game objects own their children and
// components; everything else refers to them through a Handle<T>: a slot index
// into the process-wide object table and the generation the slot had when the
// object took it. Deleting an object bumps its slot's generation, so every
// handle to it reads as null from then on, also after the slot is reused by a
// new object. An object marked with Destroy stays reachable until it is deleted
// at the end of the frame.
//
// T may be an engine object type (GameObject, Transform, a component class) or
// an interface that some component implements (Handle<ISceneInitializer>).
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {

class Object;
class Component;
class GameObject;

namespace Detail {

struct World;

struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// The table itself. Generation 0 never names a live object, so a
// value-initialised handle is null. Freed slots are kept on a stack: Add takes
// the slot freed last, so a test can make a new object reuse a slot on purpose.
class ObjectTable {
public:
    struct Id {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
    };

    static Id Add(Object* object);
    static void Remove(Id id);

    // No slot's generation is 0 (Remove passes over it), so the null handle
    // matches none without a test of its own. The bound is compared in bytes,
    // as the slot's address is found, without the table's size in slots.
    static Object* Lookup(std::uint32_t index, std::uint32_t generation) noexcept {
        const auto& slots = Slots();
        if (std::size_t{index} * sizeof(ObjectSlot) >= slots.size() * sizeof(ObjectSlot)) {
            return nullptr;
        }
        const ObjectSlot& slot = slots[index];
        return slot.generation == generation ? slot.object : nullptr;
    }

    static std::vector<ObjectSlot>& Slots() noexcept { return s_slots; }

private:
    static inline std::vector<ObjectSlot> s_slots;
    static inline std::vector<std::uint32_t> s_free;
};

[[noreturn]] void ThrowNullHandle(const std::type_info& type, bool everSet);

// dynamic_cast<To*>(from), remembered per virtual table. What a dynamic_cast
// gives for a polymorphic subobject depends only on the table that subobject
// points to (its most derived type, and which base's constructor or destructor
// runs, if any) and on the subobject's address: null, or the address moved by
// a fixed amount. Each To and From pair keeps a small table from the virtual
// table pointer (read at the subobject's start, where the Itanium C++ ABI puts
// it) to that outcome, so a repeated cast compares one pointer instead of
// walking the type's bases and comparing type names. The table is a set of
// four places picked by a multiplicative hash of its address (vtables sit
// close together, so low address bits alone would crowd a few sets), one cache
// line a set: up to four types whose tables share a set are all remembered, so
// where the linker happens to place the tables barely changes what casts cost.
// A new outcome takes the first place and moves the others down; one pushed
// out of a full set only costs its next cast a real dynamic_cast.
template <class To, class From>
To* FastCast(From* from) noexcept {
    static_assert(std::is_polymorphic_v<From>, "FastCast needs a polymorphic source");
    if constexpr (std::is_convertible_v<From*, To*>) {
        return from;
    } else {
        if (from == nullptr) {
            return nullptr;
        }
        struct Outcome {
            const void* table = nullptr;
            std::int32_t shift = 0;
            bool match = false;
        };
        constexpr std::size_t kWays = 4;
        struct alignas(64) Set {
            Outcome ways[kWays];
        };
        constexpr unsigned kSetBits = 5;
        // Per thread, so that no thread ever reads a place half written by another.
        static thread_local Set s_sets[std::size_t{1} << kSetBits];
        using Byte = std::conditional_t<std::is_const_v<From>, const unsigned char, unsigned char>;
        const void* table = nullptr;
        std::memcpy(&table, static_cast<const void*>(from), sizeof table);
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(table));
        Outcome* const ways = s_sets[static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - kSetBits))].ways;
        for (std::size_t way = 0; way < kWays; ++way) {
            if (ways[way].table == table) {
                return ways[way].match ? reinterpret_cast<To*>(reinterpret_cast<Byte*>(from) + ways[way].shift)
                                       : nullptr;
            }
        }
        To* const result = dynamic_cast<To*>(from);
        const std::ptrdiff_t shift = result == nullptr ? 0
                                                       : reinterpret_cast<const unsigned char*>(result) -
                                                             reinterpret_cast<const unsigned char*>(from);
        // A shift is within one object; one too large to keep is simply not remembered.
        if (shift >= INT32_MIN && shift <= INT32_MAX) {
            for (std::size_t way = kWays - 1; way > 0; --way) ways[way] = ways[way - 1];
            ways[0] = {table, static_cast<std::int32_t>(shift), result != nullptr};
        }
        return result;
    }
}

template <class T>
T* CastObject(Object* object) noexcept {
    if constexpr (std::is_base_of_v<Object, T>) {
        return static_cast<T*>(object);
    } else {
        return FastCast<T>(object);
    }
}

} // namespace Detail

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {} // NOLINT: a null handle reads like a null reference

    // A handle to a live object; `object` may be null.
    template <class U>
    requires std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*>
    explicit Handle(U* object);

    // Handles convert like the pointers they stand for.
    template <class U>
    requires(!std::is_same_v<U, T>) && std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : m_index(other.m_index),
    m_generation(other.m_generation) {} // NOLINT

    // The object, or nullptr when the handle is null or the object was deleted.
    T* Get() const noexcept {
        Object* object = Detail::ObjectTable::Lookup(m_index, m_generation);
        return object ? Detail::CastObject<T>(object) : nullptr;
    }

    explicit operator bool() const noexcept { return Get() != nullptr; }

    // Throw Engine::NullReferenceException naming T when the object is gone.
    T* operator->() const {
        T* object = Get();
        if (!object) {
            Detail::ThrowNullHandle(typeid(T), m_generation != 0);
        }
        return object;
    }
    T& operator*() const { return *operator->(); }

    // Handles compare by identity (the slot and its generation), so they hash
    // consistently as keys even after their objects are gone. Compare with
    // nullptr to ask whether the object is still there: a handle to a deleted
    // object equals nullptr.
    template <class U>
    bool operator==(const Handle<U>& other) const noexcept {
        return m_index == other.m_index && m_generation == other.m_generation;
    }
    bool operator==(std::nullptr_t) const noexcept { return Get() == nullptr; }

    // Identity of the slot, for hashing and logging; stable for the object's life.
    std::uint32_t SlotIndex() const noexcept { return m_index; }
    std::uint32_t Generation() const noexcept { return m_generation; }

private:
    template <class U>
    friend class Handle;
    template <class To, class From>
    friend Handle<To> HandleCast(const Handle<From>& from);
    friend class Component;
    friend class GameObject;

    // From an object's identity as the object table gave it, for owners that
    // keep the identity of an object they point to, so that making a handle
    // reads none of the object's memory.
    explicit Handle(Detail::ObjectTable::Id id) noexcept : m_index(id.index), m_generation(id.generation) {}

    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
};

// A checked conversion (down or across to an interface): null when the object
// is not a To.
template <class To, class From>
Handle<To> HandleCast(const Handle<From>& from) {
    Handle<To> result;
    From* object = from.Get();
    if (object && Detail::FastCast<To>(object)) {
        result.m_index = from.m_index;
        result.m_generation = from.m_generation;
    }
    return result;
}

} // namespace Engine

template <class T>
struct std::hash<Engine::Handle<T>> {
    std::size_t operator()(const Engine::Handle<T>& handle) const noexcept {
        return std::hash<std::uint64_t>()((std::uint64_t(handle.Generation()) << 32) | handle.SlotIndex());
    }
};
