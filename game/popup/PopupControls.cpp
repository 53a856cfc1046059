/*
 * Shows the bindings of each action and lets the player add to them. Open finds or makes the page,
 * and Show builds the rows once and refreshes their texts. A click on a row calls Listen; from
 * then on Update waits for a press and hands it to Take, or gives up after a time. While a row
 * listens, the focus navigator is told that input is taken, so each way out has to pass through
 * StopListening. The bindings themselves live in Controls, and the rows only display them.
 */
#include "game/popup/PopupControls.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSubsystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"
#include "game/controls/Controls.h"

namespace {

constexpr float kRowWidth = 600.0f;
constexpr float kRowHeight = 74.0f;
constexpr float kRowGap = 8.0f;
constexpr float kColumnGap = 40.0f;

/// One row: its label on the left, its bindings on the right, a line for conflicts under them.
nlohmann::json RowData(ControlAction action, float x, float y) {
    using nlohmann::json;
    // These two helpers build component entries in the same data form as the rest of the row, so
    // the layout below can be read as a tree of objects.
    auto rect = [](json anchorMin, json anchorMax, json pivot, json size) {
        return json{{"type", "RectTransform"},
                    {"anchorMin", anchorMin},
                    {"anchorMax", anchorMax},
                    {"pivot", pivot},
                    {"size", size}};
    };
    auto text = [](const std::string& s, int size, json color, const char* align) {
        return json{
            {"type", "Text"}, {"text", s}, {"fontSize", size}, {"color", color}, {"alignment", align}};
    };
    // BuildRows looks up the children by the names "Bindings" and "Conflict"; renaming one only
    // here would leave its text blank. Both start empty and are filled by Refresh.
    return json{
        {"name", std::string(ControlActionName(action))},
        {"position", {x, y, 0}},
        {"components",
         {rect({0.5, 1}, {0.5, 1}, {0.5, 1}, {kRowWidth, kRowHeight}),
          {{"type", "Image"}, {"sprite", "white"}, {"color", {1, 1, 1, 0.05}}},
          {{"type", "Button"}}}},
        {"children",
         {{{"name", "Label"},
           {"position", {16, 0, 0}},
           {"components",
            {rect({0, 0}, {0, 1}, {0, 0.5}, {250, 0}),
             text(std::string(ControlActionLabel(action)), 26, {1, 1, 1, 1}, "left")}}},
          {{"name", "Bindings"},
           {"position", {-16, 10, 0}},
           {"components",
            {rect({1, 0.5}, {1, 0.5}, {1, 0.5}, {330, 40}), text("", 24, {1, 0.93, 0.7, 1}, "right")}}},
          {{"name", "Conflict"},
           {"position", {-16, -20, 0}},
           {"components",
            {rect({1, 0.5}, {1, 0.5}, {1, 0.5}, {330, 26}), text("", 18, {1, 0.35, 0.3, 1}, "right")}}}}}};
}

}  // namespace

// Gives null when there is no current world, when the template cannot be made, or when it lacks
// this component. An existing page is reused, so repeated calls do not pile up copies.
PopupControls* PopupControls::Open() {
    engine::World* w = engine::World::current();
    if (!w) return nullptr;
    PopupControls* page = w->findObjectOfType<PopupControls>(true);
    if (!page) {
        auto made = w->instantiate(kTemplate);
        if (!made) {
            engine::log::error("[PopupControls] {}", made.error());
            return nullptr;
        }
        page = made.value()->getComponent<PopupControls>();
        if (!page) return nullptr;
    }
    page->Show();
    return page;
}

void PopupControls::Show() {
    // Rows are made only while there are none, so reopening the page adds no duplicates.
    if (_rows.empty()) BuildRows();
    StopListening();
    // Needed even after StopListening, which refreshes only if a row was listening; the map may
    // have changed since the page was last shown.
    Refresh();
    SetHint("PRESS A ROW, THEN THE KEY OR BUTTON TO ADD");
    if (::PopupBase* popup = PopupBase.get()) popup->Show();
}

void PopupControls::Hide() {
    // Closing in the middle of listening must hand input back to the navigator.
    StopListening();
    if (::PopupBase* popup = PopupBase.get()) popup->Hide();
}

void PopupControls::OnDisable() {
    StopListening();
}

void PopupControls::OnClickReset() {
    // Listening ends before the reset, so that the next press is not added to the fresh defaults.
    StopListening();
    Controls::Reset();
    Refresh();
    SetHint("THE DEFAULT CONTROLS ARE BACK");
}

void PopupControls::BuildRows() {
    engine::GameObject* parent = Rows.get();
    if (!parent) return;
    const auto& actions = AllControlActions();
    // Rounds up, so an odd count puts the extra row on the left: 13 actions give 7 and 6.
    const std::size_t perColumn = (actions.size() + 1) / 2;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const ControlAction a = actions[i];
        // The columns are centred 320 units to either side of the middle, half of 600 + 40. Rows
        // step down by 82, so the third of a column sits at -164.
        const float x = (i < perColumn ? -1.0f : 1.0f) * (kRowWidth + kColumnGap) * 0.5f;
        const float y = -static_cast<float>(i % perColumn) * (kRowHeight + kRowGap);
        auto made = world().instantiate(RowData(a, x, y), "PopupControls row", parent);
        if (!made) {
            engine::log::error("[PopupControls] {}", made.error());
            // A row that fails leaves its place empty, since positions come from the action's
            // index and not from the rows made so far.
            continue;
        }
        engine::GameObject* o = made.value();
        Row row;
        row.action = a;
        row.object = o;
        if (engine::GameObject* b = o->findChild("Bindings"))
            row.bindings = b->getComponent<engine::ui::Text>();
        if (engine::GameObject* c = o->findChild("Conflict"))
            row.conflict = c->getComponent<engine::ui::Text>();
        // The listener holds a Ref and looks it up on each click, so a click after the page is
        // gone does nothing. The action is copied into it because the loop variable does not
        // outlive the pass.
        if (auto* button = o->getComponent<engine::ui::Button>())
            button->addClickListener([self = engine::Ref<PopupControls>(this), a] {
                if (PopupControls* p = self.get()) p->Listen(a);
            });
        _rows.push_back(row);
    }
}

std::string PopupControls::BindingsText(ControlAction action) const {
    std::string out;
    for (const ControlBinding& b : Controls::Map().Bindings(action)) {
        if (!out.empty()) out += "  ";
        out += b.Label();
    }
    return out.empty() ? "-" : out;
}

std::string PopupControls::ConflictText(ControlAction action) const {
    std::string out;
    // The first conflict brings the prefix and later ones a comma, as in "ALSO A, B"; without
    // conflicts the text is empty and the line blank.
    for (ControlAction other : Controls::Map().Conflicts(action))
        out += (out.empty() ? "ALSO " : ", ") + std::string(ControlActionLabel(other));
    return out;
}

void PopupControls::Refresh() {
    for (const Row& row : _rows) {
        // With nothing listened for, the empty optional equals no action, so all the rows show
        // their bindings.
        const bool listening = _listening == row.action;
        if (engine::ui::Text* t = row.bindings.get())
            t->text = listening ? "PRESS..." : BindingsText(row.action);
        if (engine::ui::Text* t = row.conflict.get()) t->text = ConflictText(row.action);
    }
}

void PopupControls::SetHint(const std::string& text) {
    if (engine::ui::Text* t = TxtHint.get()) t->text = text;
}

// Choosing another row while one is listening simply moves the listening there and restarts its
// time; Refresh then puts the earlier row's bindings back.
void PopupControls::Listen(ControlAction action) {
    _listening = action;
    _listenedFor = 0.0;
    // The press that chose the row is still on its way up: listening starts next frame.
    _listenArmed = false;
    if (auto* nav = world().subsystem<engine::ui::FocusNavigator>()) nav->setInputTaken(true);
    SetHint(fmt::format("PRESS A KEY OR A CONTROLLER BUTTON FOR {}", ControlActionLabel(action)));
    Refresh();
}

void PopupControls::StopListening() {
    // Makes the call harmless when nothing is listening, and keeps the page from releasing input
    // that it has not taken itself.
    if (!_listening) return;
    _listening.reset();
    if (auto* nav = world().subsystem<engine::ui::FocusNavigator>()) nav->setInputTaken(false);
    Refresh();
}

void PopupControls::Take(const ControlBinding& binding) {
    if (!_listening) return;
    const ControlAction action = *_listening;
    // Works on a copy, which is stored only when the binding was really added; a refused or
    // repeated one leaves the current controls untouched.
    ControlMap map = Controls::Map();
    const std::string name = binding.Label();
    switch (map.Add(action, binding)) {
        case ControlMap::AddResult::Added:
            Controls::SetMap(map);
            SetHint(fmt::format("{} ADDED TO {}", name, ControlActionLabel(action)));
            break;
        case ControlMap::AddResult::AlreadyThere:
            SetHint(fmt::format("{} IS ALREADY ON {}", name, ControlActionLabel(action)));
            break;
        case ControlMap::AddResult::Reserved:
            // The dereference relies on ReservedFor naming an action whenever Add answers
            // Reserved.
            SetHint(
                fmt::format("{} STAYS ON {}", name, ControlActionLabel(*ControlMap::ReservedFor(binding))));
            break;
    }
    // Whatever the outcome, one press ends the listening. The hint set above stays, because only
    // the rows are refreshed.
    StopListening();
}

std::optional<ControlBinding> PopupControls::Pressed() {
    const engine::InputState& in = engine::input();
    // Key value 0 is skipped. Keys are tried before controller inputs and in enum order, so of
    // several presses in one frame the earliest in that order wins.
    for (int k = 1; k < static_cast<int>(engine::Key::Count); ++k)
        if (in.keyDown(static_cast<engine::Key>(k)))
            return ControlBinding::OfKey(static_cast<engine::Key>(k));
    for (int p = 0; p < static_cast<int>(PadInput::Count); ++p) {
        const ControlBinding b = ControlBinding::OfPad(static_cast<PadInput>(p));
        if (b.Down(in)) return b;
    }
    return std::nullopt;
}

void PopupControls::Update() {
    if (!_listening) return;
    // The first Update after Listen only arms, so the key or button that clicked the row is not
    // taken as the new binding.
    if (!_listenArmed) {
        _listenArmed = true;
        return;
    }
    if (auto pressed = Pressed()) {
        Take(*pressed);
        return;
    }
    // Unscaled time lets the wait run out even while the game is paused. The press was looked for
    // first, so one that arrives on the last frame still counts.
    _listenedFor += world().time().unscaledDeltaTime;
    if (_listenedFor >= ListenSeconds) {
        StopListening();
        SetHint("NOTHING WAS PRESSED");
    }
}

void PopupControls::Register(engine::TypeRegistry& r) {
    r.add<PopupControls>()
        .field("PopupBase", &PopupControls::PopupBase)
        .field("Rows", &PopupControls::Rows)
        .field("TxtHint", &PopupControls::TxtHint)
        .field("ListenSeconds", &PopupControls::ListenSeconds)
        .handler("Show", &PopupControls::Show)
        .handler("Hide", &PopupControls::Hide)
        .handler("OnClickReset", &PopupControls::OnClickReset);
}
