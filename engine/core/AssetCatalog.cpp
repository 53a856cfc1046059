/*
 * Keeps one existence test per asset kind; a lookup passes when the kind is unregistered or its
 * test is empty, otherwise the test decides.
 */
#include "engine/core/AssetCatalog.h"

namespace engine {

void AssetCatalog::addKind(std::string kind, Validator exists) {
    kinds_[std::move(kind)] = std::move(exists);
}

bool AssetCatalog::hasKind(std::string_view kind) const {
    return kinds_.find(kind) != kinds_.end();
}

bool AssetCatalog::exists(std::string_view kind, std::string_view name) const {
    auto it = kinds_.find(kind);
    return it == kinds_.end() || !it->second || it->second(name);
}

}  // namespace engine
