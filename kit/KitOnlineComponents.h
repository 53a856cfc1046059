#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the kit's online components: the web client, rival names and the game services front.
void registerKitOnlineComponents(engine::TypeRegistry& r);
