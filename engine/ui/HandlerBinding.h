#pragma once
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {

/// A handler method of a component, bound from scene data:
/// {"target": {"ref": "Popups/PopupPause"}, "component": "PopupPause", "handler": "OnClickResume"}.
/// Without "target" the binding's own object is meant; without "component", the first
/// component of the target that has such a handler. Checked when the scene loads.
struct HandlerBinding {
    Ref<GameObject> target;
    std::string component;
    std::string handler;

    /// Calls the handler; false (and a log line) when its object or component is gone.
    bool invoke() const;
};

}  // namespace engine::ui

namespace engine {

template <>
struct FieldCodec<ui::HandlerBinding> {
    static Status read(const nlohmann::json& j, ui::HandlerBinding& v, LoadContext& c);
    static nlohmann::json write(const ui::HandlerBinding& v, DumpContext& d);
};

}  // namespace engine
