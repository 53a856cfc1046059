#include "engine/platform/GlContext.h"

namespace engine {
namespace {
std::uint64_t gGeneration = 0;
bool gAlive = false;
}  // namespace

std::uint64_t GlContext::generation() {
    return gGeneration;
}
bool GlContext::alive() {
    return gAlive;
}
void GlContext::began() {
    ++gGeneration;
    gAlive = true;
}
void GlContext::ended() {
    gAlive = false;
    // Objects made in the context that just ended must not use or delete their names again.
    ++gGeneration;
}

}  // namespace engine
