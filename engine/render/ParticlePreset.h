#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>

#include "engine/core/Result.h"
#include "engine/render/ParticleEmitter.h"

namespace engine {

class Resources;

/// The settings a particle document describes. Its fields are named as the ParticleSystem
/// component's: "duration", "loop", "rate", "burst", "lifetime" [min, max], "speed" [min, max],
/// "spread", "direction" [x, y, z], "radius", "gravity" [x, y, z], "drag", "startSize", "endSize",
/// "startColor" and "endColor" [r, g, b, a], "additive", "maxParticles"; "about" is a note for
/// the reader. A field left out keeps ParticleSettings' default; an unknown one is an error.
Result<ParticleSettings> particleSettingsFromJson(const nlohmann::json& j);

/// The effect `particles/<name>.json` of the resources; the error names the file and the field.
Result<ParticleSettings> loadParticlePreset(Resources& files, std::string_view name);

}  // namespace engine
