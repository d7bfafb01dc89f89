#pragma once
// A system dialog of the modal system; its views and buttons belong to its object
// template "Templates/Common/Modal/ModalGotItem". It may always close.

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"
#include "src/Data/Item/Model/GotItem.h"
#include "src/Data/Item/View/ItemIconWithAmount.h"

#include "engine/ui/Text.h"

#include <functional>
#include <memory>
#include <string>

namespace Quarn::Common::Modal {

// An item just received: its icon with the amount received ("×5"), its name and
// the amount now held ("1,234"). OnClose runs once it has closed. A touch
// outside the window and the back key close it.
class ModalGotItem : public ModalBase {
public:
    class Parameters final : public Modal::Parameters {
    public:
        Parameters(std::shared_ptr<const Domain::Item::Model::GotItem> iModel, std::function<void()> iOnClose);

        std::shared_ptr<const Domain::Item::Model::GotItem> Model;
        std::function<void()> OnClose;

        std::string TemplateName() const override { return "Templates/Common/Modal/ModalGotItem"; }
        ModalCanvas::Layer CanvasLayer() const override { return ModalCanvas::Layer::Normal; }
        bool CanClose() const override { return true; }
    };

    void Initialize(std::shared_ptr<Modal::Parameters> parameters) override;
    void OnTouchOutArea() override { Close(true); }

    Engine::Handle<Presentation::Item::View::ItemIconWithAmount> itemIcon;
    Engine::Handle<Engine::Text> nameText;
    Engine::Handle<Engine::Text> haveAmount;
};

} // namespace Quarn::Common::Modal
