#pragma once
// Scene locators: locators that live only in the scenes they were made for.
//
// A scene locator names its scenes by words: a scene whose name contains one of
// the words is one of its scenes ("Title"; "QuestSelect" or "Battle";
// "Mission_Normal" or "Mission_Event"). When it is created in any other scene it
// logs the error "<word>シーンのみで有効です。" and disposes itself at once, so the
// provider never finds it; its installer may still fill it, but nothing reaches
// those services through the provider. When it is created in one of its scenes it
// watches scene unloads and disposes itself when one of its scenes unloads; the
// unload of any other scene (an additive one, say) leaves it alone.
//
// The usual form is one line in the scene's locator:
//
//     class Locator : public ServiceLocator::SceneBoundLocator<> {
//     public:
//         Locator() : SceneBoundLocator({"Title"}) {}
//     };
//
// and, for a feature locator with a marker interface,
//
//     class Locator : public ServiceLocator::SceneBoundLocator<ServiceLocator::ServiceLocatorBase<ILocator>>,
//                     public ILocator { ... SceneBoundLocator({"Friend"}) ... };
//
// A locator with another disposal rule (it ends when the next scene is
// announced, say) keeps a SceneBinding itself, calls AcceptActiveScene from its
// OnCreated and watches what it needs when that returns true.

#include "src/App/ServiceLocator/ServiceLocatorBase.h"

#include "engine/rx/Disposable.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ServiceLocator {

class SceneBinding {
public:
    // `messageWord` names the scenes in the error message; by default the first
    // scene word.
    explicit SceneBinding(std::vector<std::string> sceneWords, std::string messageWord = {});

    // True when the scene name contains one of the scene words.
    bool Matches(std::string_view sceneName) const;

    // Reads the active scene. When it is not one of the locator's scenes, logs
    // the error, disposes the locator and returns false.
    bool AcceptActiveScene(ServiceLocatorBase<>& locator) const;

    // AcceptActiveScene; when accepted, disposes the locator (after ending the
    // watch) when one of its scenes unloads. The binding must belong to the
    // locator it binds (a member), so the watch never outlives the locator.
    void BindToSceneUnload(ServiceLocatorBase<>& locator);

    // True while scene unloads are watched.
    bool IsWatching() const { return m_sceneUnloaded.IsActive(); }

private:
    void OnSceneUnloaded(ServiceLocatorBase<>& locator, std::string_view sceneName);

    std::vector<std::string> m_sceneWords;
    std::string m_messageWord;
    Rx::Disposable m_sceneUnloaded;
};

// A locator of the usual scene form over Base (ServiceLocatorBase<> or
// ServiceLocatorBase<TMarker>).
template <class Base = ServiceLocatorBase<>>
class SceneBoundLocator : public Base {
protected:
    explicit SceneBoundLocator(std::vector<std::string> sceneWords, std::string messageWord = {})
        : m_sceneBinding(std::move(sceneWords), std::move(messageWord)) {}

    void OnCreated() override {
        Base::OnCreated();
        m_sceneBinding.BindToSceneUnload(*this);
    }

private:
    SceneBinding m_sceneBinding;
};

// The first step of a scene locator's installer: a new locator of class L,
// entered into the provider, unless one is live already. Null when one was
// live, and when the new one refused the active scene (it has disposed itself):
// in both cases the installer registers nothing.
template <class L>
std::shared_ptr<L> CreateUnlessLive() {
    if (ServiceLocatorProvider::Resolve<L>()) return nullptr;
    auto locator = Create<L>();
    if (!ServiceLocatorProvider::Resolve<L>()) return nullptr;
    return locator;
}

} // namespace ServiceLocator
