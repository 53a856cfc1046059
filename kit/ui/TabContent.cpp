/*
 * Registers the abstract page type without fields or handlers.
 */
#include "kit/ui/TabContent.h"

#include "engine/core/TypeRegistry.h"

void TabContent::Register(engine::TypeRegistry& r) {
    r.add<TabContent>();
}
