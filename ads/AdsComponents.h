#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers every component of the advertising layer.
void registerAdsComponents(engine::TypeRegistry& r);
