#pragma once
// The sound effects. Ordinary buttons play Tap, confirming ones YesOk, refusing
// ones TapNo, and every dialog OpenModal when it opens and when it closes; the
// win and lose jingles are played as effects too.

namespace Sound {

enum class SE : int {
    Tap = 0,
    YesOk = 1,
    OpenModal = 2,
    BattleShotAttack = 3,
    BattleAttack1 = 4,
    BattleAttack2 = 5,
    BattleAttack3 = 6,
    BattleCritical = 7,
    BattleMove1 = 8,
    BattleMove2 = 9,
    BattleMove3 = 10,
    BattleReinforce = 11,
    Skill = 12,
    BattleAwakened = 13,
    BattleBossSpawn = 14,
    Gacha1 = 15,
    Gacha2 = 16,
    TapNo = 17,
    Silhouette = 18,
    BattleWin = 19,
    BattleLose = 20,
    GachaGet = 21,
    AllClear = 22,
};

// The number of effects (Tap to AllClear).
inline constexpr int kSeCount = 23;

} // namespace Sound
