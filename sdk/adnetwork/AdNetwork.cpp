/*
 * Formats an ad error as text, for example "Code: 3, Message: No fill".
 */
#include "sdk/adnetwork/AdNetwork.h"

namespace sdk::adnetwork {

std::string AdError::toString() const {
    return "Code: " + std::to_string(code) + ", Message: " + message;
}

}  // namespace sdk::adnetwork
