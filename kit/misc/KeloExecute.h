#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/base/SingletonGame.h"

namespace engine {
class TypeRegistry;
}

namespace KeloGame {

/// Hands out random rival names from the "names" text resource. The first one created in a
/// process loads the names and survives scene changes; later ones load nothing.
class KeloExecute : public Brasko::SingletonGame<KeloExecute> {
public:
    NR_COMPONENT_IN(KeloGame, KeloExecute);

    static inline bool IsInit = false;
    std::optional<std::vector<std::string>> NameList;

    void Awake() override;
    /// The resource's text split at every line feed (carriage returns removed), empty pieces kept.
    static std::vector<std::string> TextResourceToList(std::string_view ta);
    /// Up to `numberRival` names of the list in a fresh random order; none without a list.
    std::vector<std::string> GetRivalNames(int numberRival);

    static void Register(engine::TypeRegistry& r);
};

/// The answer of a geo-location lookup.
struct GeoIP {
    std::string country;
    std::string countryCode;
};

struct Country {
    std::string name;
};

}  // namespace KeloGame
