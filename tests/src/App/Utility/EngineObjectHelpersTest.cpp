/*
 * Checks helpers for components, child objects, templates and object lookup against live engine
 * objects. Each test builds a small hierarchy by hand, calls a helper, then reads the result back
 * through the handles it kept. A handle turns false once its object is gone, so the tests can tell
 * an object marked for destruction from one already destroyed. Deferred destruction takes effect
 * when the fixture's runtime steps a frame, while the immediate forms need no step.
 */
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "src/App/Utility/ExtensionMethodUtil.h"
#include "src/App/Utility/SceneObjectExtensions.h"
#include "src/App/Utility/TransformExtensions.h"
#include "tests/src/App/Time/ManualRuntime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::GameObject;
using Engine::Handle;
using Engine::Transform;

class Marker : public Engine::Component {};

// Deliberately not a Component, so a lookup by this type has to find it through the concrete
// component that implements it.
class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

class Greeter : public Engine::Component, public IGreeter {
public:
    // The word arrives through AddComponent's arguments and later tells the two instances apart.
    explicit Greeter(std::string word) : m_word(std::move(word)) {}
    std::string Greet() const override { return m_word; }

private:
    std::string m_word;
};

class EngineObjectHelpersTest : public ::testing::Test {
protected:
    static Handle<GameObject> Child(const Handle<GameObject>& parent, const std::string& name) {
        return GameObject::Create(name, parent->transform());
    }

    // Step ends a frame, which is when objects marked for destruction really go.
    AppTest::ManualRuntime runtime;
};

TEST_F(EngineObjectHelpersTest, SafeGetComponentAddsOnlyWhenMissing) {
    const Handle<GameObject> object = GameObject::Create("Object");
    // Counts are compared with this baseline, so the test does not depend on how many components a
    // new object starts with.
    const std::size_t before = object->ComponentCount();

    const Handle<Marker> added = ExtensionMethodUtil::SafeGetComponent<Marker>(*object);
    ASSERT_TRUE(added);
    EXPECT_EQ(object->ComponentCount(), before + 1);

    // The object, its transform and a component on it are all accepted as the starting point. Each
    // form must return the existing marker, and the unchanged count proves that none of them added
    // a second one.
    EXPECT_EQ(ExtensionMethodUtil::SafeGetComponent<Marker>(*object), added);
    EXPECT_EQ(ExtensionMethodUtil::SafeGetComponent<Marker>(object->GetTransform()), added);
    EXPECT_EQ(ExtensionMethodUtil::SafeGetComponent<Marker>(*added), added);
    EXPECT_EQ(object->ComponentCount(), before + 1);
}

TEST_F(EngineObjectHelpersTest, SafeRemoveComponentAtTheEndOfTheFrameOrAtOnce) {
    const Handle<GameObject> object = GameObject::Create("Object");
    ExtensionMethodUtil::SafeRemoveComponent<Marker>(*object); // none: nothing happens

    const Handle<Marker> marker = object->AddComponent<Marker>();
    ExtensionMethodUtil::SafeRemoveComponent<Marker>(object->GetTransform());
    // The handle stays valid until the frame ends; only the destroying flag shows that removal is
    // pending.
    EXPECT_TRUE(marker);
    EXPECT_TRUE(marker->IsDestroying());
    runtime.Step(0.1);
    EXPECT_FALSE(marker);

    const Handle<Marker> second = object->AddComponent<Marker>();
    ExtensionMethodUtil::SafeRemoveComponentImmediate<Marker>(*object);
    // No Step lies between the call and this check, so the immediate form must have removed the
    // component itself.
    EXPECT_FALSE(second);
}

TEST_F(EngineObjectHelpersTest, DestroyChildrenEmptiesTheParentAtOnce) {
    const Handle<GameObject> parent = GameObject::Create("Parent");
    const Handle<GameObject> children[] = {Child(parent, "A"), Child(parent, "B"), Child(parent, "C")};
    Child(children[0], "Grandchild");

    ExtensionMethodUtil::DestroyChildren(*parent);
    // The parent loses its children before the frame ends, although the child objects still exist
    // and are only marked. Code that counts children right after the call therefore sees 0.
    EXPECT_EQ(parent->GetTransform().childCount(), 0u);
    for (const auto& child : children) EXPECT_TRUE(child->IsDestroying());

    runtime.Step(0.1);
    for (const auto& child : children) EXPECT_FALSE(child);
    EXPECT_TRUE(parent);
}

TEST_F(EngineObjectHelpersTest, FindTransformSearchesDepthFirstInChildOrder) {
    const Handle<GameObject> root = GameObject::Create("Root");
    const Handle<GameObject> first = Child(root, "First");
    const Handle<GameObject> second = Child(root, "Second");
    // Under the first child the match lies three levels down, under the second two.
    const Handle<GameObject> deep = Child(Child(Child(first, "F1"), "F2"), "Target");
    // This match is nearer to the root, so a breadth-first search would return it instead of the
    // one under First.
    Child(Child(second, "S1"), "Target");

    EXPECT_EQ(ExtensionMethodUtil::FindTransform(root->GetTransform(), "Target"), deep->transform());
    EXPECT_EQ(ExtensionMethodUtil::FindTransform(root->GetTransform(), "F2"), deep->GetTransform().parent());
    // The path starts at First's child, not at the root's, so a name with slashes is tried from
    // descendants as well as from the starting transform.
    EXPECT_EQ(ExtensionMethodUtil::FindTransform(root->GetTransform(), "F1/F2/Target"), deep->transform());
    EXPECT_FALSE(ExtensionMethodUtil::FindTransform(root->GetTransform(), "Missing"));

    // Within one object its direct child wins over deeper matches of earlier children.
    const Handle<GameObject> direct = Child(root, "Target");
    // Target is the last of three children here and still wins: an object's direct children are
    // checked before the search goes down into First.
    EXPECT_EQ(ExtensionMethodUtil::FindTransform(root->GetTransform(), "Target"), direct->transform());
}

TEST_F(EngineObjectHelpersTest, InstantiateResetsTheCloneUnderItsParent) {
    // The builder gives position, rotation and scale values that differ from the defaults, so a
    // clone that skipped the reset would keep 5, 6, 7 or the scale of 2 and fail below.
    Engine::Templates::Register("Templates/Test/Cell", [](const Handle<GameObject>& root) {
        Transform& transform = root->GetTransform();
        transform.SetLocalPosition({5, 6, 7});
        transform.SetLocalEulerAngles({0, 0, 45});
        transform.SetLocalScale({2, 2, 2});
        root->AddComponent<Marker>();
    });
    const Handle<GameObject> parent = GameObject::Create("Parent");
    // The offset separates local from world space: a clone put at the world origin would read -100
    // as its local x, not 0.
    parent->GetTransform().SetLocalPosition({100, 0, 0});

    const Handle<GameObject> clone = ExtensionMethodUtil::Instantiate(
        Engine::Resources::Load<GameObject>("Templates/Test/Cell"), parent->transform());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetTransform().parent(), parent->transform());
    EXPECT_EQ(clone->GetTransform().localPosition(), Engine::Vector3::Zero());
    EXPECT_EQ(clone->GetTransform().localEulerAngles(), Engine::Vector3::Zero());
    EXPECT_EQ(clone->GetTransform().localScale(), Engine::Vector3::One());

    // Given a component, the helper clones the whole object that owns it and returns the matching
    // component on the new object, hence the check that its owner is not the source clone.
    const Handle<Marker> again = ExtensionMethodUtil::Instantiate(clone->GetComponent<Marker>(), parent->transform());
    ASSERT_TRUE(again);
    EXPECT_NE(again->gameObject(), clone);
    EXPECT_EQ(again->transform()->localScale(), Engine::Vector3::One());
}

TEST_F(EngineObjectHelpersTest, HierarchyPathFromTheRootDown) {
    const Handle<GameObject> root = GameObject::Create("Canvas");
    const Handle<GameObject> leaf = Child(Child(root, "Window"), "Title");
    // Names are joined with slashes and include both the topmost object and the transform itself,
    // so a root yields just its own name.
    EXPECT_EQ(TransformExtensions::GetHierarchyPath(leaf->GetTransform()), "Canvas/Window/Title");
    EXPECT_EQ(TransformExtensions::GetHierarchyPath(root->GetTransform()), "Canvas");
}

TEST_F(EngineObjectHelpersTest, SceneObjectHelpers) {
    EXPECT_FALSE(SceneObjectExtensions::FindObjectOfInterface<IGreeter>());
    const Handle<GameObject> hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Greeter>("hidden");
    // The inactive object is created first, so getting "shown" below means that the lookup skipped
    // it, not that it came later in order.
    hidden->SetActive(false);
    const Handle<GameObject> shown = GameObject::Create("Shown");
    shown->AddComponent<Greeter>("shown");

    const Handle<IGreeter> found = SceneObjectExtensions::FindObjectOfInterface<IGreeter>();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Greet(), "shown");

    SceneObjectExtensions::Destroy(shown);
    SceneObjectExtensions::Destroy(shown); // already marked: ignored
    runtime.Step(0.1);
    EXPECT_FALSE(shown);
    SceneObjectExtensions::Destroy(shown); // gone: nothing happens
    SceneObjectExtensions::DestroyImmediate(hidden);
    EXPECT_FALSE(hidden);
    // The handle is already empty here, and the immediate form must accept that just as the
    // deferred one does above.
    SceneObjectExtensions::DestroyImmediate(hidden);
}

} // namespace
