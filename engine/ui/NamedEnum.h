/*
 * Converts enumerations through a table of names in which the index of a name is the enumerator's
 * value, so values must run from 0 without gaps.
 */
#pragma once
// Reading and writing enumerations by name in scene data (their number is accepted too).
#include <array>
#include <string_view>

#include <fmt/ranges.h>

#include "engine/core/FieldCodec.h"

namespace engine::ui::detail {

template <typename E, size_t N>
Status readNamedEnum(const nlohmann::json& j, E& v, LoadContext& c,
                     const std::array<std::string_view, N>& names) {
    // With three names, 0 to 2 are accepted and 3 fails. On failure `v` keeps its earlier value.
    if (j.is_number_integer()) {
        auto n = j.get<long long>();
        if (n < 0 || n >= static_cast<long long>(N)) return c.fail(fmt::format("no value number {}", n));
        v = static_cast<E>(n);
        return {};
    }
    if (j.is_string()) {
        // The comparison is exact, including case.
        for (size_t i = 0; i < N; ++i)
            if (names[i] == j.get<std::string>()) {
                v = static_cast<E>(i);
                return {};
            }
    }
    return c.fail(fmt::format("expected one of: {}", fmt::join(names, ", ")));
}

template <typename E, size_t N>
nlohmann::json writeNamedEnum(E v, const std::array<std::string_view, N>& names) {
    // A negative value becomes a huge index here, so the one bound check covers both ends.
    auto i = static_cast<size_t>(v);
    return i < N ? nlohmann::json(std::string(names[i])) : nlohmann::json(static_cast<long long>(i));
}

}  // namespace engine::ui::detail
