/*
 * Creates a hidden window of the asked size with vsync off and no target frame rate.
 */
#include "bench/support/OffscreenPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

std::unique_ptr<engine::Platform> openOffscreen(glm::ivec2 size, const char* who) {
    // Must come before the platform is created, or the driver choice has no effect; the 0 keeps a
    // value already set.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::PlatformOptions o;
    o.width = size.x;
    o.height = size.y;
    o.hidden = true;
    o.vsync = false;
    o.targetFrameRate = 0;
    auto platform = engine::Platform::create(o);
    if (!platform) {
        std::fprintf(stderr, "%s: %s\n", who, platform.error().c_str());
        return nullptr;
    }
    return std::move(platform.value());
}

}  // namespace bench
