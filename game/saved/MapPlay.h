#pragma once

/// One difficulty level of a map.
struct MapPlay {
    /// The level number, 0-based.
    int PlayId = 0;
    /// The navigation speed of every monster of the map at this level.
    float SpeedXcp = 0;
    /// Energy items to collect in Chase mode; 0 on Hunter maps.
    int NumberItem = 0;
};
