/*
 * Carries a binding from scene JSON to the call of a named handler and back. read() checks the
 * names at once but leaves the target to a deferred step, which sets it only when the object is
 * found and has the handler. invoke() looks the handler up again on each call, through the same
 * findHandler(), so a component lost since loading gives a warning and false.
 */
#include "engine/ui/HandlerBinding.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine::ui {

namespace {

/// The component of `o` that carries the handler, with the handler; nulls when there is none.
std::pair<Component*, const HandlerInfo*> findHandler(const GameObject& o, const std::string& component,
                                                      const std::string& handler) {
    const TypeRegistry& registry = TypeRegistry::global();
    for (const auto& c : o.components()) {
        const ComponentType* type = registry.typeOf(*c);
        if (!type) continue;
        // An empty name accepts any component; otherwise the short or the qualified type name will
        // do.
        if (!component.empty() && type->name != component && type->qualifiedName != component) continue;
        // A matching component without the handler does not end the search: the first one that has
        // it wins.
        if (const HandlerInfo* h = type->findHandler(handler)) return {c.get(), h};
    }
    return {nullptr, nullptr};
}

}  // namespace

bool HandlerBinding::invoke() const {
    GameObject* o = target.get();
    if (!o) {
        log::warn("[Button] the object of handler '{}' is gone", handler);
        return false;
    }
    auto [c, h] = findHandler(*o, component, handler);
    if (!c) {
        log::warn("[Button] {} has no handler '{}'", o->path(), handler);
        return false;
    }
    h->call(*c);
    return true;
}

}  // namespace engine::ui

namespace engine {

Status FieldCodec<ui::HandlerBinding>::read(const nlohmann::json& j, ui::HandlerBinding& v, LoadContext& c) {
    if (!j.is_object())
        return c.fail(R"(expected {"target": {"ref": ...}, "component": ..., "handler": ...})");
    if (!j.contains("handler") || !j["handler"].is_string() || j["handler"].get<std::string>().empty())
        return c.fail("expected the handler's name");
    v.handler = j["handler"].get<std::string>();
    // Emptied first, so a value read over an older one does not keep its component.
    v.component.clear();
    if (j.contains("component")) {
        if (!j["component"].is_string()) return c.fail("expected the component's type name");
        v.component = j["component"].get<std::string>();
        if (!TypeRegistry::global().find(v.component))
            return c.fail(fmt::format("no component type '{}'", v.component));
    }
    nlohmann::json target = j.contains("target") ? j["target"] : nlohmann::json{{"ref", "."}};
    if (!target.is_object()) return c.fail(R"(expected the target as {"ref": "path"} or {"find": "name"})");
    if (!c.deferred || !c.resolveObject) return c.fail("references cannot be resolved here");
    // The deferred step writes through this address, so the binding must stay in place until the
    // step has run.
    ui::HandlerBinding* out = &v;
    auto resolve = c.resolveObject;
    // Copied, since the step runs after this call has returned and still has to name the field in
    // its errors.
    std::string where = c.fieldPath, source = c.source;
    c.deferred->push_back([out, resolve, where, source, target]() -> Status {
        const Result<GameObject*> resolved = resolve(target);
        if (!resolved) return Status::failure(fmt::format("{}: {}: {}", source, where, resolved.error()));
        GameObject* o = resolved.value();
        // Checked while loading, so a misspelt handler is reported then and not at the first
        // click.
        if (!ui::findHandler(*o, out->component, out->handler).first)
            return Status::failure(fmt::format("{}: {}: {} has no {}handler '{}'", source, where, o->path(),
                                               out->component.empty() ? "" : out->component + " ",
                                               out->handler));
        out->target.reset(o);
        return {};
    });
    return {};
}

nlohmann::json FieldCodec<ui::HandlerBinding>::write(const ui::HandlerBinding& v, DumpContext& d) {
    nlohmann::json j{{"target", dumpObjectRef(v.target.get(), d)}, {"handler", v.handler}};
    // Left out when empty, which read() turns back into an empty name.
    if (!v.component.empty()) j["component"] = v.component;
    return j;
}

}  // namespace engine
