#include "CoreTestSupport.h"

#include <gmock/gmock.h>

using namespace Engine;

namespace {

class Placement : public CoreTest::RuntimeTest {};

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

TEST_F(Placement, WorldValuesCombineScaleRotationAndPositionOfEveryParent) {
    auto root = GameObject::Create("Root");
    root->transform()->SetLocalPosition({10, 0, 0});
    root->transform()->SetLocalScale({2, 2, 1});
    root->transform()->SetLocalEulerAngles({0, 0, 90});
    auto child = GameObject::Create("Child", root->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    child->transform()->SetLocalEulerAngles({0, 0, 45});

    // (1, 0) scaled to (2, 0), turned 90 degrees to (0, 2), moved to (10, 2).
    ExpectNear(child->transform()->position(), {10, 2, 0}, "position");
    ExpectNear(child->transform()->eulerAngles(), {0, 0, 135}, "rotation");
    ExpectNear(child->transform()->lossyScale(), {2, 2, 1}, "scale");
    ExpectNear(child->transform()->InverseTransformPoint(child->transform()->TransformPoint({3, 4, 5})), {3, 4, 5},
               "round trip");

    child->transform()->SetPosition({10, 4, 0});
    ExpectNear(child->transform()->localPosition(), {2, 0, 0}, "local from world");
    child->transform()->SetEulerAngles({0, 0, 100});
    ExpectNear(child->transform()->localEulerAngles(), {0, 0, 10}, "local rotation from world");
}

TEST_F(Placement, SetParentKeepsTheWorldPlacementOrTheLocalValues) {
    auto holder = GameObject::Create("Holder");
    holder->transform()->SetLocalPosition({5, 5, 0});
    holder->transform()->SetLocalScale({0.5f, 0.5f, 1});
    holder->transform()->SetLocalEulerAngles({0, 0, 30});

    auto staying = GameObject::Create("Staying");
    staying->transform()->SetLocalPosition({1, 2, 0});
    staying->transform()->SetLocalEulerAngles({0, 0, 40});
    staying->transform()->SetParent(holder->transform());
    ExpectNear(staying->transform()->position(), {1, 2, 0}, "world position kept");
    ExpectNear(staying->transform()->eulerAngles(), {0, 0, 40}, "world rotation kept");
    ExpectNear(staying->transform()->lossyScale(), {1, 1, 1}, "world scale kept");
    ExpectNear(staying->transform()->localEulerAngles(), {0, 0, 10}, "local rotation");

    auto local = GameObject::Create("Local");
    local->transform()->SetLocalPosition({1, 0, 0});
    local->transform()->SetParent(holder->transform(), false);
    ExpectNear(local->transform()->localPosition(), {1, 0, 0}, "local kept");

    staying->transform()->SetParent(nullptr);
    EXPECT_FALSE(staying->transform()->parent());
    ExpectNear(staying->transform()->position(), {1, 2, 0}, "back at the root");
}

TEST_F(Placement, MovingUnderAnotherScenesObjectMovesTheSubtree) {
    SceneManager::RegisterScene("Other", [](Scene) { GameObject::Create("OtherRoot"); });
    SceneManager::LoadScene("Other", LoadSceneMode::Additive);
    Step();
    auto mover = GameObject::Create("Mover");
    auto passenger = GameObject::Create("Passenger", mover->transform());
    EXPECT_EQ(mover->scene(), SceneManager::GetActiveScene());
    mover->transform()->SetParent(GameObject::Find("OtherRoot")->transform());
    EXPECT_EQ(passenger->scene().name(), "Other");
    EXPECT_EQ(mover->transform()->root()->name(), "OtherRoot");
}

} // namespace
