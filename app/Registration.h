#pragma once

/// Registers the component types of every module the game is made of (once per process).
void registerAllComponentTypes();
