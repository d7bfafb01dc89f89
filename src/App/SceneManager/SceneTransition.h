#pragma once
// Every change of scene goes through here: wait until no server request is
// pending, cover the screen, run the callers' one-shot actions under the cover,
// let go of what the leaving scene held (effects, sprites, pooled sounds, cached
// templates, unused engine assets, temporary asset bundles), load the next
// scene, run its initialiser, rebind its sprites and uncover the screen. The
// story scene is loaded on top of the current scene and unloaded again the same
// way (AddLevel, UnloadLevel), without the wait for the connector.
//
//     SceneTransition::Instance()->LoadLevel(SceneTransition::eSceneName::Home);
//
// One change at a time: while one runs (IsFading) every further request is
// dropped without a word, except ToTitle, which gives up a change that is not
// already going to the title and starts over toward it. A faded action, a
// scene initialiser or a clean-up step that throws is logged and the change
// still goes on to its end, so the screen is uncovered and later changes are
// taken. A change whose new scene is replaced while it runs (a scene manager
// that woke without master data loads the title straight through the engine)
// runs no initialiser of the scene that went: it uncovers the screen and ends.
//
// A singleton component kept across scene loads; a later scene's copy destroys
// itself when it wakes. Main thread only.

#include "src/App/SceneManager/SceneName.h"
#include "src/App/Singleton/SingletonBehaviour.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class FadeManager;

class SceneTransition final : public SingletonBehaviour<SceneTransition> {
public:
    static constexpr std::string_view ClassName = "SceneTransition";
    using eSceneName = ::eSceneName;

    // Told the engine's load operation once the new scene has loaded.
    using PostLoadAction = std::function<void(const Engine::AsyncOperation&)>;
    // A one-shot action run once the screen is covered. Kept by pointer, so
    // that the one added can be removed again.
    using FadedAction = std::shared_ptr<const std::function<void()>>;

    // The clean-up's seconds of wait after its last frame.
    static constexpr double CleanupWaitSeconds = 0.1;
    // How long the cover takes before the change goes on.
    static constexpr double CoverSeconds = 0.5;

    // Ignored while a change runs. Otherwise announces the target on
    // preLoadLevel and starts the change from the active scene to `next`.
    void LoadLevel(eSceneName next, PostLoadAction postLoadAction = {});
    // Back to the scene left by the last change. Throws
    // Engine::ArgumentException when there was none (or its name is not a
    // scene's).
    void LoadPrevLevel(PostLoadAction postLoadAction = {});
    // Gives up a running change (unless it already goes to the title) and
    // changes to the title; the post-load action is not passed on.
    void ToTitle(PostLoadAction postLoadAction = {});
    // Loads a scene on top of the current one; ignored while a change runs and
    // for the active scene itself.
    void AddLevel(eSceneName addScene);
    // Unloads a scene loaded on top; ignored while a change runs.
    void UnloadLevel(eSceneName unloadScene);
    void UnloadLevel(std::string_view unloadScene);

    FadedAction addFadedAction(std::function<void()> action);
    void addFadedAction(FadedAction action);
    void removeFadedAction(const FadedAction& action);
    // A bundle name that the next change (to another scene) keeps loaded.
    void AddExceptPath(std::string name);

    bool IsFading() const noexcept { return isFading; }
    bool CanLoadScene() const noexcept { return !isFading; }
    // "" before the first change.
    const std::string& GetPrevSceneName() const noexcept { return prevScene; }
    const std::string& GetSceneName() const noexcept { return nextScene; }
    const std::string& AddSceneParent() const noexcept { return m_AddSceneParent; }
    void SetAddSceneParent(std::string name) { m_AddSceneParent = std::move(name); }
    const std::vector<std::string>& ExceptPathList() const noexcept { return m_ExceptPathList; }

    Rx::Observable<eSceneName> preLoadLevel() const { return preLoadLevelSubject; }

    // The clean-up of the scene of that name, one step a frame; holds no state
    // of the transition.
    static Engine::Routine SceneCleanup(std::string sceneName);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartChange(const std::string& fromScene, PostLoadAction postLoadAction);
    void RunFadedActions();

    Engine::Routine Transition(std::string fromScene, std::string toScene, PostLoadAction postLoadAction);
    Engine::Routine AddSceneRoutine(std::string addScene);
    Engine::Routine UnloadSceneRoutine(std::string unloadScene);
    // Ends a change: uncovers through the cover that covered and clears isFading.
    void Uncover(const Engine::Handle<FadeManager>& fade);

    std::string prevScene;
    std::string nextScene;
    std::string m_AddSceneParent;
    bool isFading = false;
    std::vector<FadedAction> m_FadedAction;
    std::vector<std::string> m_ExceptPathList;
    Engine::Coroutine transition;
    std::unordered_map<std::string, std::vector<std::string>> AddSceneExceptPathListDic;
    Rx::Subject<eSceneName> preLoadLevelSubject;
    Rx::Disposable m_ActiveSceneChanged;
};
