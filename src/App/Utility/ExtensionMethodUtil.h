#pragma once
// Helpers over engine objects, lists, numbers and texts used throughout the views:
// get-or-add and remove-if-present of components, destroying children, instantiating
// under a parent, finding a descendant by name, thousands-separated amounts and
// Roman numerals.
//
// The object operations take the object itself; a handle whose object is gone throws
// Engine::NullReferenceException when dereferenced, as a missing object fails.
// Main thread only.

#include "engine/base/DateTime.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ExtensionMethodUtil {
public:
    ExtensionMethodUtil() = delete;

    // The component of type T on the object (or on the component's object); when
    // there is none, one is added and returned.
    template <class T>
    static Engine::Handle<T> SafeGetComponent(Engine::GameObject& self) {
        if (Engine::Handle<T> found = self.GetComponent<T>()) return found;
        return self.AddComponent<T>();
    }
    template <class T>
    static Engine::Handle<T> SafeGetComponent(Engine::Component& self) {
        return SafeGetComponent<T>(*self.gameObject());
    }

    // Destroys the component of type T at the end of the frame when there is one.
    template <class T>
    static void SafeRemoveComponent(Engine::GameObject& self) {
        if (Engine::Handle<T> found = self.GetComponent<T>()) Engine::Object::Destroy(found);
    }
    template <class T>
    static void SafeRemoveComponent(Engine::Component& self) {
        SafeRemoveComponent<T>(*self.gameObject());
    }

    // The same, destroyed at once.
    template <class T>
    static void SafeRemoveComponentImmediate(Engine::GameObject& self) {
        if (Engine::Handle<T> found = self.GetComponent<T>()) Engine::Object::DestroyImmediate(found);
    }
    template <class T>
    static void SafeRemoveComponentImmediate(Engine::Component& self) {
        SafeRemoveComponentImmediate<T>(*self.gameObject());
    }

    // Destroys every child object (at the end of the frame) and detaches all children
    // at once, so the object reports no children immediately.
    static void DestroyChildren(Engine::GameObject& self);
    static void DestroyChildren(Engine::Transform& self);

    // A clone of the template under `parent`, with local position and rotation zero
    // and local scale one.
    static Engine::Handle<Engine::GameObject> Instantiate(const Engine::Template& self,
                                                          const Engine::Handle<Engine::Transform>& parent);
    // Another instance of what built `self`, placed the same way.
    static Engine::Handle<Engine::GameObject> Instantiate(const Engine::Handle<Engine::GameObject>& self,
                                                          const Engine::Handle<Engine::Transform>& parent);
    template <class T>
    requires std::derived_from<T, Engine::Component>
    static Engine::Handle<T> Instantiate(const Engine::Handle<T>& self,
                                         const Engine::Handle<Engine::Transform>& parent) {
        const Engine::Handle<Engine::GameObject> clone = Instantiate(self->gameObject(), parent);
        return clone->template GetComponent<T>();
    }

    // The first descendant of that name (a "/" path allowed, as the engine's own
    // lookup takes): a direct match first, otherwise each child in order searched the
    // same way, depth first. Null when nothing matches.
    static Engine::Handle<Engine::Transform> FindTransform(const Engine::Transform& iSelf, std::string_view iChildName);

    // The position relative to the root, rotations ignored: the local position,
    // then for each ancestor from the parent up to the root its local scale
    // applied (except on objects that carry a canvas, whose scale only maps the
    // interface to the screen) and its local position added.
    static Engine::Vector3 GetRootLocalPosition(const Engine::GameObject& self);
    static Engine::Vector3 GetRootLocalPosition(const Engine::Transform& self);

    // The sub-list from `index` of min(count, size − index) elements, or a new empty
    // list when index is at or past the end. Only the upper end is guarded: a negative
    // index, or a negative count from an index inside the list, throws
    // Engine::ArgumentOutOfRangeException.
    template <typename T>
    static std::vector<T> SafeGetRange(const std::vector<T>& self, int index, int count) {
        if (index < 0) throw Engine::ArgumentOutOfRangeException("Index is less than zero.");
        const auto start = static_cast<std::size_t>(index);
        if (start >= self.size()) return {};
        if (count < 0) throw Engine::ArgumentOutOfRangeException("Count is less than zero.");
        const std::size_t taken = std::min(static_cast<std::size_t>(count), self.size() - start);
        return std::vector<T>(self.begin() + static_cast<std::ptrdiff_t>(start),
                              self.begin() + static_cast<std::ptrdiff_t>(start + taken));
    }

    // True for 0 and 4,294,967,295.
    static bool IsMinMaxValue(std::uint32_t self) { return self == 0 || self == UINT32_MAX; }
    // True for the smallest and the largest representable date-time.
    static bool IsMinMaxValue(Engine::DateTime self) {
        return self == Engine::DateTime::MinValue || self == Engine::DateTime::MaxValue;
    }

    // "unit_list__view" → "UnitListView", "_a" → "A": split at '_', empty pieces
    // dropped, the first character of each piece upper-cased (culture-invariant), the
    // rest kept. Empty text comes back as it is.
    static std::string SnakeToUpperCamel(std::string_view self);

    // The amount form "{0:#,##0}" of the value's text when that text reads as a number
    // (leading sign, decimal point, exponent and group separators accepted): group
    // separators every three digits, no decimals, halves away from zero. A text that
    // does not read as a number comes back unchanged. 1234567 → "1,234,567",
    // 1234.5 → "1,235", "abc" → "abc".
    static std::string ToStringComma(std::string_view self);
    template <typename T>
    requires(!std::convertible_to<const T&, std::string_view> &&
             std::constructible_from<Engine::FormatArg, const T&>) static std::string ToStringComma(const T& self) {
        return ToStringComma(std::string_view(Engine::Format("{0}", self)));
    }

    // 1 to 10 as the single Roman-numeral characters "Ⅰ" … "Ⅹ"; anything else "".
    static std::string ToRomanNo(int self);
};
