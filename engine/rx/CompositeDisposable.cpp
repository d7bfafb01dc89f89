#include "engine/rx/CompositeDisposable.h"

#include <utility>

namespace Rx {

namespace {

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
