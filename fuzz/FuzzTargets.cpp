/*
 * Keeps the table in a function-local static, built on the first call and returned by reference
 * from then on.
 */
#include "fuzz/FuzzTargets.h"

const std::vector<FuzzTarget>& fuzzTargets() {
    static const std::vector<FuzzTarget> targets = {
        {"record", fuzzRecord},
        {"template", fuzzTemplate},
        {"mesh", fuzzMesh},
        {"input_script", fuzzInputScript},
        {"ads_config", fuzzAdsConfig},
        {"texture", fuzzTexture},
    };
    return targets;
}
