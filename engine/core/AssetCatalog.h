#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

/// The kinds of named assets scene data may reference ("mesh", "material", "clip", "sprite", ...).
/// Each module registers a kind with a test of whether a name exists.
class AssetCatalog {
public:
    using Validator = std::function<bool(std::string_view name)>;

    void addKind(std::string kind, Validator exists);
    bool hasKind(std::string_view kind) const;
    /// True when the name exists, or when no module has registered the kind in this world.
    bool exists(std::string_view kind, std::string_view name) const;

private:
    std::map<std::string, Validator, std::less<>> kinds_;
};

}  // namespace engine
