#pragma once
// Bundle names with their CRC-32, kept in the order they were first added: the
// server's list and the local checksum list are both walked in that order.
// Setting a name already present replaces its CRC in place; removing is cheap
// (the entry is skipped from then on), so comparing long lists stays linear.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class BundleCrcMap {
public:
    using Entry = std::pair<std::string, std::uint32_t>;

    // Adds the name at the end, or replaces its CRC where it stands.
    void Set(const std::string& name, std::uint32_t crc);
    // False when the name was not there.
    bool Remove(std::string_view name);
    std::optional<std::uint32_t> Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name).has_value(); }

    std::size_t size() const noexcept { return m_count; }
    bool empty() const noexcept { return m_count == 0; }
    void clear();

    // The entries in order.
    std::vector<Entry> Entries() const;
    // Calls f(name, crc) for each entry in order.
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& slot : m_slots) {
            if (slot) f(slot->first, slot->second);
        }
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::vector<std::optional<Entry>> m_slots;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> m_index;
    std::size_t m_count = 0;
};
