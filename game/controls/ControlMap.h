#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/controls/ControlAction.h"
#include "game/controls/ControlBinding.h"

namespace engine {
class SettingsStore;
}

/// Which keys and controller inputs set off each action: the game's defaults plus what the
/// player added on the controls page. The settings store keeps only the additions, as a JSON
/// object of action names to binding ids, so a reset is the removal of that one entry.
class ControlMap {
public:
    static constexpr std::string_view kSettingsKey = "controls";

    enum class AddResult { Added, AlreadyThere, Reserved };

    static ControlMap Defaults();
    /// The defaults with the player's additions from the store; an entry that cannot be read
    /// (damaged text, an unknown action or binding) adds nothing.
    static ControlMap Load(const engine::SettingsStore* store);
    /// Writes the additions (removes the entry when there are none); false when the store refused.
    bool Save(engine::SettingsStore* store) const;
    /// The additions as the store keeps them.
    std::string AddedText() const;

    const std::vector<ControlBinding>& Bindings(ControlAction a) const { return _bindings[index(a)]; }
    bool IsDefault(ControlAction a, const ControlBinding& b) const;

    /// Adds a binding to an action. A key the game reserves for another action (E attack,
    /// G grenade, F switch weapon, H hide HUD, Escape pause) is refused.
    AddResult Add(ControlAction a, const ControlBinding& b);
    /// The action a reserved key belongs to.
    static std::optional<ControlAction> ReservedFor(const ControlBinding& b);
    /// The other actions that share one of `a`'s bindings, in list order.
    std::vector<ControlAction> Conflicts(ControlAction a) const;
    bool HasAdditions() const;

private:
    static std::size_t index(ControlAction a) { return static_cast<std::size_t>(a); }
    std::array<std::vector<ControlBinding>, kControlActionCount> _bindings;
    std::array<std::vector<ControlBinding>, kControlActionCount> _added;
};
