#pragma once
// Base of the assets that bundles hand out (textures, sprites, the manifest).
//
// An asset is shared: the bundle that loaded it and everyone who asked for it
// hold the same object. Destroy ends it for all of them at once: from then on
// IsDestroyed() is true and its content (pixels, tables) is released, while the
// object itself stays valid until its last holder lets go. Unloading a bundle
// with its loaded objects destroys every asset loaded from it, which is how a
// cache notices that an entry must be loaded again.
//
// Header-only, so that modules which only show or pass assets need no link to
// the bundle loader. Main thread only.

#include <string>
#include <utility>

namespace Engine {

class Asset {
public:
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    const std::string& name() const noexcept { return m_name; }
    bool IsDestroyed() const noexcept { return m_destroyed; }

    // Destroying twice does nothing.
    void Destroy() {
        if (!m_destroyed) {
            m_destroyed = true;
            OnDestroy();
        }
    }

protected:
    explicit Asset(std::string name) : m_name(std::move(name)) {}
    // Releases the content; runs once.
    virtual void OnDestroy() {}

private:
    std::string m_name;
    bool m_destroyed = false;
};

} // namespace Engine
