/*
 * Maps each Ease value to a text name and a tweeny curve function through one table indexed by the
 * enum value. applyEase() uses the function, easeFromName() and easeName() use the name, and the
 * field codec builds on those two for scene data. Enum order, table order and the numbers accepted
 * in scene data must therefore stay the same.
 */
#include "engine/tween/Ease.h"

#include <tweeny/tweeny.h>
#include <array>

namespace engine {

namespace {

using EaseFn = float (*)(float, float, float);

struct EaseEntry {
    std::string_view name;
    EaseFn fn;
};

// Indexed by Ease.
const std::array<EaseEntry, 31> kEases{{
    {"linear", &tweeny::easing::linearEasing::run<float>},
    {"quadraticIn", &tweeny::easing::quadraticInEasing::run<float>},
    {"quadraticOut", &tweeny::easing::quadraticOutEasing::run<float>},
    {"quadraticInOut", &tweeny::easing::quadraticInOutEasing::run<float>},
    {"cubicIn", &tweeny::easing::cubicInEasing::run<float>},
    {"cubicOut", &tweeny::easing::cubicOutEasing::run<float>},
    {"cubicInOut", &tweeny::easing::cubicInOutEasing::run<float>},
    {"quarticIn", &tweeny::easing::quarticInEasing::run<float>},
    {"quarticOut", &tweeny::easing::quarticOutEasing::run<float>},
    {"quarticInOut", &tweeny::easing::quarticInOutEasing::run<float>},
    {"quinticIn", &tweeny::easing::quinticInEasing::run<float>},
    {"quinticOut", &tweeny::easing::quinticOutEasing::run<float>},
    {"quinticInOut", &tweeny::easing::quinticInOutEasing::run<float>},
    {"sinusoidalIn", &tweeny::easing::sinusoidalInEasing::run<float>},
    {"sinusoidalOut", &tweeny::easing::sinusoidalOutEasing::run<float>},
    {"sinusoidalInOut", &tweeny::easing::sinusoidalInOutEasing::run<float>},
    {"exponentialIn", &tweeny::easing::exponentialInEasing::run<float>},
    {"exponentialOut", &tweeny::easing::exponentialOutEasing::run<float>},
    {"exponentialInOut", &tweeny::easing::exponentialInOutEasing::run<float>},
    {"circularIn", &tweeny::easing::circularInEasing::run<float>},
    {"circularOut", &tweeny::easing::circularOutEasing::run<float>},
    {"circularInOut", &tweeny::easing::circularInOutEasing::run<float>},
    {"bounceIn", &tweeny::easing::bounceInEasing::run<float>},
    {"bounceOut", &tweeny::easing::bounceOutEasing::run<float>},
    {"bounceInOut", &tweeny::easing::bounceInOutEasing::run<float>},
    {"elasticIn", &tweeny::easing::elasticInEasing::run<float>},
    {"elasticOut", &tweeny::easing::elasticOutEasing::run<float>},
    {"elasticInOut", &tweeny::easing::elasticInOutEasing::run<float>},
    {"backIn", &tweeny::easing::backInEasing::run<float>},
    {"backOut", &tweeny::easing::backOutEasing::run<float>},
    {"backInOut", &tweeny::easing::backInOutEasing::run<float>},
}};

// Ties the declared array size to the enum: BackInOut is 30, so 31 rows are needed. Row order is
// not checked, nor is a left-out row, which would leave an empty entry at the end.
static_assert(kEases.size() == static_cast<size_t>(Ease::BackInOut) + 1);

}  // namespace

float applyEase(Ease ease, float t) {
    // Progress outside 0 to 1 is pinned, and both ends are returned directly, so they are exact
    // whatever rounding a curve has.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    // Running the curve from 0 to 1 yields a plain blend factor, which callers can apply to any
    // value type.
    return kEases[static_cast<size_t>(ease)].fn(t, 0.f, 1.f);
}

std::optional<Ease> easeFromName(std::string_view name) {
    // The match is exact and case-sensitive, and the row index found is itself the enum value.
    for (size_t i = 0; i < kEases.size(); ++i)
        if (kEases[i].name == name) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view easeName(Ease ease) {
    // The view points at a string literal, so it stays valid for the whole run.
    return kEases[static_cast<size_t>(ease)].name;
}

Status FieldCodec<Ease>::read(const nlohmann::json& j, Ease& v, LoadContext& c) {
    if (j.is_number_integer()) {
        auto n = j.get<long long>();
        // Numbers 0 to 30 pass; 31 or -1 fails and leaves v untouched, as the other failures below
        // do.
        if (n < 0 || n >= static_cast<long long>(kEases.size()))
            return c.fail(fmt::format("no ease number {}", n));
        v = static_cast<Ease>(n);
        return {};
    }
    if (!j.is_string()) return c.fail("expected the name of an ease");
    auto e = easeFromName(j.get<std::string>());
    if (!e) return c.fail(fmt::format("unknown ease '{}'", j.get<std::string>()));
    v = *e;
    return {};
}

nlohmann::json FieldCodec<Ease>::write(Ease v, DumpContext&) {
    // Writes the name even if the ease was read as a number, so saved data does not depend on enum
    // order.
    return std::string(easeName(v));
}

}  // namespace engine
