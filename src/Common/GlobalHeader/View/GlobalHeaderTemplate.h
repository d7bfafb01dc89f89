#pragma once
// The header object of the menu scenes, "Templates/GlobalHeader/GlobalHeader":
// a bar across the top of its canvas with the level, the stamina (with its
// countdown and plus button), the coins and the diamonds (with their plus button).
// Each view's text object is named after it ("CoinText", "DiamondText",
// "LevelText", "ExpText", "StaminaText", "StaminaTime").

namespace Quarn::Presentation::GlobalHeader::View {

class GlobalHeaderTemplate {
public:
    GlobalHeaderTemplate() = delete;
    static constexpr const char* TemplatePath = "Templates/GlobalHeader/GlobalHeader";
    // Registers the template; one already registered is left as it is.
    static void Register();
};

} // namespace Quarn::Presentation::GlobalHeader::View
