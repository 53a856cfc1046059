#pragma once

namespace engine {
class TypeRegistry;
}

/// Registers the kit's interface components: the popup framework (PopupBase, PopupConfirm), the
/// pressed looks and click sounds of buttons, and tab bars.
void registerKitUiTypes(engine::TypeRegistry& r);
