/*
 * Names the mediation network for reports; anything but LocalMediation becomes "custom".
 */
#include "sdk/attribution/Attribution.h"

namespace sdk::attribution {

std::string_view mediationNetworkName(MediationNetwork network) {
    return network == MediationNetwork::LocalMediation ? "local_mediation" : "custom";
}

}  // namespace sdk::attribution
