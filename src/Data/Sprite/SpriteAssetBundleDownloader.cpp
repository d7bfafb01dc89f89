/*
 * Carries one sprite request from a local lookup to its callback. A hit in Start goes straight to
 * OnComplete; a miss goes through LoadSpriteFromServer, whose continuation looks the sprite up
 * again and then calls OnComplete too. mLoadSprite hands the result from step to step and stays
 * empty when nothing was found. The request must already be owned by a shared_ptr when it starts,
 * because the download path calls shared_from_this.
 */
#include "src/Data/Sprite/SpriteAssetBundleDownloader.h"

#include "src/Common/UI/LoadingIconCreator.h"
#include "src/Data/AssetBundle/AssetManager.h"
#include "src/Data/AssetBundle/IAssetBundleNeighbours.h"
#include "src/Data/Sprite/SpriteLoader.h"

#include "engine/assets/Sprite.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"

namespace {

Engine::Handle<Engine::Component> AsComponent(const Engine::Handle<Engine::Image>& image) {
    return Engine::HandleCast<Engine::Component>(image);
}

} // namespace

// The request works on its own copy of the builder, so later changes to the builder do not reach
// it. On a local hit the callback has already run when this returns.
std::shared_ptr<SpriteAssetBundleDownloader> SpriteAssetBundleDownloader::Builder::Create() const {
    auto downloader = std::make_shared<SpriteAssetBundleDownloader>(*this);
    downloader->Start();
    return downloader;
}

void SpriteAssetBundleDownloader::Start() {
    // The last argument silences the warning for a missing sprite, since a miss here only leads on
    // to the download.
    mLoadSprite = SpriteManager::GetSprite(mParam.Atlas, mParam.SpriteName, mParam.AtlasSuffix, mParam.IsNoCache, true);
    if (mLoadSprite) {
        OnComplete();
    } else {
        LoadSpriteFromServer();
    }
}

void SpriteAssetBundleDownloader::LoadSpriteFromServer() {
    if (const auto image = AsComponent(mParam.AttachedImage)) {
        image->SetEnabled(false);
        Quarn::Common::UI::LoadingIconCreator::AttachLoadingUI(image);
    }
    const std::string path = SpriteManager::GetAtlasPath(mParam.Atlas).value_or("") + mParam.AtlasSuffix;
    const Engine::Handle<AssetManager> manager = AssetManager::instance();
    // The continuation holds this reference, so the request outlives a caller that drops the
    // result of Create().
    auto self = shared_from_this();
    auto finished = [self, path](bool succeeded) {
        if (succeeded) {
            // This second lookup reports a missing sprite: the bundle has arrived, so a name it
            // lacks is now worth a warning.
            self->mLoadSprite = SpriteManager::GetSprite(self->mParam.Atlas, self->mParam.SpriteName,
                                                         self->mParam.AtlasSuffix, self->mParam.IsNoCache, false);
        } else {
            IAssetBundleNeighbours* neighbours = AssetManager::Neighbours();
            Engine::Log::Error(Engine::Format("画像取れなかった\npath: `{0}`\nname: `{1}`\nscene: `{2}`", path,
                                              self->mParam.SpriteName,
                                              neighbours ? neighbours->NextSceneName() : std::string()));
        }
        self->OnComplete();
    };
    // A folder atlas names no bundle: its sheets are built in or nowhere, and the
    // lookup before this one found none of them.
    if (SpriteLoader::IsFolder(path)) {
        // Failing through the continuation logs the path and name and still reaches the callback,
        // here before the method returns.
        finished(false);
        return;
    }
    if (!manager) {
        Engine::Log::Warning("SpriteAssetBundleDownloader: no asset manager to download \"" + path + "\" with");
        finished(false);
        return;
    }
    manager->AsyncLoadBundle(path, std::move(finished));
}

// Without a sprite the image is left untouched and only the callback hears of it.
void SpriteAssetBundleDownloader::OnComplete() {
    if (mLoadSprite) {
        if (const auto image = AsComponent(mParam.AttachedImage)) {
            image->SetEnabled(true);
            if (const auto indicator = Quarn::Common::UI::LoadingIconCreator::SearchLoadingUI(image)) {
                Engine::Object::Destroy(indicator);
            }
            if (!image->IsDestroying()) {
                mParam.AttachedImage->SetSprite(mLoadSprite);
                if (mParam.IsSetNativeSize) mParam.AttachedImage->SetNativeSize();
            }
        }
    }
    // Runs after the image was updated, so a callback that changes the image has the last word.
    Notice();
}

void SpriteAssetBundleDownloader::Notice() {
    if (mParam.OnFinish) mParam.OnFinish(mLoadSprite);
}
