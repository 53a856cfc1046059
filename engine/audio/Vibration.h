#pragma once
#include <functional>

namespace engine::vibration {

/// What the platform does to vibrate the device for `milliseconds`; set by the platform layer
/// where the device can vibrate (no handler: vibrate() does nothing).
using Handler = std::function<void(int milliseconds)>;

inline constexpr int kDefaultMilliseconds = 400;

void setHandler(Handler handler);
bool hasHandler();
/// Asks the device for one vibration.
void vibrate(int milliseconds = kDefaultMilliseconds);

}  // namespace engine::vibration
