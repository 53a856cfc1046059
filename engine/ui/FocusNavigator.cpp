/*
 * Turns controller input into focus moves and pointer events. Each frame beginFrame() reads the
 * direction and decides whether the navigator plays; play() then repairs the focus against the
 * current targets before it moves, presses or backs out. Targets come from a layout and a hit
 * test, so what lies in front decides what is in reach. Presses go through the interface system
 * under a pointer id of their own, and pressed_ remembers the element until its release, even if
 * the focus moves on or the element dies.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSubsystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

constexpr std::size_t kMostCovered = 16;
/// How far a stick is pushed before it moves the focus.
constexpr float kStickPush = 0.5f;

// One enabled button that is not interactable rules the whole object out, even if another
// component on it takes clicks or adjustments.
bool isTarget(const GameObject& o) {
    bool target = false;
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (const auto* b = dynamic_cast<const Button*>(c.get())) {
            if (!b->interactable) return false;
            target = true;
        } else if (dynamic_cast<const PointerClickHandler*>(c.get()) ||
                   dynamic_cast<const FocusAdjustHandler*>(c.get())) {
            target = true;
        }
    }
    return target;
}

FocusAdjustHandler* adjuster(GameObject& o) {
    for (const auto& c : o.components())
        if (c->isActiveAndEnabled())
            if (auto* a = dynamic_cast<FocusAdjustHandler*>(c.get())) return a;
    return nullptr;
}

bool isCancel(const GameObject& o, const std::vector<std::string>& handlers) {
    const Button* b = o.getComponent<Button>();
    if (!b) return false;
    if (b->cancel) return true;
    return std::any_of(b->onClick.begin(), b->onClick.end(), [&](const HandlerBinding& h) {
        return std::find(handlers.begin(), handlers.end(), h.handler) != handlers.end();
    });
}

// The longer axis wins: (0.6, -0.3) becomes (1, 0), and a tie goes to the vertical. A zero vector
// would come out as (0, -1), so the caller tests the stick's push first.
Vec2 snap(const Vec2& v) {
    if (std::abs(v.x) > std::abs(v.y)) return {v.x > 0.f ? 1.f : -1.f, 0.f};
    return {0.f, v.y > 0.f ? 1.f : -1.f};
}

}  // namespace

FocusNavigator& FocusNavigator::of(World& world) {
    if (auto* n = world.subsystem<FocusNavigator>()) return *n;
    UiSystem::of(world);
    return *world.addSubsystem(std::make_unique<FocusNavigator>());
}

GameObject* FocusNavigator::focused() const {
    return focused_.get();
}

UiSystem& FocusNavigator::ui() const {
    return UiSystem::of(*world);
}

void FocusNavigator::setSuspended(bool suspended, int unlessAbove) {
    // Stored before the early return, so the limit can change while the navigator is already
    // suspended.
    unlessAbove_ = unlessAbove;
    if (suspended == suspended_) return;
    suspended_ = suspended;
    if (suspended) release();
}

void FocusNavigator::setInputTaken(bool taken) {
    // A press still held has to end here: while input is taken beginFrame() returns before it
    // would see A come up.
    if (taken) release();
    inputTaken_ = taken;
}

std::vector<GameObject*> FocusNavigator::targets() const {
    return targetsAbove(std::numeric_limits<int>::min());
}

// Tests every element against one layout and, as a side effect, refills centres_ for
// targetCentre(). The order of the nodes is kept, which cancelButton() relies on to find the
// frontmost.
std::vector<GameObject*> FocusNavigator::targetsAbove(int sortOrder) const {
    const std::vector<UiSystem::Node> nodes = ui().layout();
    const Vec2 screen = ui().screenSize();
    std::vector<GameObject*> out;
    centres_.clear();
    for (const UiSystem::Node& n : nodes) {
        if (!n.visible || n.canvas->sortOrder <= sortOrder || !isTarget(*n.object)) continue;
        const Vec4 r = n.screenRect();
        if (r.z < 1.f || r.w < 1.f) continue;
        const Vec2 c(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
        // An element whose centre is off the screen is left out even if part of it shows, since
        // presses are sent to the centre.
        if (c.x < 0.f || c.y < 0.f || c.x >= screen.x || c.y >= screen.y) continue;
        // Reachable: a tap at its centre lands on it, not on something in front of it.
        GameObject* hit = UiSystem::hitTest(nodes, c);
        while (hit && !isTarget(*hit)) hit = hit->parent();
        if (hit != n.object) continue;
        out.push_back(n.object);
        centres_.emplace_back(n.object, c);
    }
    return out;
}

Vec2 FocusNavigator::targetCentre(const GameObject& o) const {
    for (const auto& [object, c] : centres_)
        if (object.get() == &o) return c;
    // Not among the targets last found, so it is measured from the interface's layout instead.
    return centre(o);
}

Vec2 FocusNavigator::centre(const GameObject& o) const {
    const auto n = ui().nodeOf(o);
    if (!n) return Vec2(0.f);
    const Vec4 r = n->screenRect();
    return {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
}

void FocusNavigator::refresh(const std::vector<GameObject*>& targets) {
    auto reachable = [&](GameObject* o) {
        return o && std::find(targets.begin(), targets.end(), o) != targets.end();
    };
    if (reachable(focused_.get())) return;
    // Still there but out of reach: something opened in front of it, which takes the focus
    // until it closes.
    if (GameObject* f = focused_.get(); f && f->activeInHierarchy()) {
        // At the limit the oldest entry makes room, so the newest popups still hand their focus
        // back.
        if (covered_.size() == kMostCovered) covered_.erase(covered_.begin());
        covered_.push_back(focused_);
    }
    focused_.reset();
    while (!covered_.empty()) {
        // Works from the newest entry down, dropping those destroyed or inactive until one is left
        // that could take the focus.
        GameObject* top = covered_.back().get();
        if (!top || !top->activeInHierarchy()) {
            covered_.pop_back();
            continue;
        }
        if (reachable(top)) {
            focused_ = covered_.back();
            covered_.pop_back();
        }
        // An entry that is active but still covered stays on the list and waits. Older ones are
        // not tried before it; the focus goes to the middle of what is open now.
        break;
    }
    if (focused_ || targets.empty()) return;
    // A screen met for the first time starts at the element nearest its middle.
    const Vec2 middle = ui().screenSize() * 0.5f;
    float best = std::numeric_limits<float>::max();
    for (GameObject* t : targets) {
        const float d = glm::length(targetCentre(*t) - middle);
        if (d < best) {
            best = d;
            focused_.reset(t);
        }
    }
}

void FocusNavigator::move(const Vec2& direction) {
    move(direction, targets());
}

// Scores each target by its distance along the direction and its distance to the side. The focus
// stays where it is when nothing lies that way.
void FocusNavigator::move(const Vec2& direction, const std::vector<GameObject*>& all) {
    refresh(all);
    GameObject* from = focused_.get();
    if (!from || direction == Vec2(0.f)) return;
    const Vec2 dir = glm::normalize(direction);
    const Vec2 c = targetCentre(*from);
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* t : all) {
        if (t == from) continue;
        const Vec2 d = targetCentre(*t) - c;
        const float along = glm::dot(d, dir);
        // Less than a pixel ahead does not count, which leaves out elements behind or level with
        // the focus.
        if (along < 1.f) continue;
        // Nearest that way, with a step to the side weighing more than one straight ahead.
        const float aside = glm::length(d - along * dir);
        // A target 100 ahead and 60 aside scores 220 and loses to one 200 straight ahead.
        const float score = along + 2.f * aside;
        if (score < bestScore) {
            bestScore = score;
            best = t;
        }
    }
    if (best) focused_.reset(best);
}

void FocusNavigator::press() {
    // Ends an earlier press first, so the controller's pointer is not put down twice.
    release();
    GameObject* f = focused_.get();
    if (!f) return;
    pressed_.reset(f);
    ui().pointerDown(kPointer, centre(*f));
}

void FocusNavigator::release() {
    // Asks whether a press was made, not whether its object lives: the pointer must be lifted even
    // when the object was destroyed meanwhile.
    if (!pressed_.wasSet()) return;
    GameObject* p = pressed_.get();
    // Cleared before pointerUp(), so a handler that calls release() again finds nothing held.
    pressed_.reset();
    if (p && p->activeInHierarchy()) {
        ui().pointerUp(kPointer, centre(*p));
    } else {
        // Gone while held: its release goes nowhere, as a finger's would.
        ui().pointerUp(kPointer, Vec2(-1.f));
    }
}

GameObject* FocusNavigator::cancelButton(const std::vector<GameObject*>& targets) const {
    // The frontmost one: the last drawn.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (isCancel(**it, cancelHandlers_)) return *it;
    return nullptr;
}

void FocusNavigator::back() {
    back(targets());
}

void FocusNavigator::back(const std::vector<GameObject*>& targets) {
    if (GameObject* cancel = cancelButton(targets)) {
        ui().tap(centre(*cancel), kPointer);
        return;
    }
    InputSubsystem* input = world->subsystem<InputSubsystem>();
    if (!input) return;
    InputEvent escape = InputEvent::keyDown(Key::Escape);
    escape.synthetic = true;
    input->state().apply(escape);
    // The key goes down now and comes up at the start of the next beginFrame(), so it is held
    // across the frame between.
    releaseEscape_ = true;
}

// Returns a direction when it changes and again at each repeat, otherwise zero. Held from 0 s it
// fires at 0, 0.4, 0.55 and 0.7 s. Each call adds a frame's time, so it must run just once a
// frame.
Vec2 FocusNavigator::direction(const InputState& in) {
    Vec2 d(0.f);
    if (in.gamepadButton(GamepadButton::DpadUp)) d.y -= 1.f;
    if (in.gamepadButton(GamepadButton::DpadDown)) d.y += 1.f;
    if (in.gamepadButton(GamepadButton::DpadLeft)) d.x -= 1.f;
    if (in.gamepadButton(GamepadButton::DpadRight)) d.x += 1.f;
    const Vec2 stick(in.gamepadAxis(GamepadAxis::LeftX), in.gamepadAxis(GamepadAxis::LeftY));
    // The stick counts only when the d-pad gives nothing, which includes opposite buttons
    // cancelling out.
    if (d == Vec2(0.f) && glm::length(stick) >= kStickPush) d = snap(stick);
    if (d != heldDirection_) {
        heldDirection_ = d;
        heldFor_ = 0.0;
        nextRepeat_ = kFirstRepeat;
        return d;
    }
    if (d == Vec2(0.f)) return d;
    heldFor_ += world->time().unscaledDeltaTime;
    // The small margin keeps rounding in the summed frame times from delaying a repeat by a frame.
    if (heldFor_ + 1e-9 < nextRepeat_) return Vec2(0.f);
    // Counted from the time the repeat was due, not from now, so uneven frames do not slow the
    // rhythm.
    nextRepeat_ += kRepeat;
    return d;
}

void FocusNavigator::beginFrame() {
    InputSubsystem* input = world ? world->subsystem<InputSubsystem>() : nullptr;
    if (!input) return;
    InputState& in = input->state();
    // Comes before every return that depends on the navigator's state, or Escape could stay down
    // while input is taken or the navigator is suspended.
    if (releaseEscape_) {
        InputEvent up = InputEvent::keyUp(Key::Escape);
        up.synthetic = true;
        in.apply(up);
        releaseEscape_ = false;
    }
    if (in.lastDevice() != InputDevice::Gamepad) shown_ = false;
    if (inputTaken_) {
        // Followed still, so that the press that ends the taking does not move the focus.
        direction(in);
        return;
    }
    const Vec2 dir = direction(in);
    // A coming up counts too, since play() must run to lift the pointer.
    const bool pressed = dir != Vec2(0.f) || in.gamepadButtonDown(GamepadButton::A) ||
                         in.gamepadButtonUp(GamepadButton::A) || in.gamepadButtonDown(GamepadButton::B);
    if (suspended_) {
        // The game has the controller, unless something is drawn in front of it.
        const std::vector<GameObject*> front =
            pressed || shown_ ? targetsAbove(unlessAbove_) : std::vector<GameObject*>();
        if (!front.empty()) {
            play(in, front, dir);
            return;
        }
        shown_ = false;
        ui().setFocusFrame(nullptr);
        // The list is empty here, so no cancel button is found and back() taps Escape.
        if (in.gamepadButtonDown(GamepadButton::B)) back(front);
        return;
    }
    // A screen that opens while the controller is in use (the pause, after Start) shows its
    // focus at once; otherwise the first press only shows where the focus is.
    if (!shown_ && !pressed && in.lastDevice() != InputDevice::Gamepad) {
        ui().setFocusFrame(nullptr);
        return;
    }
    play(in, targets(), dir);
}

void FocusNavigator::play(const InputState& in, const std::vector<GameObject*>& all, const Vec2& dir) {
    refresh(all);
    // Tests shown_ before it is set below, so a direction that only brings up the outline does not
    // move the focus too. While A is held the focus stays put.
    if (dir != Vec2(0.f) && shown_ && !pressed_.wasSet()) {
        FocusAdjustHandler* a = focused_ ? adjuster(*focused_.get()) : nullptr;
        // A purely sideways step goes to the control; up, down and d-pad diagonals still move the
        // focus away.
        if (a && dir.y == 0.f) {
            a->onFocusAdjust(dir.x > 0.f ? 1 : -1);
        } else {
            move(dir, all);
        }
    }
    shown_ = true;
    if (in.gamepadButtonDown(GamepadButton::A)) press();
    if (in.gamepadButtonUp(GamepadButton::A)) release();
    if (in.gamepadButtonDown(GamepadButton::B)) back(all);
    ui().setFocusFrame(focused_.get());
}

void FocusNavigator::onSceneUnloading() {
    pressed_.reset();
    covered_.clear();
    focused_.reset();
    // A direction still held when the next scene runs counts as new and acts at once.
    heldDirection_ = Vec2(0.f);
}

}  // namespace engine::ui
