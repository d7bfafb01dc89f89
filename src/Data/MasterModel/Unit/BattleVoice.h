#pragma once
// The kinds of a unit's battle voice, one per column of the battle-voice master
// table. There is no kind 0.

namespace Sound {

enum class BattleVoice : int {
    Spawn = 1,
    Attack = 2,
    Damage = 3,
    Despawn = 4,
    Win = 5,
    Lose = 6,
    Random = 7,
    HurryUp = 8,
    BastionDamaged1 = 9,
    BastionDamaged2 = 10,
    BattleStart = 11,
    WaveStart = 12,
    WaveClear = 13,
    SamallPinch = 14,
    Pinch = 15,
    Reinforce = 16,
    SpawnWarcry = 17,
    DespawnWarcry = 18,
    Stratagem = 19,
};

} // namespace Sound
