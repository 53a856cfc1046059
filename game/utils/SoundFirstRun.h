#pragma once

/// Adds the switching on of music and sound to the save store's first-run set-up. Called once at
/// start-up, before the save store's `Init`.
void connectSoundToFirstRun();
