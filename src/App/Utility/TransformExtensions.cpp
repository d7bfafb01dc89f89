/*
 * Builds a path by climbing the parent links and then reading the collected chain backwards.
 */
#include "src/App/Utility/TransformExtensions.h"

#include "engine/core/Transform.h"

#include <vector>

std::string TransformExtensions::GetHierarchyPath(const Engine::Transform& self) {
    std::vector<const Engine::Transform*> chain{&self};
    for (Engine::Handle<Engine::Transform> parent = self.parent(); parent; parent = parent->parent()) {
        chain.push_back(parent.Get());
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // No slash before the root: the chain C, B, A gives "A/B/C".
        if (it != chain.rbegin()) path += '/';
        path += (*it)->name();
    }
    return path;
}
