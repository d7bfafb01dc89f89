/*
 * Builds an orthographic camera that draws over the scenes and lends it to canvases. The template
 * stores the camera in the component, which DrawThrough later finds by searching the live objects
 * and assigns to the canvas.
 */
#include "src/App/Fade/FrontCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

#include <string>

void FrontCamera::RegisterTemplate() {
    if (Engine::Templates::IsRegistered(TemplatePath)) return;
    Engine::Templates::Register(std::string(TemplatePath), [](const Engine::Handle<Engine::GameObject>& root) {
        const auto camera = root->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(375.0f); // half the 750-unit reference height
        camera->SetDepth(CameraDepth);
        // Clearing only depth keeps the picture of the cameras drawn earlier visible behind the
        // interface.
        camera->SetClearFlags(Engine::Camera::ClearFlags::Depth);
        camera->SetNearClipPlane(0.0f);
        camera->SetFarClipPlane(1000.0f);
        root->AddComponent<FrontCamera>()->SetCamera(camera);
    });
}

void FrontCamera::Awake() { KeepOnlyInstance(); }

bool FrontCamera::DrawThrough(const Engine::Handle<Engine::Canvas>& canvas) {
    const auto front = Engine::Object::FindObjectOfType<FrontCamera>();
    if (!canvas || !front || !front->Camera()) return false;
    canvas->SetWorldCamera(front->Camera());
    return true;
}
