#include "engine/rx/detail/SubscriptionList.h"

#include <algorithm>
#include <utility>

namespace Rx::detail {

SubscriptionList::~SubscriptionList() {
    // What a released target does may still subscribe here; each round lets
    // go of what the one before left.
    ++m_depth;
    while (!m_nodes.empty()) {
        std::vector<SubscriptionNode*> nodes = std::move(m_nodes);
        m_nodes.clear();
        for (SubscriptionNode* node : nodes) {
            node->m_list = nullptr;
            node->m_state = SubscriptionNode::State::Detached;
        }
        m_attached = 0;
        for (SubscriptionNode* node : nodes) {
            node->Drop();
        }
    }
}

void SubscriptionList::Append(SubscriptionNode* node) {
    try {
        m_nodes.push_back(node);
    } catch (...) {
        delete node;
        throw;
    }
    node->m_list = this;
    ++m_attached;
}

void SubscriptionList::Detach(SubscriptionNode* node) noexcept {
    if (node->m_list != this || node->m_state != SubscriptionNode::State::Attached) {
        return;
    }
    node->m_state = SubscriptionNode::State::Detached;
    --m_attached;
    if (m_depth != 0) {
        ++m_tombstones;
        return;
    }
    Erase(node);
    // Last: the target may hold the last reference to this list's owner.
    node->Drop();
}

void SubscriptionList::Erase(SubscriptionNode* node) noexcept {
    // Searched from the back: the subscriptions that come and go are mostly
    // the recent ones.
    auto at = std::find(m_nodes.rbegin(), m_nodes.rend(), node);
    m_nodes.erase(std::next(at).base());
    node->m_list = nullptr;
}

void SubscriptionList::Clear() noexcept {
    BeginDelivery();
    MarkAll(SubscriptionNode::State::Detached);
    EndDelivery();
}

std::size_t SubscriptionList::MarkAll(SubscriptionNode::State state) noexcept {
    const std::size_t end = m_nodes.size();
    for (std::size_t i = 0; i < end; ++i) {
        SubscriptionNode* node = m_nodes[i];
        if (node->m_state == SubscriptionNode::State::Attached) {
            node->m_state = state;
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
        const std::size_t end = m_nodes.size();
        std::size_t kept = 0;
        // Swapping keeps the attached nodes in their order; the tombstones
        // gather behind them.
        for (std::size_t i = 0; i < end; ++i) {
            if (m_nodes[i]->m_state == SubscriptionNode::State::Attached) {
                std::swap(m_nodes[kept++], m_nodes[i]);
            }
        }
        m_tombstones = 0;
        for (std::size_t i = kept; i < end; ++i) {
            m_nodes[i]->m_list = nullptr;
        }
        for (std::size_t i = kept; i < end; ++i) {
            m_nodes[i]->Drop();
        }
        m_nodes.erase(m_nodes.begin() + static_cast<std::ptrdiff_t>(kept),
                      m_nodes.begin() + static_cast<std::ptrdiff_t>(end));
        --m_depth;
    }
}

} // namespace Rx::detail
