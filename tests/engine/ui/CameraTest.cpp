/*
 * Checks how a camera turns world points into viewport and screen points and back, for
 * orthographic and perspective views, and how the main camera and tagged objects are found. Each
 * test builds its own objects on the shared UI fixture and compares against positions worked out
 * by hand. Viewport points run from 0 to 1 across the camera's rectangle and screen points are in
 * pixels; in both, z is the distance in front of the camera.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class CameraTest : public UiTest::UiFixture {};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, AnOrthographicCameraMapsItsViewOntoItsViewport) {
    auto object = GameObject::Create("Camera");
    auto camera = object->AddComponent<Camera>();
    object->GetTransform().SetPosition({2.0f, 1.0f, -10.0f});
    EXPECT_FLOAT_EQ(camera->aspect(), 1334.0f / 750.0f);
    // With the camera at (2, 1), this aspect makes the view run from -8 to 12 in x and from -4 to
    // 6 in y.
    camera->SetAspect(2.0f);
    // 10 units high, 20 wide, centred on the camera.
    ExpectNear(camera->WorldToViewportPoint({2.0f, 1.0f, 0.0f}), {0.5f, 0.5f, 10.0f});
    // The upper right corner of the view. Its z is measured from the camera: 5 - (-10) = 15.
    ExpectNear(camera->WorldToViewportPoint({12.0f, 6.0f, 5.0f}), {1.0f, 1.0f, 15.0f});
    ExpectNear(camera->WorldToScreenPoint({-8.0f, -4.0f, 0.0f}), {0.0f, 0.0f, 10.0f});
    ExpectNear(camera->ScreenToWorldPoint({1334.0f, 750.0f, 10.0f}), {12.0f, 6.0f, 0.0f});

    // The viewport rectangle: the right half of the screen.
    camera->ResetAspect();
    // The reset drops the aspect of 2 set above, so the aspect follows the pixel rectangle again.
    camera->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
    EXPECT_EQ(camera->pixelRect(), (Rect{667.0f, 0.0f, 667.0f, 750.0f}));
    EXPECT_FLOAT_EQ(camera->aspect(), 667.0f / 750.0f);
    // The camera's own x and y show in the middle of the right half: 667 + 667 / 2 = 1000.5.
    ExpectNear(camera->WorldToScreenPoint({2.0f, 1.0f, 0.0f}), {1000.5f, 375.0f, 10.0f});
    for (const Vector3 screen : {Vector3{700.0f, 20.0f, 3.0f}, Vector3{1300.0f, 740.0f, 50.0f}}) {
        ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen)), screen, 1e-2f);
    }
}

TEST_F(CameraTest, APerspectiveCameraWidensWithDistance) {
    auto object = GameObject::Create("Camera");
    auto camera = object->AddComponent<Camera>();
    camera->SetOrthographic(false);
    camera->SetFieldOfView(90.0f);
    camera->SetAspect(1.0f);
    // At distance 10 the view is 20 units high.
    ExpectNear(camera->WorldToViewportPoint({0.0f, 10.0f, 10.0f}), {0.5f, 1.0f, 10.0f});
    // Twice as far away the view is 40 high, so the same 10 units reach 0.5 + 10 / 40 = 0.75.
    ExpectNear(camera->WorldToViewportPoint({0.0f, 10.0f, 20.0f}), {0.5f, 0.75f, 20.0f});
    ExpectNear(camera->ViewportToWorldPoint({1.0f, 0.5f, 5.0f}), {5.0f, 0.0f, 5.0f});
    Vector3 origin, direction;
    camera->ScreenPointToRay({1334.0f, 375.0f}, origin, direction);
    EXPECT_NEAR(direction.x, direction.z, 1e-4f) << "the ray through the right edge runs at 45 degrees";
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_FALSE(Camera::main());
    auto other = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_FALSE(Camera::main()) << "an untagged camera is not the main one";
    auto object = GameObject::Create("Main Camera");
    EXPECT_EQ(object->tag(), "Untagged");
    object->SetTag(Camera::kMainCameraTag);
    EXPECT_TRUE(object->CompareTag("MainCamera"));
    EXPECT_FALSE(object->CompareTag("maincamera"));
    auto camera = object->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_FALSE(Camera::main());
    camera->SetEnabled(true);
    // The component is enabled again here; its inactive object alone rules it out.
    object->SetActive(false);
    EXPECT_FALSE(Camera::main());
    static_cast<void>(other);
}

TEST_F(CameraTest, TagsAreFoundOnActiveObjectsInTreeOrder) {
    auto first = GameObject::Create("First");
    auto child = GameObject::Create("Child", first->transform());
    auto second = GameObject::Create("Second");
    child->SetTag("Player");
    second->SetTag("Player");
    EXPECT_EQ(GameObject::FindWithTag("Player"), child);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player"), (std::vector<Handle<GameObject>>{child, second}));
    // The child is not switched off itself: an inactive parent is enough to hide it from the
    // search.
    first->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Player"), second);
    EXPECT_FALSE(GameObject::FindWithTag("Enemy"));
}

} // namespace
