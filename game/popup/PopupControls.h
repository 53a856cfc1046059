#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/controls/ControlAction.h"
#include "game/controls/ControlBinding.h"
#include "kit/base/MonoBase.h"
#include "kit/ui/PopupBase.h"

namespace engine {
class GameObject;
class TypeRegistry;
namespace ui {
class Text;
}
}  // namespace engine

/// The controls page: one row per action with its keys and controller buttons. Pressing a row
/// listens for the next key or button, which is added to that action (a key the game keeps for
/// another action is refused); bindings shared by two actions are shown on both rows; the reset
/// button goes back to the defaults. Every change is stored at once.
class PopupControls : public Brasko::MonoBase {
public:
    NR_COMPONENT(PopupControls);

    static constexpr const char* kTemplate = "templates/ui/PopupControls";

    engine::Ref<::PopupBase> PopupBase;
    /// Where the rows are made: the first half of the actions in the left column, the rest in
    /// the right.
    engine::Ref<engine::GameObject> Rows;
    /// The line under the rows: what a press will do, or what the last one did.
    engine::Ref<engine::ui::Text> TxtHint;
    /// Seconds of real time a row listens before it gives up.
    float ListenSeconds = 6.0f;

    /// The page of the loaded scenes (made from its template the first time), shown.
    static PopupControls* Open();

    void Show();
    void Hide();
    void OnClickReset();
    /// Listens for the next press to add to `action`.
    void Listen(ControlAction action);
    std::optional<ControlAction> ListeningFor() const { return _listening; }
    /// Adds `binding` to the action listened for, stores the map and says what happened.
    void Take(const ControlBinding& binding);

    /// A row's texts, as shown: its bindings ("E  RT") and its conflicts ("ALSO GRENADE").
    std::string BindingsText(ControlAction action) const;
    std::string ConflictText(ControlAction action) const;

    void Update() override;
    void OnDisable() override;

    static void Register(engine::TypeRegistry& r);

private:
    struct Row {
        ControlAction action = ControlAction::Count;
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::ui::Text> bindings, conflict;
    };
    void BuildRows();
    void Refresh();
    void StopListening();
    void SetHint(const std::string& text);
    /// The first key or controller input that went down this frame.
    static std::optional<ControlBinding> Pressed();

    std::vector<Row> _rows;
    std::optional<ControlAction> _listening;
    double _listenedFor = 0.0;
    bool _listenArmed = false;
};
