#include "bench/support/OffscreenPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

std::unique_ptr<engine::Platform> openOffscreen(glm::ivec2 size, const char* who) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::PlatformOptions o;
    o.width = size.x;
    o.height = size.y;
    o.hidden = true;
    o.vsync = false;
    o.targetFrameRate = 0;
    std::string error;
    auto platform = engine::Platform::create(o, &error);
    if (!platform) std::fprintf(stderr, "%s: %s\n", who, error.c_str());
    return platform;
}

}  // namespace bench
