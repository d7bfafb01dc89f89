#pragma once
// ForEach over any sequence, plain or with the element's index.

#include <concepts>
#include <ranges>
#include <utility>

class IEnumerableExtensions {
public:
    IEnumerableExtensions() = delete;

    // Calls action(element) for every element in order. An exception from the action
    // passes on; nothing is held past it.
    template <std::ranges::input_range R, typename F>
    requires std::invocable<F&, std::ranges::range_reference_t<R>>
    static void ForEach(R&& source, F&& action) {
        for (auto&& element : source) action(element);
    }

    // Calls action(index, element) with index 0, 1, 2, ... (index first).
    template <std::ranges::input_range R, typename F>
    requires(std::invocable<F&, int, std::ranges::range_reference_t<R>> &&
             !std::invocable<F&, std::ranges::range_reference_t<R>>) static void ForEach(R&& source, F&& action) {
        int index = 0;
        for (auto&& element : source) action(index++, element);
    }
};
