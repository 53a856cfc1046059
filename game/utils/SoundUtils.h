#pragma once
#include <string_view>

#include "kit/utils/CallbackList.h"

/// The game's sound cues: each asks the loaded sound manager for one fixed clip, so game code
/// never names a clip itself. Without a manager a cue plays nothing.
class SoundUtils {
public:
    /// Told the clip name of every cue asked for, heard or not (the HUD's captions listen).
    static inline Brasko::CallbackList<std::string_view> CueCallback;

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
