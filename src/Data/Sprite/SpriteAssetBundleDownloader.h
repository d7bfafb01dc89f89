#pragma once
// One asynchronous sprite request: the sprite at once when the stored bundle or the
// built-in resources have it; otherwise the attached image (if any) is hidden under
// a loading indicator, the atlas's bundle is downloaded on demand, and the sprite is
// looked up again. The image is shown with the sprite when one arrived and it still
// exists; the callback hears the sprite or none in every case.
//
//   SpriteAssetBundleDownloader::Builder(SpriteManager::Atlas::CharaIcon, name)
//       .SetAtlasSuffix(name).SetAttachedImage(image).SetOnFinish(onFinish).Create();
//
// A request lives from Create() until its callback has run. Main thread only.

#include "src/Data/Sprite/SpriteManager.h"

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

#include <functional>
#include <memory>
#include <string>

namespace AsyncSpriteLoaderTypes {
// Hears the sprite, or none when it could not be had.
using OnFinishLoadSprite = std::function<void(std::shared_ptr<Engine::Sprite> sprite)>;
} // namespace AsyncSpriteLoaderTypes

class SpriteAssetBundleDownloader : public std::enable_shared_from_this<SpriteAssetBundleDownloader> {
public:
    class Builder {
    public:
        Builder(SpriteManager::Atlas iAtlas, std::string iSpriteName)
            : Atlas(iAtlas), SpriteName(std::move(iSpriteName)) {}

        Builder& SetAtlasSuffix(std::string value) {
            AtlasSuffix = std::move(value);
            return *this;
        }
        Builder& SetOnFinish(AsyncSpriteLoaderTypes::OnFinishLoadSprite value) {
            OnFinish = std::move(value);
            return *this;
        }
        Builder& SetAttachedImage(Engine::Handle<Engine::Image> value) {
            AttachedImage = value;
            return *this;
        }
        Builder& SetIsNoCache(bool value) {
            IsNoCache = value;
            return *this;
        }
        Builder& SetIsSetNativeSize(bool value) {
            IsSetNativeSize = value;
            return *this;
        }

        // Makes the request and starts it at once.
        std::shared_ptr<SpriteAssetBundleDownloader> Create() const;

        SpriteManager::Atlas Atlas;
        std::string SpriteName;
        std::string AtlasSuffix;
        AsyncSpriteLoaderTypes::OnFinishLoadSprite OnFinish;
        Engine::Handle<Engine::Image> AttachedImage;
        bool IsNoCache = false;
        bool IsSetNativeSize = false;
    };

    explicit SpriteAssetBundleDownloader(Builder parameters) : mParam(std::move(parameters)) {}

    void Start();
    void LoadSpriteFromServer();
    void OnComplete();
    void Notice();

    const std::shared_ptr<Engine::Sprite>& LoadedSprite() const { return mLoadSprite; }

private:
    Builder mParam;
    std::shared_ptr<Engine::Sprite> mLoadSprite;
};
