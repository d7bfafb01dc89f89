#pragma once

#include <string>

namespace Engine {
class Transform;
} // namespace Engine

class TransformExtensions {
public:
    TransformExtensions() = delete;

    // The names of the object and its ancestors from the root down, joined by "/";
    // a root object gives its own name.
    static std::string GetHierarchyPath(const Engine::Transform& self);
};
