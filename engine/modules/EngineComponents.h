#pragma once

namespace engine {

class TypeRegistry;

/// Registers the component types of every engine module: physics, navigation, audio, pools,
/// rendering, animation and the interface.
void registerEngineComponents(TypeRegistry& r);

}  // namespace engine
