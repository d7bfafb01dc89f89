#pragma once
// One asynchronous template request: the template at once (during Create) when it
// is built in or its bundle is stored; otherwise the bundle named by the template
// path is downloaded on demand and the template looked up again. The callback hears
// the template, or an empty one when it could not be had.
//
//   SceneObjectAssetBundleDownloader::Builder()
//       .SetTemplatePath(SceneObjectManager::TemplatePath::CharaMotion)
//       .SetTemplateSuffix(std::to_string(imageId)).SetOnFinish(onFinish).Create();
//
// A request lives from Create() until its callback has run. Main thread only.

#include "src/Data/Template/SceneObjectManager.h"

#include "engine/core/Templates.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class SceneObjectAssetBundleDownloader : public std::enable_shared_from_this<SceneObjectAssetBundleDownloader> {
public:
    using OnFinishLoadObject = std::function<void(Engine::Template loadObject)>;

    class Builder {
    public:
        Builder() = default;

        Builder& SetTemplatePath(SceneObjectManager::TemplatePath value) {
            TemplatePath = value;
            return *this;
        }
        Builder& SetTemplateSuffix(std::string value) {
            TemplateSuffix = std::move(value);
            return *this;
        }
        Builder& SetOnFinish(OnFinishLoadObject value) {
            OnFinish = std::move(value);
            return *this;
        }
        Builder& SetIsNoCache(bool value) {
            IsNoCache = value;
            return *this;
        }

        // Makes the request and starts it at once.
        std::shared_ptr<SceneObjectAssetBundleDownloader> Create() const;

        SceneObjectManager::TemplatePath TemplatePath = SceneObjectManager::TemplatePath::CollisionEffect;
        std::optional<std::string> TemplateSuffix;
        OnFinishLoadObject OnFinish;
        bool IsNoCache = false;
    };

    explicit SceneObjectAssetBundleDownloader(Builder parameters) : m_parameter(std::move(parameters)) {}

    void Start();
    void LoadObjectFromServer();
    void OnComplete();
    void Notice();

private:
    std::string Suffix() const { return m_parameter.TemplateSuffix.value_or(""); }

    Builder m_parameter;
    Engine::Template m_loadObject;
};
