#include <string>

#include "fuzz/FuzzTargets.h"
#include "game/saved/KeloConfig.h"
#include "game/saved/KeloRecordCheck.h"
#include "kit/utils/JsonUtils.h"

int fuzzRecord(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KeloConfig record;
    try {
        record = JsonUtils::ParserDataFromJsonString<KeloConfig>(text);
    } catch (const std::exception&) {
        return 0;  // the loader keeps such a text aside and starts afresh
    }
    // As the loader does: `save import` refuses what has problems, loading mends it; the mended
    // record is sound, and is written back whole by the next save.
    (void)KeloRecordCheck::Problems(record);
    (void)KeloRecordCheck::Repair(record);
    if (!KeloRecordCheck::Problems(record).empty()) __builtin_trap();
    (void)JsonUtils::ExportDataString(record);
    return 0;
}
