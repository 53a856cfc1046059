#pragma once
#include <string>
#include <vector>

#include "game/saved/KeloConfig.h"

/// The one check of a saved record that has been read, shared by loading (which mends it) and by
/// importing (which refuses it): money below 0, owners of maps the catalogue does not hold, a map
/// owned twice, levels outside the map's own.
class KeloRecordCheck {
public:
    /// Each fault of the record, one line each naming its member; empty when it is sound.
    static std::vector<std::string> Problems(const KeloConfig& record);
    /// Mends the record in place, one line for each fault mended: money below 0 becomes 0, owners
    /// of unknown maps and the later owners of a map owned twice are dropped, a level is brought
    /// into the map's range.
    static std::vector<std::string> Repair(KeloConfig& record);

private:
    static std::vector<std::string> Check(KeloConfig& record, bool repair);
};
