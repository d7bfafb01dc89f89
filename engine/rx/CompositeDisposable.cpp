#include "engine/rx/CompositeDisposable.h"

#include <cstddef>
#include <utility>

namespace Rx {

namespace {

// The first block a group takes holds this many members: the groups of the
// game's objects keep a handful of subscriptions each, and one block of this
// size spares them the vector's growth through one, two and four.
constexpr std::size_t kFirstBlock = 8;

// The members are taken out before any is disposed: a member's undo action
// may add to or clear this group while it runs.
void DisposeAll(std::vector<Disposable>& members) {
    std::vector<Disposable> taken = std::move(members);
    members.clear();
    for (auto& member : taken) {
        member.Dispose();
    }
}

} // namespace

CompositeDisposable::~CompositeDisposable() { Dispose(); }

void CompositeDisposable::Add(Disposable disposable) {
    if (m_disposed) {
        disposable.Dispose();
        return;
    }
    if (m_members.capacity() == 0) {
        m_members.reserve(kFirstBlock);
    }
    m_members.push_back(std::move(disposable));
}

void CompositeDisposable::Dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    DisposeAll(m_members);
}

void CompositeDisposable::Clear() { DisposeAll(m_members); }

} // namespace Rx
