#include "engine/rx/detail/SubscriptionList.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Rx::detail {

char SubscriptionList::s_tombstone = 0;

SubscriptionList::~SubscriptionList() {
    // What a released target does may still subscribe here; each round lets
    // go of what the one before left.
    ++m_depth;
    while (m_size != 0) {
        Call* const block = std::exchange(m_calls, nullptr);
        SubscriptionNode** const nodes = std::exchange(m_nodes, nullptr);
        const std::size_t size = std::exchange(m_size, 0);
        const std::size_t capacity = std::exchange(m_capacity, 0);
        for (std::size_t i = 0; i < size; ++i) {
            nodes[i]->m_list = nullptr;
            nodes[i]->m_state = SubscriptionNode::State::Detached;
        }
        m_attached = 0;
        for (std::size_t i = 0; i < size; ++i) {
            nodes[i]->Drop();
        }
        GiveBlock(block, BlockSize(capacity));
    }
    GiveBlock(m_calls, BlockSize(m_capacity));
}

void SubscriptionList::Grow() {
    const std::uint32_t capacity = m_capacity == 0 ? 1 : 2 * m_capacity;
    auto* const block = static_cast<Call*>(TakeBlock(BlockSize(capacity)));
    auto* const nodes = reinterpret_cast<SubscriptionNode**>(block + capacity);
    if (m_size != 0) {
        std::memcpy(block, m_calls, m_size * sizeof(Call));
        std::memcpy(nodes, m_nodes, m_size * sizeof(SubscriptionNode*));
    }
    GiveBlock(m_calls, BlockSize(m_capacity));
    m_calls = block;
    m_nodes = nodes;
    m_capacity = capacity;
}

void SubscriptionList::Append(SubscriptionNode* node, void* target, ErasedRun run) {
    if (m_size == m_capacity) {
        try {
            Grow();
        } catch (...) {
            delete node;
            throw;
        }
    }
    node->m_placeHint = m_size;
    m_calls[m_size] = Call{target, run};
    m_nodes[m_size] = node;
    ++m_size;
    node->m_list = this;
    ++m_attached;
}

std::size_t SubscriptionList::Find(const SubscriptionNode* node) const noexcept {
    // A node whose list is this one is in it, at or before its hint: the
    // places behind the hint move only when the places before them close up
    // (an erase, a sweep), and then only towards the front; a sweep tells
    // each node it moves its new place. (A sweep moves tombstones backwards,
    // but no tombstone is looked for.)
    std::size_t i = std::min<std::size_t>(node->m_placeHint, m_size - 1);
    while (m_nodes[i] != node) {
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
        MakeTombstone(Find(node));
        return;
    }
    Erase(node);
    // Last: the target may hold the last reference to this list's owner.
    node->Drop();
}

void SubscriptionList::ErasePlaces(std::size_t first, std::size_t last) noexcept {
    const std::size_t behind = m_size - last;
    if (behind != 0) {
        std::memmove(m_calls + first, m_calls + last, behind * sizeof(Call));
        std::memmove(m_nodes + first, m_nodes + last, behind * sizeof(SubscriptionNode*));
    }
    m_size = static_cast<std::uint32_t>(first + behind);
}

void SubscriptionList::Erase(SubscriptionNode* node) noexcept {
    const std::size_t at = Find(node);
    ErasePlaces(at, at + 1);
    node->m_list = nullptr;
}

void SubscriptionList::Clear() noexcept {
    BeginDelivery();
    MarkAll(SubscriptionNode::State::Detached);
    EndDelivery();
}

std::size_t SubscriptionList::MarkAll(SubscriptionNode::State state) noexcept {
    const std::size_t end = m_size;
    for (std::size_t i = 0; i < end; ++i) {
        SubscriptionNode* node = m_nodes[i];
        if (node->m_state == SubscriptionNode::State::Attached) {
            node->m_state = state;
            MakeTombstone(i);
        }
    }
    m_attached = 0;
    return end;
}

void SubscriptionList::Sweep() noexcept {
    // Runs as a delivery of its own: what releasing a target sets off here
    // (a disposal, a subscription) queues as it would during one, and the
    // next round sweeps it. The places tell the tombstones apart, so the
    // nodes read are only those that move or go.
    while (m_tombstones != 0) {
        ++m_depth;
        const std::size_t end = m_size;
        // The attached nodes keep their order and move up over the
        // tombstones, whose nodes gather behind them; each node moved is told
        // its new place. The attached nodes ahead of the first tombstone stay
        // where they are. Nothing runs during the moves, so the places behind
        // are left as they come and made tombstones again after.
        Call* const calls = m_calls;
        SubscriptionNode** const nodes = m_nodes;
        std::size_t kept = m_firstTombstone;
        for (std::size_t i = kept + 1; i < end; ++i) {
            if (calls[i].target != Tombstone()) {
                SubscriptionNode* const node = nodes[i];
                calls[kept] = calls[i];
                nodes[i] = nodes[kept];
                nodes[kept] = node;
                node->m_placeHint = static_cast<std::uint32_t>(kept);
                ++kept;
            }
        }
        for (std::size_t i = kept; i < end; ++i) {
            calls[i] = Call{Tombstone(), m_idle};
        }
        m_tombstones = 0;
        m_firstTombstone = UINT32_MAX;
        for (std::size_t i = kept; i < end; ++i) {
            nodes[i]->m_list = nullptr;
        }
        // The places may move while the targets go (a subscription made
        // there grows them): each node is read anew.
        for (std::size_t i = kept; i < end; ++i) {
            m_nodes[i]->Drop();
        }
        ErasePlaces(kept, end);
        // A tombstone made while the targets went lies before the places
        // erased or behind them, where it moved up with the rest.
        if (m_firstTombstone != UINT32_MAX && m_firstTombstone >= end) {
            m_firstTombstone -= static_cast<std::uint32_t>(end - kept);
        }
        --m_depth;
    }
}

} // namespace Rx::detail
