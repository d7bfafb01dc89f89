#pragma once
// The key of a keyed service registration.
//
// Keys are values compared by value equality, and the type is part of the
// value: UpdateType::BattleStart and Affiliation::Ally are different keys even
// though both are 0. Enumerations and integers (the keys the locators use) are
// held inline, so building a key for a lookup allocates nothing; any other
// copyable type with std::hash and == is boxed.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace ServiceLocator {

class ServiceKey;

template <class K>
concept InlineKey = std::is_enum_v<K> || std::is_integral_v<K>;

template <class K>
concept BoxedKey = !std::same_as<K, ServiceKey> && !InlineKey<K> && std::copy_constructible<K> &&
                   std::equality_comparable<K> && requires(const K& key) {
    { std::hash<K>{}(key) } -> std::convertible_to<std::size_t>;
};

class ServiceKey {
public:
    template <InlineKey K>
    explicit ServiceKey(K key) noexcept
        : m_type(typeid(K)), m_bits(ToBits(key)), m_hash(Mix(m_type.hash_code(), m_bits)) {}

    template <BoxedKey K>
    explicit ServiceKey(const K& key)
        : m_type(typeid(K)), m_boxed(std::make_shared<const K>(key)), m_equals(&EqualBoxed<K>),
          m_hash(Mix(m_type.hash_code(), std::hash<K>{}(key))) {}

    std::type_index Type() const noexcept { return m_type; }
    std::size_t Hash() const noexcept { return m_hash; }

    friend bool operator==(const ServiceKey& a, const ServiceKey& b) noexcept {
        if (a.m_type != b.m_type || a.m_hash != b.m_hash) {
            return false;
        }
        return a.m_boxed ? a.m_equals(a.m_boxed.get(), b.m_boxed.get()) : a.m_bits == b.m_bits;
    }

private:
    template <InlineKey K>
    static std::uint64_t ToBits(K key) noexcept {
        if constexpr (std::is_enum_v<K>) {
            return static_cast<std::uint64_t>(static_cast<std::underlying_type_t<K>>(key));
        } else {
            return static_cast<std::uint64_t>(key);
        }
    }

    template <class K>
    static bool EqualBoxed(const void* a, const void* b) {
        return *static_cast<const K*>(a) == *static_cast<const K*>(b);
    }

    static std::size_t Mix(std::size_t typeHash, std::uint64_t value) noexcept {
        std::uint64_t h = value * 0x9E3779B97F4A7C15ull;
        h ^= typeHash + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }

    std::type_index m_type;
    std::uint64_t m_bits = 0;
    std::shared_ptr<const void> m_boxed;
    bool (*m_equals)(const void*, const void*) = nullptr;
    std::size_t m_hash = 0;
};

struct ServiceKeyHash {
    std::size_t operator()(const ServiceKey& key) const noexcept { return key.Hash(); }
};

} // namespace ServiceLocator
