#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

/// One field of a component type that scene data sets by name and dumps write back.
struct FieldInfo {
    std::string name;
    std::function<Status(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<nlohmann::json(const Component&, DumpContext&)> write;
};

/// A public handler method that interface data binds by name ("OnClickX3").
struct HandlerInfo {
    std::string name;
    std::function<void(Component&)> call;
};

struct ComponentType {
    std::string name;
    std::string qualifiedName;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;

    const FieldInfo* findField(std::string_view field) const;
    const HandlerInfo* findHandler(std::string_view handler) const;
};

template <typename C>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& t) : type_(t) {}

    /// A field named `name` bound to a data member of C (or of one of its bases).
    template <typename M, typename Owner>
    TypeBuilder& field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>, "the member must belong to the component or a base");
        removeField(name);
        type_.fields.push_back(FieldInfo{std::move(name),
                                         [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                             return FieldCodec<M>::read(j, static_cast<C&>(c).*member, ctx);
                                         },
                                         [member](const Component& c, DumpContext& d) {
                                             return FieldCodec<M>::write(static_cast<const C&>(c).*member, d);
                                         }});
        return *this;
    }

    /// A handler bound to a member function without arguments.
    template <typename Owner>
    TypeBuilder& handler(std::string name, void (Owner::*fn)()) {
        static_assert(std::is_base_of_v<Owner, C>);
        type_.handlers.push_back(
            HandlerInfo{std::move(name), [fn](Component& c) { (static_cast<C&>(c).*fn)(); }});
        return *this;
    }

    /// Takes over the fields and handlers already registered for a base type.
    TypeBuilder& inherit(const ComponentType& base) {
        for (const auto& f : base.fields)
            if (!type_.findField(f.name)) type_.fields.push_back(f);
        for (const auto& h : base.handlers)
            if (!type_.findHandler(h.name)) type_.handlers.push_back(h);
        return *this;
    }

private:
    void removeField(const std::string& name) {
        std::erase_if(type_.fields, [&](const FieldInfo& f) { return f.name == name; });
    }
    ComponentType& type_;
};

/// Every component type by name: its factory, fields and handlers.
class TypeRegistry {
public:
    /// The registry of the process; each module registers its types into it once.
    static TypeRegistry& global();

    template <typename C>
    TypeBuilder<C> add() {
        ComponentType& t = slot(std::string(C::kTypeName));
        t.qualifiedName = std::string(C::kQualifiedName);
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
            t.create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
        } else {
            t.create = nullptr;
        }
        t.isInstance = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
        TypeBuilder<C> b(t);
        b.field("debugLevel", &Component::debugLevel);
        return b;
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* typeOf(const Component& c) const;
    std::vector<std::string> names() const;

private:
    ComponentType& slot(const std::string& name);
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
};

}  // namespace engine
