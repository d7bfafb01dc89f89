/*
 * Spreads the base graphic's colour property over the target graphics, from LateUpdate or on a
 * direct colorUpdate call. The target list is replaced, not edited, by the methods here, and its
 * pointer must stay non-null because it is dereferenced unchecked.
 */
#include "src/Common/Synchronizer/UIColorSyncronizer.h"

#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"

#include <utility>

void UIColorSyncronizer::setTargetUI(Engine::Handle<Engine::Graphic> iTargetUI) {
    m_TargetUIArray = std::make_shared<TargetList>(TargetList{std::move(iTargetUI)});
}

void UIColorSyncronizer::setTargetUIArray(std::shared_ptr<TargetList> iTargetUIArray) {
    m_TargetUIArray = iTargetUIArray ? std::move(iTargetUIArray) : std::make_shared<TargetList>();
}

void UIColorSyncronizer::addTargetUI(Engine::Handle<Engine::Graphic> iTargetImage) {
    // Copied first, so a list passed to setTargetUIArray does not gain the new target.
    auto targets = std::make_shared<TargetList>(*m_TargetUIArray);
    targets->push_back(std::move(iTargetImage));
    m_TargetUIArray = std::move(targets);
}

void UIColorSyncronizer::clearTargetUIArray() { m_TargetUIArray = std::make_shared<TargetList>(); }

void UIColorSyncronizer::colorUpdate() {
    Engine::Graphic* base = m_BaseUI.Get();
    if (base == nullptr) {
        return;
    }
    const Engine::Color color = base->color();
    // This second reference keeps the list alive if a target's setter leads to its replacement
    // during the loop.
    const std::shared_ptr<TargetList> targets = m_TargetUIArray;
    for (const auto& target : *targets) {
        if (Engine::Graphic* graphic = target.Get()) {
            graphic->SetColor(color);
        }
    }
}

void UIColorSyncronizer::OnValidate() { m_BaseUI = GetComponent<Engine::Graphic>(); }

void UIColorSyncronizer::OnValidateColor() {
    if (Engine::Image* image = GetComponent<Engine::Image>().Get()) {
        image->SetColor(_color);
    }
    // Must follow the image's change, so that a base on the same image passes on the new colour.
    // If m_BaseUI is another graphic, the targets take that one's colour, not _color.
    colorUpdate();
}

void UIColorSyncronizer::LateUpdate() { colorUpdate(); }
