#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the services' components and puts the game services SDK behind the kit's social
/// interface.
void registerServicesComponents(engine::TypeRegistry& r);
