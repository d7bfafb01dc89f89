/*
 * Builds object trees from the composition tables and registers a builder for each class under its
 * template path. A fixed list pairs each class's table with a way to add its component; lookups by
 * class name go through that list. Building sizes the root, adds the component, then creates one
 * child per layer and hands it to the component, recursing for nested layers. The first-frame pose
 * is applied once, after the whole tree exists.
 */
#include "src/Common/Ae2Velde/CompositionTemplates.h"

#include "src/Common/Ae2Velde/CompositionAtlas.h"
#include "src/Common/Ae2Velde/Connect.h"
#include "src/Common/Ae2Velde/LoadingImgComp.h"
#include "src/Common/Ae2Velde/LoadingSquare.h"
#include "src/Common/Ae2Velde/LoadingTextDot.h"
#include "src/Common/Ae2Velde/QuarnBattleEffect1.h"
#include "src/Common/Ae2Velde/QuarnBattleEffectLine.h"
#include "src/Common/Ae2Velde/QuarnBattleEffectSlash.h"
#include "src/Common/Ae2Velde/QuarnBattleEnd.h"
#include "src/Common/Ae2Velde/QuarnBattleEndLose.h"
#include "src/Common/Ae2Velde/QuarnBattleEndWin.h"
#include "src/Common/Ae2Velde/QuarnBattleStartFix.h"
#include "src/Common/Ae2Velde/QuarnBattleTextEnd.h"
#include "src/Common/Ae2Velde/QuarnBattleTextStart.h"
#include "src/Common/Ae2Velde/TitleChara.h"
#include "src/Common/Ae2Velde/TitleFix.h"
#include "src/Common/Ae2Velde/TitleLogo.h"
#include "src/Common/Ae2Velde/WinFix.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <array>

namespace Ae2Velde {

namespace {

// The two things that differ per class, held as plain function pointers so that the seventeen
// classes fit in one array and the building code needs no template.
struct Kind {
    const CompositionTable& (*table)();
    Engine::Handle<Composition> (*add)(Engine::GameObject& object);
};

template <class T>
Kind KindOf() {
    // The lambda captures nothing, which is what lets it convert to a function pointer; its return
    // type turns the handle to T into one to the common base.
    return Kind{&T::Table,
                [](Engine::GameObject& object) -> Engine::Handle<Composition> { return object.AddComponent<T>(); }};
}

const std::array<Kind, 17>& Kinds() {
    // Static storage keeps the addresses that FindKind returns valid after the call. The order
    // here is also the order of Tables(), and a new class needs both array sizes raised.
    static const std::array<Kind, 17> kinds{
        KindOf<Connect>(),
        KindOf<LoadingImgComp>(),
        KindOf<LoadingSquare>(),
        KindOf<LoadingTextDot>(),
        KindOf<QuarnBattleEffect1>(),
        KindOf<QuarnBattleEffectLine>(),
        KindOf<QuarnBattleEffectSlash>(),
        KindOf<QuarnBattleEnd>(),
        KindOf<QuarnBattleEndLose>(),
        KindOf<QuarnBattleEndWin>(),
        KindOf<QuarnBattleStartFix>(),
        KindOf<QuarnBattleTextEnd>(),
        KindOf<QuarnBattleTextStart>(),
        KindOf<TitleChara>(),
        KindOf<TitleFix>(),
        KindOf<TitleLogo>(),
        KindOf<WinFix>(),
    };
    return kinds;
}

const Kind* FindKind(std::string_view className) {
    for (const Kind& kind : Kinds()) {
        // The match is exact and case-sensitive, against the name inside the table rather than the
        // C++ type name.
        if (kind.table().className == className) {
            return &kind;
        }
    }
    return nullptr;
}

Engine::Handle<Engine::RectTransform> FullFrame(const Engine::Handle<Engine::GameObject>& object) {
    Engine::Handle<Engine::RectTransform> rect = object->GetComponent<Engine::RectTransform>();
    // Reuses a transform that is already there, as on the nested objects created with one, and
    // adds one to a root that lacks it.
    if (!rect) {
        rect = object->AddComponent<Engine::RectTransform>();
    }
    rect->SetSizeDelta({1334.0f, 750.0f});
    return rect;
}

// Calls itself for nested layers, so the tables must not nest in a circle, or the recursion would
// not end. QuarnBattleEndLose, for example, goes one level down, into its slash and line effects.
Engine::Handle<Composition> BuildOn(const Engine::Handle<Engine::GameObject>& root, const Kind& kind) {
    const CompositionTable& table = kind.table();
    const Engine::Handle<Engine::RectTransform> frame = FullFrame(root);
    Engine::Handle<Composition> composition = kind.add(*root);
    composition->SetTexture(CompositionAtlas::Texture());
    // Last layer first, so that the first is drawn on top.
    for (auto layer = table.layers.rbegin(); layer != table.layers.rend(); ++layer) {
        if (layer->kind == LayerKind::Image) {
            auto object = Engine::GameObject::Create<Engine::RectTransform>(layer->name, frame);
            // The size comes from the table, not from the sprite, so the anchors, given in pixels
            // of the full picture, keep their meaning.
            Engine::HandleCast<Engine::RectTransform>(object->transform())->SetSizeDelta(layer->size);
            auto image = object->AddComponent<Engine::Image>();
            image->SetSprite(CompositionAtlas::GetSprite(layer->source));
            image->SetRaycastTarget(false);
            // The layer is bound by its name, so this must be the same name that the table gives
            // it.
            composition->SetImageLayer(layer->name, Engine::Handle<Engine::Graphic>(image));
            continue;
        }
        const Kind* nestedKind = FindKind(layer->source);
        if (nestedKind == nullptr) {
            // A nested class that is not in the list is skipped before anything is created: the
            // parent gets neither a child nor a binding for that layer, and the other layers are
            // still built.
            continue;
        }
        auto object = Engine::GameObject::Create<Engine::RectTransform>(layer->name, frame);
        object->AddComponent<Engine::CanvasGroup>();
        Engine::Handle<Composition> nested = BuildOn(object, *nestedKind);
        composition->SetNestedLayer(layer->name, Engine::Handle<AfterEffectsToVelde::AfterEffectsAnimation>(nested));
        // Hidden last, once its own subtree is complete and bound to the parent.
        object->SetActive(false);
    }
    return composition;
}

} // namespace

std::span<const CompositionTable* const> CompositionTemplates::Tables() {
    // Filled on the first call and kept for the program's life, so the returned span stays valid.
    static const std::array<const CompositionTable*, 17> tables = [] {
        std::array<const CompositionTable*, 17> made{};
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i] = &Kinds()[i].table();
        }
        return made;
    }();
    return tables;
}

Engine::Handle<Composition> CompositionTemplates::Build(const Engine::Handle<Engine::GameObject>& root,
                                                        std::string_view className) {
    const Kind* kind = FindKind(className);
    if (kind == nullptr) {
        // Returns before the root is touched, so an unknown name leaves it unchanged.
        return nullptr;
    }
    Engine::Handle<Composition> composition = BuildOn(root, *kind);
    // Called on the outermost composition alone, since BuildOn does not pose the nested ones
    // itself.
    composition->SetFirstFrame();
    return composition;
}

void CompositionTemplates::Register() {
    for (const Kind& kind : Kinds()) {
        const std::string& className = kind.table().className;
        const std::string path = kPathPrefix + className;
        if (Engine::Templates::IsRegistered(path)) {
            continue;
        }
        Engine::Templates::Register(
            path, [className](const Engine::Handle<Engine::GameObject>& root) { Build(root, className); });
    }
}

} // namespace Ae2Velde
