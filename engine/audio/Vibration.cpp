/*
 * Holds one process-wide callback in a function-local static, built on first use; setHandler
 * replaces it and vibrate calls through it.
 */
#include "engine/audio/Vibration.h"

namespace engine::vibration {

namespace {
Handler& handler() {
    static Handler h;
    return h;
}
}  // namespace

void setHandler(Handler h) {
    handler() = std::move(h);
}

bool hasHandler() {
    return static_cast<bool>(handler());
}

void vibrate(int milliseconds) {
    if (handler()) handler()(milliseconds);
}

}  // namespace engine::vibration
