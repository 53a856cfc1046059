#pragma once
// The hidden, unpaced window a drawing benchmark renders into (the offscreen video driver unless
// the environment names another).
#include <memory>

#include <glm/glm.hpp>

#include "engine/platform/Platform.h"

namespace bench {

/// Null after printing why, prefixed with `who`.
std::unique_ptr<engine::Platform> openOffscreen(glm::ivec2 size, const char* who);

}  // namespace bench
