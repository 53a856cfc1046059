/*
 * Checks numbers given on the command line, so that a bad value stops the parse with a message
 * naming the accepted range.
 */
#include "app/OptionChecks.h"

#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "engine/core/DecimalText.h"

CLI::Validator FiniteBetween(double min, double max) {
    return CLI::Validator(
        [min, max](std::string& input) -> std::string {
            const std::optional<double> v = engine::parseDecimalDouble(input);
            if (!v) return fmt::format("'{}' is not a number", input);
            // Both ends are allowed: for 0 to 1, the value 1 passes and 1.5 is refused. An empty
            // result tells CLI11 the value is good.
            if (*v < min || *v > max) return fmt::format("{} is not between {} and {}", input, min, max);
            return {};
        },
        fmt::format("NUMBER in [{} - {}]", min, max));
}

std::optional<uint64_t> parseSeed(const std::string& text) {
    // Requiring a leading digit refuses empty text, signs and leading spaces.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    uint64_t v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // "12x" fails because reading stops at the x, and 18446744073709551616 because it overflows.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

CLI::Option* addSeedOption(CLI::App& app, const std::string& name, std::optional<uint64_t>& seed,
                           const std::string& description) {
    return app.add_option_function<std::string>(
        name,
        [name, &seed](const std::string& text) {
            seed = parseSeed(text);
            if (!seed)
                throw CLI::ValidationError(name, fmt::format("takes a whole number from 0 to {}, not '{}'",
                                                             std::numeric_limits<uint64_t>::max(), text));
        },
        description);
}
