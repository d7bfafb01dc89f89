#pragma once
// The system voices. Declared for the screens that name them; no sound operation
// takes one.

namespace Sound {

enum class SystemVoice : int {
    TitleCall = 1,
    LoginBonus = 2,
    GachaStart = 3,
    GachaCutin2 = 4,
    ToShop = 5,
    ShopBuy = 6,
    GachaCutin1 = 7,
};

} // namespace Sound
