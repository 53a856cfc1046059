#pragma once

namespace engine {
class World;
}

/// The player's sound switch for a component that plays many small sounds: read from the settings
/// store (a database query) at most once every `kEvery` seconds of real time, so that turning sound
/// off is obeyed within that time and a footfall never waits on the store.
class SoundSwitch {
public:
    static constexpr double kEvery = 0.5;

    bool IsOn(const engine::World& world);

private:
    double _next = -1.0;
    bool _on = false;
};
