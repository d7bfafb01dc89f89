#include "src/Api/Connector/QueuedAddresses.h"

#include <algorithm>
#include <functional>

namespace Quarn::Api {

namespace {

constexpr std::size_t kFirstPlaces = 16;

} // namespace

std::size_t QueuedAddresses::HashOf(std::string_view address) noexcept {
    return std::hash<std::string_view>{}(address);
}

void QueuedAddresses::Add(const ConnectOne& record, std::size_t hash) {
    if ((m_Count + 1) * 2 > m_Entries.size()) Grow();
    Place({hash, &record});
    ++m_Count;
}

void QueuedAddresses::Remove(const ConnectOne& record, std::size_t hash) noexcept {
    if (m_Count == 0) return;
    const std::size_t mask = m_Entries.size() - 1;
    std::size_t hole = hash & mask;
    while (m_Entries[hole].record != &record) {
        if (m_Entries[hole].record == nullptr) return;
        hole = (hole + 1) & mask;
    }
    // Each later entry of the run moves into the hole unless its own place
    // lies after the hole, so that every entry stays reachable from its place.
    for (std::size_t next = (hole + 1) & mask; m_Entries[next].record != nullptr; next = (next + 1) & mask) {
        const std::size_t home = m_Entries[next].hash & mask;
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            m_Entries[hole] = m_Entries[next];
            hole = next;
        }
    }
    m_Entries[hole] = Entry{};
    --m_Count;
}

bool QueuedAddresses::Contains(std::string_view address, std::size_t hash) const noexcept {
    if (m_Count == 0) return false;
    const std::size_t mask = m_Entries.size() - 1;
    for (std::size_t at = hash & mask; m_Entries[at].record != nullptr; at = (at + 1) & mask) {
        const Entry& entry = m_Entries[at];
        if (entry.hash == hash && entry.record->Url() == address) return true;
    }
    return false;
}

void QueuedAddresses::Clear() noexcept {
    if (m_Count == 0) return;
    std::fill(m_Entries.begin(), m_Entries.end(), Entry{});
    m_Count = 0;
}

void QueuedAddresses::Place(const Entry& entry) noexcept {
    const std::size_t mask = m_Entries.size() - 1;
    std::size_t at = entry.hash & mask;
    while (m_Entries[at].record != nullptr) at = (at + 1) & mask;
    m_Entries[at] = entry;
}

void QueuedAddresses::Grow() {
    std::vector<Entry> old(std::max(kFirstPlaces, m_Entries.size() * 2));
    old.swap(m_Entries);
    for (const Entry& entry : old) {
        if (entry.record != nullptr) Place(entry);
    }
}

} // namespace Quarn::Api
