/*
 * Holds the component types by name and finds their fields and handlers by a plain scan. slot()
 * creates or resets the entry that the builder then fills, and typeOf() gets from a live component
 * to its entry through the type name it reports.
 */
#include "engine/core/TypeRegistry.h"

namespace engine {

const FieldInfo* ComponentType::findField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const HandlerInfo* ComponentType::findHandler(std::string_view handler) const {
    for (const auto& h : handlers)
        if (h.name == handler) return &h;
    return nullptr;
}

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry registry;
    return registry;
}

ComponentType& TypeRegistry::slot(const std::string& name) {
    // Registering a name again starts its entry afresh but keeps its address.
    auto& p = types_[name];
    if (!p) p = std::make_unique<ComponentType>();
    *p = ComponentType{};
    // Set after the reset, which clears the name too.
    p->name = name;
    return *p;
}

const ComponentType* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const ComponentType* TypeRegistry::typeOf(const Component& c) const {
    return find(c.typeName());
}

std::vector<std::string> TypeRegistry::names() const {
    // Sorted by name, because the map is ordered.
    std::vector<std::string> out;
    for (const auto& [n, t] : types_) out.push_back(n);
    return out;
}

}  // namespace engine
