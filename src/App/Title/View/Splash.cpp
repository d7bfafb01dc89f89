/*
 * Shows the logo and precaution screens through a SplashPlayer while a randomly chosen attention
 * picture loads beside them. The template builder makes both screens and stores the handles that
 * PlayAsync uses. At the end only the two screens are hidden; nothing here removes the black root
 * behind them.
 */
#include "src/App/Title/View/Splash.h"

#include "src/App/Title/View/SplashPlayer.h"
#include "src/Common/Modal/DialogTemplateParts.h"
#include "src/Data/Sprite/AsyncSpriteLoader.h"

#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <memory>

namespace Quarn::Presentation::Title::View {

Engine::Routine Splash::PlayAsync() {
    // The upper bound is exclusive, hence the + 1: with five pictures the call is Range(1, 6),
    // which gives 1 to 5.
    const int number = Engine::Random::Shared().Range(1, AttentionCount + 1);
    AsyncSpriteLoadHelper::AsyncGetTitleAttentionSprite(
        number, attention, [image = attention](const std::shared_ptr<Engine::Sprite>& sprite) {
            if (image && sprite) image->SetNativeSize();
        });
    // The player lives in this routine's frame, so it outlasts the inner routine awaited below.
    SplashPlayer player(logo, precaution);
    co_await player.PlayAsync();
    // Hides the last screen at once; the destructor's later call finds empty handles and does
    // nothing.
    player.Dispose();
}

void Splash::RegisterTemplate() {
    using namespace Quarn::Common::Modal::TemplateParts;
    RegisterOnce(TemplatePath, [](const Engine::Handle<Engine::GameObject>& root) {
        Stretch(root->AddComponent<Engine::RectTransform>());
        // Black behind both screens; it also keeps touches from what lies below.
        root->AddComponent<Engine::Image>()->SetColor(Engine::Color::black());
        const auto splash = root->AddComponent<Splash>();

        const auto logo = Child("Logo", root->transform(), {0.0f, 0.0f}, {0.0f, 0.0f});
        Stretch(logo);
        Label("Mark", logo, {0.0f, 40.0f}, {900.0f, 170.0f}, 96, "QUARN");
        Label("Maker", logo, {0.0f, -70.0f}, {900.0f, 50.0f}, 30, "quarn project");
        splash->logo = logo->gameObject();

        const auto precaution = Child("Precaution", root->transform(), {0.0f, 0.0f}, {0.0f, 0.0f});
        Stretch(precaution);
        Label("Heading", precaution, {0.0f, 250.0f}, {1100.0f, 60.0f}, 40, "ご注意");
        Label("Notice", precaution, {0.0f, 140.0f}, {1100.0f, 140.0f}, 28,
              "長時間のプレイは避け、適度に休憩をとりましょう。\n"
              "明るい場所で、画面から離れてお楽しみください。");
        const auto picture = Child("Attention", precaution, {0.0f, -120.0f}, {400.0f, 120.0f});
        splash->attention = picture->gameObject()->AddComponent<Engine::Image>();
        splash->precaution = precaution->gameObject();
        // Starts hidden so that the two screens do not show together before PlayAsync runs.
        precaution->gameObject()->SetActive(false);
    });
}

} // namespace Quarn::Presentation::Title::View
