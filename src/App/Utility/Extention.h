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

    // The elements of a sequence in a random order, drawn anew at every enumeration.
    // Each pass keys every element by a fresh random 128-bit identifier and orders by
    // it (a uniformly random permutation). The source is copied; it is left unchanged.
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
            using Id = std::array<std::uint32_t, 4>;
            std::vector<std::pair<Id, std::size_t>> keyed;
            keyed.reserve(m_source.size());
            Engine::Random& random = Engine::Random::Shared();
            for (std::size_t i = 0; i < m_source.size(); ++i) {
                Id id{random.NextUInt32(), random.NextUInt32(), random.NextUInt32(), random.NextUInt32()};
                keyed.emplace_back(id, i);
            }
            // Stable, so equal identifiers (never seen in practice) keep source order.
            std::stable_sort(keyed.begin(), keyed.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<T> result;
            result.reserve(keyed.size());
            for (const auto& entry : keyed) result.push_back(m_source[entry.second]);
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
