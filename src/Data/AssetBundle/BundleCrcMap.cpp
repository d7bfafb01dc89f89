/*
 * Keeps entries in a vector of slots for order and a hash index from name to slot position for
 * lookup, with a separate count of live entries.
 */
#include "src/Data/AssetBundle/BundleCrcMap.h"

void BundleCrcMap::Set(const std::string& name, std::uint32_t crc) {
    const auto found = m_index.find(name);
    if (found != m_index.end()) {
        m_slots[found->second]->second = crc;
        return;
    }
    // The size before the append is the new slot's position; a removed name set again lands at the
    // end.
    m_index.emplace(name, m_slots.size());
    m_slots.emplace_back(Entry{name, crc});
    ++m_count;
}

bool BundleCrcMap::Remove(std::string_view name) {
    const auto found = m_index.find(name);
    if (found == m_index.end()) return false;
    // Emptied, not erased: with a, b, c stored, removing b leaves c at index 2.
    m_slots[found->second].reset();
    m_index.erase(found);
    --m_count;
    return true;
}

std::optional<std::uint32_t> BundleCrcMap::Find(std::string_view name) const {
    const auto found = m_index.find(name);
    if (found == m_index.end()) return std::nullopt;
    return m_slots[found->second]->second;
}

void BundleCrcMap::clear() {
    m_slots.clear();
    m_index.clear();
    m_count = 0;
}

std::vector<BundleCrcMap::Entry> BundleCrcMap::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(m_count);
    ForEach([&](const std::string& name, std::uint32_t crc) { entries.emplace_back(name, crc); });
    return entries;
}
