/*
 * Gets one template and reports it through the callback. Start tries what is available locally;
 * failing that, LoadObjectFromServer downloads the bundle and looks again. Each path ends in
 * OnComplete, with an empty template on failure.
 */
#include "src/Data/Template/SceneObjectAssetBundleDownloader.h"

#include "src/Data/AssetBundle/AssetManager.h"

#include "engine/base/Log.h"

std::shared_ptr<SceneObjectAssetBundleDownloader> SceneObjectAssetBundleDownloader::Builder::Create() const {
    // Start may reach shared_from_this, which needs a shared_ptr to own the request already.
    auto downloader = std::make_shared<SceneObjectAssetBundleDownloader>(*this);
    downloader->Start();
    return downloader;
}

void SceneObjectAssetBundleDownloader::Start() {
    m_loadObject = SceneObjectManager::Instance()->LoadSceneObject(m_parameter.TemplatePath, Suffix(), true);
    if (m_loadObject) {
        OnComplete();
    } else {
        LoadObjectFromServer();
    }
}

void SceneObjectAssetBundleDownloader::LoadObjectFromServer() {
    const std::optional<std::string> name =
        SceneObjectManager::Instance()->GetTemplatePath(m_parameter.TemplatePath, Suffix());
    const Engine::Handle<AssetManager> manager = AssetManager::instance();
    if (!name || name->empty() || !manager) {
        if (!manager) Engine::Log::Warning("SceneObjectAssetBundleDownloader: no asset manager to download with");
        OnComplete();
        return;
    }
    // The captured pointer keeps the request alive until the download answers, even if the caller
    // dropped the one Create returned.
    auto self = shared_from_this();
    manager->AsyncLoadBundle(*name, [self](bool succeeded) {
        if (succeeded) {
            self->m_loadObject =
                SceneObjectManager::Instance()->LoadSceneObject(self->m_parameter.TemplatePath, self->Suffix(), false);
        }
        self->OnComplete();
    });
}

void SceneObjectAssetBundleDownloader::OnComplete() { Notice(); }

void SceneObjectAssetBundleDownloader::Notice() {
    if (m_parameter.OnFinish) m_parameter.OnFinish(m_loadObject);
}
