#pragma once
// The loading indicator shown under an image while its picture is fetched.
//
// An indicator is an instance of the object template "Templates/Common/LoadingUI",
// a direct child of the image's object, tagged "AssetLoadingUI". An image never
// carries two: attaching again returns the one it has.
//
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <string_view>

namespace Quarn::Common::UI {

class LoadingIconCreator {
public:
    LoadingIconCreator() = delete;

    static constexpr std::string_view AssetLoadingUITag = "AssetLoadingUI";
    static constexpr std::string_view LoadingUITemplatePath = "Templates/Common/LoadingUI";

    // The indicator under the image: the one it has, or a new instance of the
    // template placed under the image's object at local position zero. Null (with a
    // logged error) when the image is gone or the template is not registered.
    static Engine::Handle<Engine::GameObject> AttachLoadingUI(const Engine::Handle<Engine::Component>& image);

    // The first direct child of the image's object that is an indicator, or null.
    static Engine::Handle<Engine::GameObject> SearchLoadingUI(const Engine::Handle<Engine::Component>& image);
};

} // namespace Quarn::Common::UI
