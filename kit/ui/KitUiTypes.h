#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the popup framework's components (PopupBase, PopupConfirm).
void registerKitUiTypes(engine::TypeRegistry& r);
