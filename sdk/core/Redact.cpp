#include "sdk/core/Redact.h"

#include <fmt/format.h>

namespace sdk {

std::string redact(std::string_view secret) {
    if (secret.empty()) return "(empty)";
    // short values would be given away by their first characters
    if (secret.size() <= 8) return fmt::format("…({} chars)", secret.size());
    return fmt::format("{}…({} chars)", secret.substr(0, 4), secret.size());
}

}  // namespace sdk
