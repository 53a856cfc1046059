#pragma once
// The interface's part in a run: its command-line options, the subsystems it needs in place
// before the first scene, and the tree dump after the run.
#include "app/UiDump.h"
#include "app/UiOptions.h"
#include "app/UiSubsystems.h"
