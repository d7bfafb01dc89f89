/*
 * Lays out the UI for controllers that register themselves: Register records a component and makes
 * sure the current runtime calls RunLayoutPass from its late update hook. The pass walks from each
 * live controller up to the rectangle its layout starts from, drops duplicates and hands each root
 * to ForceRebuildLayoutImmediate. There Calculate and Control walk the tree once per axis, going
 * deeper only through children that carry a live controller. The controller list, the hook and the
 * reused root list share one process-wide LayoutState.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/base/ProcessState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Engine {

namespace {

struct LayoutState {
    std::vector<Handle<Component>> controllers;
    // Only compared, never dereferenced: it tells which runtime the hook was added to.
    const Runtime* runtime = nullptr;
    Rx::Disposable hook;
    std::vector<std::pair<int, Handle<RectTransform>>> roots; // depth, root
};

ProcessGlobal<LayoutState> s_layout{"Engine::LayoutRebuilder"};

bool IsLive(const Component& component) { return component.isActiveAndEnabled(); }

bool HasLiveGroup(const RectTransform& rect) {
    for (const Handle<LayoutGroup>& group : rect.GetComponents<LayoutGroup>()) {
        if (IsLive(*group)) {
            return true;
        }
    }
    return false;
}

// The enabled state is read through Component, so a controller that is not a Component never
// counts as live.
bool HasLiveController(const RectTransform& rect) {
    for (const Handle<ILayoutController>& controller : rect.GetComponents<ILayoutController>()) {
        const auto* component = dynamic_cast<const Component*>(controller.Get());
        if (component != nullptr && IsLive(*component)) {
            return true;
        }
    }
    return false;
}

void CalculateElements(const RectTransform& rect, int axis) {
    for (const Handle<ILayoutElement>& element : rect.GetComponents<ILayoutElement>()) {
        const auto* component = dynamic_cast<const Component*>(element.Get());
        if (component == nullptr || !IsLive(*component)) {
            continue;
        }
        if (axis == 0) {
            element->CalculateLayoutInputHorizontal();
        } else {
            element->CalculateLayoutInputVertical();
        }
    }
}

template <class Visit>
void ForActiveChildren(const RectTransform& rect, Visit&& visit) {
    for (std::size_t i = 0; i < rect.childCount(); ++i) {
        auto child = HandleCast<RectTransform>(rect.GetChild(i));
        if (child && child->gameObject()->ActiveInHierarchy()) {
            visit(*child);
        }
    }
}

// Children's sizes before their parent's.
void Calculate(const RectTransform& rect, int axis) {
    ForActiveChildren(rect, [axis](const RectTransform& child) {
        // A child without a live controller is asked for its own sizes, but nothing below it is
        // visited.
        if (HasLiveController(child)) {
            Calculate(child, axis);
        } else {
            CalculateElements(child, axis);
        }
    });
    CalculateElements(rect, axis);
}

// A rectangle's own size (its fitters) before its children's (its groups),
// then the children's own controllers.
void Control(RectTransform& rect, int axis) {
    auto controllers = rect.GetComponents<ILayoutController>();
    for (int pass = 0; pass < 2; ++pass) {
        for (const Handle<ILayoutController>& controller : controllers) {
            auto* component = dynamic_cast<Component*>(controller.Get());
            // Pass 0 takes only fitters and pass 1 only the others: a group in pass 0 compares
            // false with true and is skipped. A handle that yields null fails the cast and is
            // skipped too.
            if (component == nullptr || !IsLive(*component) ||
                (dynamic_cast<ContentSizeFitter*>(component) != nullptr) != (pass == 0)) {
                continue;
            }
            if (axis == 0) {
                controller->SetLayoutHorizontal();
            } else {
                controller->SetLayoutVertical();
            }
        }
    }
    ForActiveChildren(rect, [axis](const RectTransform& child) {
        if (HasLiveController(child)) {
            Control(const_cast<RectTransform&>(child), axis);
        }
    });
}

// Without a runtime nothing is hooked, and the next Register tries again. When the current runtime
// differs from the remembered one, the old hook is disposed before the new one is added.
void EnsureHook(LayoutState& state) {
    const Runtime* runtime = Runtime::TryCurrent();
    if (runtime == nullptr || runtime == state.runtime) {
        return;
    }
    state.hook.Dispose();
    state.hook = Runtime::AddLateUpdateHook([] { LayoutRebuilder::RunLayoutPass(); });
    state.runtime = runtime;
}

} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    for (int axis = 0; axis < 2; ++axis) {
        Calculate(rect, axis);
        Control(rect, axis);
    }
}

void LayoutRebuilder::RunLayoutPass() {
    LayoutState* state = s_layout.TryGet();
    if (state == nullptr) {
        return;
    }
    // Handles whose component is gone are dropped first, because the loop below dereferences each
    // one.
    std::erase_if(state->controllers, [](const Handle<Component>& c) { return !c; });
    auto& roots = state->roots;
    roots.clear();
    for (const Handle<Component>& controller : state->controllers) {
        if (!IsLive(*controller)) {
            continue;
        }
        auto root = HandleCast<RectTransform>(controller->transform());
        if (!root) {
            continue;
        }
        int depth = 0;
        // Climbs while the parent has a live group; a parent with only a fitter ends the climb.
        // With group A holding group B holding a fitter, all three controllers arrive at A, and
        // the check for known roots keeps A once.
        for (auto parent = HandleCast<RectTransform>(root->parent()); parent && HasLiveGroup(*parent);
             parent = HandleCast<RectTransform>(root->parent())) {
            root = parent;
        }
        for (auto up = root->parent(); up; up = up->parent()) {
            ++depth;
        }
        const bool known = std::any_of(roots.begin(), roots.end(), [&root](const auto& r) { return r.second == root; });
        if (!known) {
            roots.emplace_back(depth, root);
        }
    }
    // Equal depths keep the order in which their controllers registered.
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < roots.size(); ++i) {
        // A layout callback may destroy what a later root holds.
        if (Handle<RectTransform> root = roots[i].second) {
            ForceRebuildLayoutImmediate(*root);
        }
    }
}

void LayoutRebuilder::Register(Component& controller) {
    LayoutState& state = s_layout.Get();
    // Runs before the duplicate check, so registering a known controller again still hooks a new
    // runtime.
    EnsureHook(state);
    for (const Handle<Component>& known : state.controllers) {
        if (known.Get() == &controller) {
            return;
        }
    }
    state.controllers.push_back(Handle<Component>(&controller));
}

void LayoutRebuilder::Unregister(Component& controller) {
    if (LayoutState* state = s_layout.TryGet()) {
        std::erase_if(state->controllers, [&controller](const Handle<Component>& c) { return c.Get() == &controller; });
    }
}

} // namespace Engine
