#pragma once
#include "engine/core/Math.h"
#include "game/controls/ControlAction.h"
#include "game/controls/ControlMap.h"

/// The player's actions as this frame's input sets them off, through the control map kept in
/// the current world's settings store. Every place that reacts to a key or a controller button
/// asks here, so a binding added on the controls page works wherever the default one does.
class Controls {
public:
    /// The map in force (read again when the stored entry changes).
    static const ControlMap& Map();
    /// Stores a new map and puts it in force; false when the store refused it.
    static bool SetMap(const ControlMap& map);
    /// Back to the game's defaults.
    static bool Reset();

    /// A binding of the action went down this frame.
    static bool Down(ControlAction a);
    static bool Held(ControlAction a);
    /// Down while game time runs: not over the pause popup or another that stops the run.
    static bool DownInPlay(ControlAction a);
    /// A binding went up this frame and none is held any more.
    static bool Up(ControlAction a);
    /// The strongest of its bindings, 0..1.
    static float Value(ControlAction a);

    /// Walking from the move actions: x right, y forward, each -1..1, not yet shaped.
    static engine::Vec2 MoveAxes();
    /// Turning from the look actions: x right, y up, each -1..1, not yet shaped.
    static engine::Vec2 LookAxes();
};
