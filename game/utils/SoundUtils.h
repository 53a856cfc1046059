#pragma once

/// The game's sound cues: each asks the loaded sound manager for one fixed clip, so game code
/// never names a clip itself. Without a manager a cue does nothing.
class SoundUtils {
public:
    /// The menu music ("mfx_menu"); the other tracks stop.
    static void HomeMusic();
    /// The run's music ("mfx_music_game").
    static void GamePlay();
    /// An energy item collected ("sfx_claim").
    static void Claim();
    /// The monsters' call ("sfx_scp").
    static void Scp();
    /// The player's death ("sfx_kill").
    static void Kill();
    /// A monster killed ("sfx_scp_die").
    static void ScpDie();
};
