#pragma once
// The records of a connector's queue by their addresses: the duplicate check
// finds whether an address is queued without a walk of the queue, and a record
// leaving the queue is forgotten without its address being read or hashed
// again. Each entry is one queued record (a record queued twice has two) with
// the hash of its address as it was noted, in one open-addressed table (linear
// probing, entries shifted back on removal), so noting and forgetting a record
// make and free no heap block; the table only grows.
//
// A noted record's address must stay as it was noted while it is noted: the
// connector rebuilds the index once one changed.

#include "src/Api/Connector/ConnectOne.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace Quarn::Api {

class QueuedAddresses {
public:
    static std::size_t HashOf(std::string_view address) noexcept;

    // Notes `record`, whose address hashes to `hash` (HashOf).
    void Add(const ConnectOne& record, std::size_t hash);
    // Forgets one entry of `record` noted with `hash`; nothing when there is none.
    void Remove(const ConnectOne& record, std::size_t hash) noexcept;
    // Whether a noted record has `address`, which hashes to `hash`.
    bool Contains(std::string_view address, std::size_t hash) const noexcept;
    void Clear() noexcept;
    std::size_t Count() const noexcept { return m_Count; }

private:
    struct Entry {
        std::size_t hash = 0;
        const ConnectOne* record = nullptr; // none: a free place
    };

    void Place(const Entry& entry) noexcept;
    void Grow();

    // No places, or a power of two of them, at most half taken.
    std::vector<Entry> m_Entries;
    std::size_t m_Count = 0;
};

} // namespace Quarn::Api
