#include "engine/rx/detail/SubscriptionList.h"

#include <algorithm>
#include <utility>

namespace Rx::detail {

SubscriptionList::~SubscriptionList() {
    // What a released target does may still subscribe here; each round lets
    // go of what the one before left.
    ++m_depth;
    while (!m_slots.empty()) {
        std::vector<Slot> slots = std::move(m_slots);
        m_slots.clear();
        for (const Slot& slot : slots) {
            slot.node->m_list = nullptr;
            slot.node->m_state = SubscriptionNode::State::Detached;
        }
        m_attached = 0;
        for (const Slot& slot : slots) {
            slot.node->Drop();
        }
    }
}

void SubscriptionList::Append(SubscriptionNode* node, void* target, ErasedRun run) {
    node->m_appendedAt = static_cast<std::uint32_t>(m_slots.size());
    try {
        m_slots.push_back(Slot{node, target, run});
    } catch (...) {
        delete node;
        throw;
    }
    node->m_list = this;
    ++m_attached;
}

std::size_t SubscriptionList::Find(const SubscriptionNode* node) const noexcept {
    // A node whose list is this one is in it, at or before the place it was
    // appended at: the slots behind it move only when the slots before them
    // close up (an erase, a sweep), and then only towards the front. (A sweep
    // moves tombstones backwards, but no tombstone is looked for.)
    std::size_t i = std::min<std::size_t>(node->m_appendedAt, m_slots.size() - 1);
    while (m_slots[i].node != node) {
        --i;
    }
    return i;
}

void SubscriptionList::Detach(SubscriptionNode* node) noexcept {
    if (node->m_list != this || node->m_state != SubscriptionNode::State::Attached) {
        return;
    }
    node->m_state = SubscriptionNode::State::Detached;
    --m_attached;
    if (m_depth != 0) {
        Slot& slot = m_slots[Find(node)];
        slot.target = nullptr;
        slot.run = nullptr;
        ++m_tombstones;
        return;
    }
    Erase(node);
    // Last: the target may hold the last reference to this list's owner.
    node->Drop();
}

void SubscriptionList::Erase(SubscriptionNode* node) noexcept {
    m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(Find(node)));
    node->m_list = nullptr;
}

void SubscriptionList::Clear() noexcept {
    BeginDelivery();
    MarkAll(SubscriptionNode::State::Detached);
    EndDelivery();
}

std::size_t SubscriptionList::MarkAll(SubscriptionNode::State state) noexcept {
    const std::size_t end = m_slots.size();
    for (std::size_t i = 0; i < end; ++i) {
        Slot& slot = m_slots[i];
        if (slot.node->m_state == SubscriptionNode::State::Attached) {
            slot.node->m_state = state;
            slot.target = nullptr;
            slot.run = nullptr;
            ++m_tombstones;
        }
    }
    m_attached = 0;
    return end;
}

void SubscriptionList::Sweep() noexcept {
    // Runs as a delivery of its own: what releasing a target sets off here
    // (a disposal, a subscription) queues as it would during one, and the
    // next round sweeps it.
    while (m_tombstones != 0) {
        ++m_depth;
        const std::size_t end = m_slots.size();
        // Swapping keeps the attached nodes in their order; the tombstones
        // gather behind them. The attached nodes ahead of the first tombstone
        // stay where they are.
        std::size_t kept = 0;
        while (kept < end && m_slots[kept].node->m_state == SubscriptionNode::State::Attached) {
            ++kept;
        }
        for (std::size_t i = kept + 1; i < end; ++i) {
            if (m_slots[i].node->m_state == SubscriptionNode::State::Attached) {
                std::swap(m_slots[kept++], m_slots[i]);
            }
        }
        m_tombstones = 0;
        for (std::size_t i = kept; i < end; ++i) {
            m_slots[i].node->m_list = nullptr;
        }
        for (std::size_t i = kept; i < end; ++i) {
            m_slots[i].node->Drop();
        }
        m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(kept),
                      m_slots.begin() + static_cast<std::ptrdiff_t>(end));
        --m_depth;
    }
}

} // namespace Rx::detail
