#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Result.h"

/// The longest clip `renderSound` makes: the whole clip is held in memory before it is written.
inline constexpr double kMaxRenderSeconds = 300.0;

/// Renders what the game plays for NAME, a sound cue ("Scp", "HomeMusic", "ClickButtonLow", ...)
/// or a clip name ("sfx_scp"), through the real sound manager on a loopback device, into a 16-bit
/// stereo WAV at 44.1 kHz. `seconds` 0 means the clip's length; more than kMaxRenderSeconds is refused.
/// Fails with what stopped it.
engine::Status renderSound(const std::filesystem::path& resources, const std::string& name,
                           const std::filesystem::path& wav, double seconds = 0.0);
