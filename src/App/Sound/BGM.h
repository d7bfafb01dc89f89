#pragma once
// The background music pieces. SoundBgm maps the members that have a music file
// to its name under "Sounds/BGM/"; the others play nothing.

namespace Sound {

enum class BGM : int {
    AssetTitle = 0,
    Title = 1,
    Home = 2,
    Gacha = 3,
    NormalBattle1A = 4,
    NormalBattle1B = 5,
    BattlePinch = 6,
    NormalBattle2A = 7,
    NormalBattle2B = 8,
    FierceBattleA = 9,
    FierceBattleB = 10,
    CheerfulBattleA = 11,
    CheerfulBattleB = 12,
    ComicalBattleA = 13,
    ComicalBattleB = 14,
    TensionBattleA = 15,
    TensionBattleB = 16,
};

} // namespace Sound
