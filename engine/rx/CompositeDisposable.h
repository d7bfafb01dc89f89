#pragma once
// A group of disposables that end together.
//
// Dispose() disposes every member, in the order they were added, once; a
// second Dispose() does nothing, and a disposable added after disposal is
// disposed at once. Clear() disposes the members but keeps the group usable.
// The group disposes its members when it is destroyed. Main thread only.

#include "engine/rx/Disposable.h"

#include <cstddef>
#include <vector>

namespace Rx {

class CompositeDisposable final : public IDisposableOwner {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() override;

    void Add(Disposable disposable);
    void AddDisposable(Disposable disposable) override { Add(std::move(disposable)); }

    void Dispose();
    void Clear();

    bool IsDisposed() const { return m_disposed; }
    std::size_t Count() const { return m_members.size(); }

private:
    std::vector<Disposable> m_members;
    bool m_disposed = false;
};

} // namespace Rx
