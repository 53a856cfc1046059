#pragma once
#include "app/AppOptions.h"

/// Runs the game: builds the world, loads the first scene and steps frames until the run ends.
/// Returns the process exit code.
int runGame(const AppOptions& options);
