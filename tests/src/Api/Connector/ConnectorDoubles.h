/*
 * Stands in for the connector's surroundings and records each call, so that a test can read back
 * what the connector did and play the player's part. Dialogs are real components on game objects:
 * the modal double picks the class from the parameters, and a test later closes or answers it. The
 * neighbours and the mission updater write into one shared EventLog, which shows how their calls
 * interleave; the log must outlive both. The remaining state is plain counters and values that a
 * test reads or presets directly.
 */
#pragma once
// Recording doubles of what the request connector reaches: the modal system
// (dialogs become real dialog components that a test closes or answers), the
// components around the connector, the tutorial and the mission progress updater.

#include "src/Api/Connector/IAPIConnectorNeighbours.h"
#include "src/Api/Response/JsonResponseBase.h"
#include "src/Application/Tutorial/ITutorialSystem.h"
#include "src/Common/Modal/IClearable.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/ModalErrorMessage.h"
#include "src/Common/Modal/ModalErrorYesNo.h"
#include "src/Common/Modal/ModalMaintenance.h"
#include "src/Domain/Mission/UseCase/IMissionProgressUpdater.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace ApiTests {

namespace Modal = Quarn::Common::Modal;
namespace Response = Quarn::ApiBase::Response;

// The order in which the success steps and the callbacks ran.
using EventLog = std::vector<std::string>;

// A dialog of one of the system dialog classes whose closing the test finishes.
template <class TDialog>
class RecordedDialog final : public TDialog {
public:
    // Emits the closed event while the dialog still exists and destroys its object afterwards, so
    // subscribers run against a live dialog.
    void FinishClosing() {
        this->closedSubject.OnNext(Rx::Unit{});
        Engine::Object::Destroy(this->gameObject());
    }
};

// The kinds of dialog the connector opens, by their parameters.
enum class DialogKind { ErrorMessage, ErrorYesNo, Maintenance, Other };

// Entries are added and never removed, so Count() is the number of dialogs ever opened, not of
// those now showing. Tests compare it with a count taken earlier.
class RecordingModalSystem final : public Modal::IModalSystem, public Modal::IClearable {
public:
    struct Opened {
        DialogKind kind = DialogKind::Other;
        std::shared_ptr<Modal::Parameters> parameters;
        // Turns false once the dialog is destroyed, which is how the lookups tell open from
        // closed. The parameters stay, so title and text can be read after closing.
        Engine::Handle<Modal::ModalBase> dialog;
        // typeid(void) matches no dialog class, so an entry of kind Other is not found by
        // GetModal.
        std::type_index dialogClass = typeid(void);
    };

    // The run-time type of the parameters decides the dialog. Parameters of another type are still
    // recorded, as Other with an empty handle, so an unexpected dialog shows up in the count.
    void Open(std::shared_ptr<Modal::Parameters> parameters, bool) override {
        Opened opened;
        opened.parameters = parameters;
        Engine::Handle<Engine::GameObject> object = Engine::GameObject::Create("Dialog");
        if (dynamic_cast<Modal::ModalErrorMessage::Parameters*>(parameters.get())) {
            opened.kind = DialogKind::ErrorMessage;
            opened.dialog = object->AddComponent<RecordedDialog<Modal::ModalErrorMessage>>();
            // Records the class the connector asks for, not the RecordedDialog wrapper, or a
            // lookup by type would find nothing.
            opened.dialogClass = typeid(Modal::ModalErrorMessage);
        } else if (dynamic_cast<Modal::ModalErrorYesNo::Parameters*>(parameters.get())) {
            opened.kind = DialogKind::ErrorYesNo;
            opened.dialog = object->AddComponent<RecordedDialog<Modal::ModalErrorYesNo>>();
            opened.dialogClass = typeid(Modal::ModalErrorYesNo);
        } else if (dynamic_cast<Modal::ModalMaintenance::Parameters*>(parameters.get())) {
            opened.kind = DialogKind::Maintenance;
            opened.dialog = object->AddComponent<RecordedDialog<Modal::ModalMaintenance>>();
            opened.dialogClass = typeid(Modal::ModalMaintenance);
        }
        opened_.push_back(opened);
    }

    // Searches from the newest entry back and skips destroyed dialogs, so of two open dialogs of a
    // class the later one is returned.
    Engine::Handle<Modal::ModalBase> GetModal(const std::type_info& type) override {
        for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) {
            if (it->dialog && it->dialogClass == std::type_index(type)) return it->dialog;
        }
        return {};
    }

    bool Exists(const std::type_info& type) override { return static_cast<bool>(GetModal(type)); }
    bool Any() override {
        for (const Opened& opened : opened_) {
            if (opened.dialog) return true;
        }
        return false;
    }

    // Destroys the open dialogs without FinishClosing. The entries stay, so Last() and Count() are
    // unchanged by a clear.
    void Clear() override {
        ++clearCount;
        for (Opened& opened : opened_) {
            if (opened.dialog) Engine::Object::Destroy(opened.dialog);
        }
    }

    const std::vector<Opened>& Dialogs() const { return opened_; }
    std::size_t Count() const { return opened_.size(); }
    // Needs at least one opened dialog; back() on an empty vector is undefined.
    const Opened& Last() const { return opened_.back(); }

    std::string LastTitle() const { return TitleOf(Last()); }
    std::string LastMessage() const { return MessageOf(Last()); }

    // Gives an empty title for a maintenance dialog or an unknown kind, so an expected title of ""
    // covers dialogs without one.
    static std::string TitleOf(const Opened& opened) {
        if (auto* p = dynamic_cast<Modal::ModalErrorMessage::Parameters*>(opened.parameters.get())) return p->Title;
        if (auto* p = dynamic_cast<Modal::ModalErrorYesNo::Parameters*>(opened.parameters.get())) return p->Title;
        return {};
    }
    static std::string MessageOf(const Opened& opened) {
        if (auto* p = dynamic_cast<Modal::ModalErrorMessage::Parameters*>(opened.parameters.get())) return p->Message;
        if (auto* p = dynamic_cast<Modal::ModalErrorYesNo::Parameters*>(opened.parameters.get())) return p->Message;
        if (auto* p = dynamic_cast<Modal::ModalMaintenance::Parameters*>(opened.parameters.get())) return p->Message;
        return {};
    }

    // The player closes the last message or maintenance dialog.
    void CloseLast() {
        const Opened& opened = Last();
        if (auto* d = dynamic_cast<RecordedDialog<Modal::ModalErrorMessage>*>(opened.dialog.Get())) d->FinishClosing();
        if (auto* d = dynamic_cast<RecordedDialog<Modal::ModalMaintenance>*>(opened.dialog.Get())) d->FinishClosing();
    }
    // The player answers the last question.
    void AnswerLast(bool yes) {
        // A copy, because the action may open another dialog, and growing the vector would
        // invalidate a reference into it.
        const Opened opened = Last();
        auto* p = dynamic_cast<Modal::ModalErrorYesNo::Parameters*>(opened.parameters.get());
        const std::function<void()> action = yes ? p->YesAction : p->NoAction;
        if (action) action();
        if (auto* d = dynamic_cast<RecordedDialog<Modal::ModalErrorYesNo>*>(opened.dialog.Get())) d->FinishClosing();
    }

    int clearCount = 0;

private:
    std::vector<Opened> opened_;
};

class RecordingNeighbours final : public Quarn::Api::IAPIConnectorNeighbours {
public:
    explicit RecordingNeighbours(EventLog& events) : m_Events(events) {}

    void ShowLoading(bool useIntroduction) override {
        loadingShowing = true;
        ++showCount;
        // Stays true once any loading screen asked for the introduction, however many follow
        // without it.
        shownWithIntroduction = shownWithIntroduction || useIntroduction;
    }
    void HideLoading() override {
        loadingShowing = false;
        ++hideCount;
    }
    bool IsLoadingShowing() override { return loadingShowing; }

    // Null means that the telop is cleared. The data is copied, so the caller's object need not
    // live on.
    void SetTelopData(const Response::JsonResponseBaseTelopData* data) override {
        m_Events.push_back(data ? "telop" : "telop cleared");
        telop = data ? std::optional<Response::JsonResponseBaseTelopData>(*data) : std::nullopt;
    }
    void CloseTelop() override { ++closeTelopCount; }
    void SetAdventureVersion(int version) override { adventureVersion = version; }
    void LoadLevel(int sceneName) override { loadedScenes.push_back(sceneName); }
    void ToTitle() override { ++toTitleCount; }
    void Quit() override { ++quitCount; }

    bool loadingShowing = false;
    bool shownWithIntroduction = false;
    int showCount = 0;
    int hideCount = 0;
    std::optional<Response::JsonResponseBaseTelopData> telop;
    int closeTelopCount = 0;
    // Empty until a version is set, which keeps "never told" apart from "told 0".
    std::optional<int> adventureVersion;
    std::vector<int> loadedScenes;
    int toTitleCount = 0;
    int quitCount = 0;

private:
    EventLog& m_Events;
};

// Reports a finished tutorial unless a test sets `ended` to false.
class FakeTutorialSystem final : public Quarn::Application::Tutorial::ITutorialSystem {
public:
    bool IsEnded() override { return ended; }
    bool IsPlaying() override { return false; }
    bool ended = true;
};

class RecordingMissionUpdater final : public Quarn::Domain::Mission::UseCase::IMissionProgressUpdater {
public:
    explicit RecordingMissionUpdater(EventLog& events) : m_Events(events) {}
    void SetData(const Response::JsonResponseBaseMissionData& missionData) override {
        m_Events.push_back("mission");
        received.push_back(missionData);
    }
    std::vector<Response::JsonResponseBaseMissionData> received;

private:
    EventLog& m_Events;
};

} // namespace ApiTests
