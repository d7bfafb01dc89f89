#pragma once
// Dictionary update and random ordering helpers.

#include "engine/base/Random.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <ranges>
#include <utility>
#include <vector>

class Extention {
public:
    Extention() = delete;

    // Replaces the value of an existing key or adds the pair; returns the dictionary.
    template <typename Map, typename K, typename V>
    static Map& AddOrUpdate(Map& dictionary, K&& key, V&& value) {
        dictionary.insert_or_assign(std::forward<K>(key), std::forward<V>(value));
        return dictionary;
    }

    // The keys a shuffle orders by, kept by a caller that shuffles again and
    // again so that a shuffle takes no block once the room is there.
    using ShuffleKey = std::pair<std::array<std::uint32_t, 4>, std::size_t>;
    using ShuffleKeys = std::vector<ShuffleKey>;

    // Puts `items` in a uniformly random order: keys every element by a fresh
    // random 128-bit identifier, drawn element by element from the game's
    // shared source, and orders by it; equal identifiers (never seen in
    // practice) keep their order. `keys` is room for the keys, emptied first.
    template <typename T>
    static void ShuffleInPlace(std::vector<T>& items, ShuffleKeys& keys) {
        keys.clear();
        keys.reserve(items.size());
        Engine::Random& random = Engine::Random::Shared();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::array<std::uint32_t, 4> id{random.NextUInt32(), random.NextUInt32(), random.NextUInt32(),
                                                  random.NextUInt32()};
            keys.emplace_back(id, i);
        }
        // The place breaks ties, so the order is total: no sort needs room of its own.
        std::sort(keys.begin(), keys.end());
        // Each cycle of the order moved along once; a place done is marked by
        // the end of the range in its key.
        constexpr std::size_t kDone = static_cast<std::size_t>(-1);
        for (std::size_t start = 0; start < keys.size(); ++start) {
            if (keys[start].second == kDone) continue;
            T carried = std::move(items[start]);
            std::size_t at = start;
            while (keys[at].second != start) {
                const std::size_t from = keys[at].second;
                items[at] = std::move(items[from]);
                keys[at].second = kDone;
                at = from;
            }
            items[at] = std::move(carried);
            keys[at].second = kDone;
        }
    }

    // The elements of a sequence in a random order, drawn anew at every enumeration,
    // as ShuffleInPlace orders them. The source is copied; it is left unchanged.
    template <typename T>
    class Shuffled {
    public:
        class Iterator {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = T;
            using difference_type = std::ptrdiff_t;
            using reference = const T&;
            using pointer = const T*;

            Iterator() = default;
            explicit Iterator(std::shared_ptr<const std::vector<T>> order) : m_order(std::move(order)) {}

            const T& operator*() const { return (*m_order)[m_index]; }
            const T* operator->() const { return &(*m_order)[m_index]; }
            Iterator& operator++() {
                ++m_index;
                return *this;
            }
            void operator++(int) { ++m_index; }
            friend bool operator==(const Iterator& it, std::default_sentinel_t) {
                return !it.m_order || it.m_index >= it.m_order->size();
            }

        private:
            std::shared_ptr<const std::vector<T>> m_order;
            std::size_t m_index = 0;
        };

        explicit Shuffled(std::vector<T> source) : m_source(std::move(source)) {}

        // A new pass in a new order.
        Iterator begin() const { return Iterator(std::make_shared<const std::vector<T>>(ToVector())); }
        std::default_sentinel_t end() const { return {}; }

        // One pass, kept: a new order each call.
        std::vector<T> ToVector() const {
            std::vector<T> result = m_source;
            ShuffleKeys keys;
            ShuffleInPlace(result, keys);
            return result;
        }

    private:
        std::vector<T> m_source;
    };

    template <std::ranges::input_range R>
    static Shuffled<std::ranges::range_value_t<R>> Shuffle(const R& source) {
        return Shuffled<std::ranges::range_value_t<R>>(
            std::vector<std::ranges::range_value_t<R>>(std::ranges::begin(source), std::ranges::end(source)));
    }
};
