/*
 * Gives an ad format its upper-case label, such as "INTER" for Interstitial.
 */
#include "sdk/core/AdPresenter.h"

namespace sdk {

std::string_view formatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::AppOpen:
            return "APP_OPEN";
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::MRec:
            return "MREC";
    }
    // Reached only for a value that none of the cases names.
    return "UNKNOWN";
}

}  // namespace sdk
