#pragma once
// The subscriptions of one source, in subscription order, as a dense list of
// nodes that a delivery walks by index.
//
// A node is one heap block: what it delivers to, its state and two holds on
// it, the list's while it is in the list and its handle's until the handle is
// disposed. Apart from the nodes, the list keeps for each place the address a
// delivery calls and the code it calls it with, side by side in a dense array
// of their own, so a pass reads that array and the targets and nothing else.
// Nothing is copied to deliver. A node detached while no delivery of its list
// runs leaves the list at once; one detached during a delivery stays in place
// as a tombstone that every pass calls for nothing (its place has the idle
// code, and a mark that tells the sweep so without reading the node), and the tombstones are
// swept out when the outermost delivery ends. A node appended during a
// delivery lands past the end that delivery read when it began, so it first
// hears the next one; a delivery begun inside another reads the end anew.
//
// When the list lets go of a node it also lets go of what the node delivers
// to (ReleaseTarget), never while a delivery of the list might be inside it;
// the node itself lives on, inert, for as long as its handle does. The owner
// keeps the list alive through each delivery. Main thread only.

#include "engine/rx/Disposable.h"
#include "engine/rx/detail/SmallBlocks.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace Rx::detail {

class SubscriptionList;

class SubscriptionNode {
public:
    SubscriptionNode(const SubscriptionNode&) = delete;
    SubscriptionNode& operator=(const SubscriptionNode&) = delete;

    bool Attached() const noexcept { return m_state == State::Attached; }

    // Leaves the list, if still in it; the handle's hold stays.
    void Detach() noexcept;

    // The handle of a node fresh from SubscriptionList::Append: disposing it
    // detaches the node and lets go of the handle's hold.
    static Disposable Handle(SubscriptionNode* node) noexcept {
        return Disposable([node] { node->DisposeHandle(); });
    }

    // Nodes, of every derived class, are small blocks kept for reuse.
    static void* operator new(std::size_t size) { return TakeBlock(size); }
    // The blocks are aligned for 16 bytes only: a node aligned for more
    // fails to build instead of being placed unaligned.
    static void* operator new(std::size_t, std::align_val_t) = delete;
    static void operator delete(void* block, std::size_t size) noexcept { GiveBlock(block, size); }

protected:
    SubscriptionNode() = default;
    virtual ~SubscriptionNode() = default;

    // Lets go of what this node delivers to. Called once, when the list lets
    // go of the node.
    virtual void ReleaseTarget() noexcept = 0;

private:
    friend class SubscriptionList;

    // Ending: detached by the end of the stream and not yet told it.
    enum class State : std::uint8_t { Attached, Ending, Detached };

    void DisposeHandle() noexcept;
    // The list's hold ends: the target goes, then the hold.
    void Drop() noexcept {
        ReleaseTarget();
        Unref();
    }
    void Unref() noexcept {
        if (--m_refs == 0) {
            delete this;
        }
    }

    SubscriptionList* m_list = nullptr;
    // The node's place in its list, or a place behind it: set when the node
    // is appended and when a sweep moves it. Otherwise a node only ever moves
    // towards the front of its list (the places before it close up), so its
    // place now is at or before this one.
    std::uint32_t m_placeHint = 0;
    std::uint8_t m_refs = 2;
    State m_state = State::Attached;
};

class SubscriptionList {
public:
    // The code a derived list keeps for a node's place, beside the address:
    // code of its own, that it casts back to its type.
    using ErasedRun = void (*)();

    // `idle` is the derived list's code that does nothing: a place with
    // nothing to call (a detached node's, a null observer's) holds it, so a
    // pass calls every place alike.
    explicit SubscriptionList(ErasedRun idle) noexcept : m_idle(idle) {}
    SubscriptionList(const SubscriptionList&) = delete;
    SubscriptionList& operator=(const SubscriptionList&) = delete;
    // Lets go of every node; their handles then do nothing.
    ~SubscriptionList();

    bool Empty() const noexcept { return m_attached == 0; }
    std::size_t Count() const noexcept { return m_attached; }

    // Takes a fresh node (both holds set) to the end of the list, with the
    // address a delivery hands to the derived list and the code it calls
    // with it (the list's idle code when there is nothing to call). On
    // failure (out of memory) the node is deleted and the error passed on.
    void Append(SubscriptionNode* node, void* target, ErasedRun run);

    // Detaches one node, as its handle would.
    void Detach(SubscriptionNode* node) noexcept;

    // Detaches every node without telling them anything.
    void Clear() noexcept;

protected:
    // A delivery: Begin returns the end it walks to; End sweeps the
    // tombstones once the outermost delivery is over.
    std::size_t BeginDelivery() noexcept {
        ++m_depth;
        return m_size;
    }
    void EndDelivery() noexcept {
        if (--m_depth == 0 && m_tombstones != 0) {
            Sweep();
        }
    }
    SubscriptionNode* At(std::size_t index) const noexcept { return m_nodes[index]; }
    // What to call at a place, and the code to call it with (the derived
    // list's own, which it casts back to its type): the idle code at a place
    // with nothing to call, which a detached node's is.
    struct Call {
        void* target;
        ErasedRun run;
    };
    // The target and the code of the place `offset` bytes into the places,
    // for a walk that counts bytes rather than places: each half is read from
    // that half of the first place plus the offset, so that each is one load
    // (a place is wider than an index can be scaled by, and the sum of the
    // first place and the offset, shared by the two, would be an add of its
    // own). The places move when a call's subscription makes them grow, so a
    // walk reads each place anew from the first.
    [[gnu::always_inline]] void* TargetAtOffset(std::size_t offset) const noexcept {
        return *reinterpret_cast<void* const*>(reinterpret_cast<const char*>(&m_calls[0].target) + offset);
    }
    [[gnu::always_inline]] ErasedRun RunAtOffset(std::size_t offset) const noexcept {
        return *reinterpret_cast<const ErasedRun*>(reinterpret_cast<const char*>(&m_calls[0].run) + offset);
    }

    // The end of the stream, in two steps: MarkEnding detaches every attached
    // node up to the end it returns (so that nothing disposed meanwhile is
    // skipped), then TakeEnding, node by node in order, says whether that node
    // is still to be told. Run both inside one delivery.
    std::size_t MarkEnding() noexcept { return MarkAll(SubscriptionNode::State::Ending); }
    bool TakeEnding(SubscriptionNode* node) noexcept {
        if (node->m_state != SubscriptionNode::State::Ending) {
            return false;
        }
        node->m_state = SubscriptionNode::State::Detached;
        return true;
    }

private:
    // Detaches every attached node, leaving it in `state`; returns the end.
    std::size_t MarkAll(SubscriptionNode::State state) noexcept;
    void Sweep() noexcept;
    void Erase(SubscriptionNode* node) noexcept;
    // The place of an attached node in the list, searched backwards from the
    // node's hint.
    std::size_t Find(const SubscriptionNode* node) const noexcept;

    // What a tombstone's place holds as its target: an address nothing else
    // has.
    static char s_tombstone;
    static void* Tombstone() noexcept { return &s_tombstone; }
    void MakeTombstone(std::size_t index) noexcept {
        m_calls[index] = Call{Tombstone(), m_idle};
        ++m_tombstones;
        if (index < m_firstTombstone) {
            m_firstTombstone = static_cast<std::uint32_t>(index);
        }
    }
    bool IsTombstone(std::size_t index) const noexcept { return m_calls[index].target == Tombstone(); }
    // Erases the places [first, last) from both arrays.
    void ErasePlaces(std::size_t first, std::size_t last) noexcept;
    // Room for one more place: both arrays move to a block twice the size.
    void Grow();
    // The bytes of the block of both arrays with room for `capacity` places.
    static std::size_t BlockSize(std::size_t capacity) noexcept {
        return capacity * (sizeof(Call) + sizeof(SubscriptionNode*));
    }

    // Place by place: what a delivery calls, and apart from it the node. Both
    // arrays share one block, the calls first, m_capacity places each.
    Call* m_calls = nullptr;
    SubscriptionNode** m_nodes = nullptr;
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = 0;
    std::uint32_t m_attached = 0;
    std::uint32_t m_tombstones = 0;
    // The first tombstone's place (the places before it have none); past any
    // place while there is none, so that a sweep need not look for it.
    std::uint32_t m_firstTombstone = UINT32_MAX;
    std::uint32_t m_depth = 0;
    ErasedRun m_idle;
};

inline void SubscriptionNode::Detach() noexcept {
    if (m_list != nullptr && m_state == State::Attached) {
        m_list->Detach(this);
    }
}

inline void SubscriptionNode::DisposeHandle() noexcept {
    // Detaching may drop the list's hold and with it the list's owner: only
    // this node is touched after it.
    Detach();
    Unref();
}

} // namespace Rx::detail
