#pragma once
#include <string>
#include <string_view>

namespace sdk {

/// A secret or identifier as it may appear in the log: its first four characters and its length.
std::string redact(std::string_view secret);

}  // namespace sdk
