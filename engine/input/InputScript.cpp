/*
 * Turns script text into a list of timed steps and plays that list into an InputState. Parsing
 * goes line by line: the comment is cut off, the line is split into words, the first word gives
 * the time and the rest become events, and the first bad line ends the parse with an error. A step
 * keeps two event lists, one for the frame it becomes due and one for the frame after. The player
 * walks the steps with a single index and carries the second list over between calls, so it has to
 * be fed once per frame.
 */
#include "engine/input/InputScript.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "engine/core/DecimalText.h"
#include "engine/input/InputState.h"

namespace engine {
namespace {

using Type = InputEvent::Type;

// Far beyond any screen, yet small enough that positions and motion stay exact in a float.
constexpr float kMaxPixels = 100000.0f;
constexpr float kMaxWheelNotches = 100.0f;
// Small whole numbers like these are exact in a float, which is how the finger is first read.
constexpr int kMaxFinger = 9;

// The words are views into `line`, so they stay valid only as long as the text behind it. Counting
// '\r' as a blank lets files with Windows line ends read the same as others.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Numbers may carry one '+'. Fractions are read the same under every locale.
template <typename T>
bool parseNumber(std::string_view s, T& out) {
    // std::from_chars accepts no leading '+', so it is taken off here; the test for empty comes
    // first because front() needs a character.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::optional<T> v;
    if constexpr (std::is_same_v<T, float>) {
        v = parseDecimalFloat(s);
    } else if constexpr (std::is_same_v<T, double>) {
        v = parseDecimalDouble(s);
    } else {
        T whole{};
        auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), whole);
        // The whole word must be used up: "12x" stops at the 'x' and is refused instead of being
        // read as 12.
        if (ec == std::errc() && ptr == s.data() + s.size()) v = whole;
    }
    // On failure `out` keeps the value it had.
    if (v) out = *v;
    return v.has_value();
}

// A cursor over the words of one line. It starts at 1 because word 0 is the time, which the caller
// reads itself. An empty `error` means all is well so far, so a caller can fetch several words and
// test once.
struct LineParser {
    std::vector<std::string_view> w;
    std::size_t at = 1;
    std::string error;

    bool more() const { return at < w.size(); }
    std::string_view word(const char* what) {
        if (!more()) {
            error = std::string("missing ") + what;
            return {};
        }
        return w[at++];
    }
    // Checks in order that the word exists, that it is a finite number and that it lies in the
    // range, both ends included. The finite test has to come before the range test, as NaN
    // compares false with both bounds and would pass.
    bool number(float& out, const char* what, float min, float max) {
        std::string_view s = word(what);
        if (!error.empty()) return false;
        if (!parseNumber(s, out) || !std::isfinite(out)) {
            error = std::string("bad ") + what + " '" + std::string(s) + "'";
            return false;
        }
        if (out < min || out > max) {
            error = fmt::format("{} {} is outside {} to {}", what, s, min, max);
            return false;
        }
        return true;
    }
    bool point(glm::vec2& out) {
        // A bad x stops here, so its message is not replaced by one about y.
        return number(out.x, "x", -kMaxPixels, kMaxPixels) && number(out.y, "y", -kMaxPixels, kMaxPixels);
    }
};

// Adds the events of `action` on a two-state control: down, up or tap (down now, up next frame).
bool pressAction(std::string_view action, const InputEvent& down, const InputEvent& up,
                 InputScript::Step& step, std::string& error) {
    if (action == "down") {
        step.now.push_back(down);
    } else if (action == "up") {
        step.now.push_back(up);
    } else if (action == "tap" || action == "click") {
        step.now.push_back(down);
        step.later.push_back(up);
    } else {
        error = "unknown action '" + std::string(action) + "' (down, up, tap)";
        return false;
    }
    return true;
}

// Reads the device and then the words that device needs, and fills `step` with events. On false,
// `p.error` holds the reason and the step may be half filled, so it must be dropped. Words left
// over after success are for the caller to reject.
bool parseStep(LineParser& p, InputScript::Step& step) {
    std::string_view device = p.word("device");
    if (!p.error.empty()) return false;
    if (device == "key") {
        std::string_view name = p.word("key name");
        std::string_view action = p.word("action");
        if (!p.error.empty()) return false;
        Key k = keyFromName(name);
        if (k == Key::Unknown) {
            p.error = "unknown key '" + std::string(name) + "'";
            return false;
        }
        return pressAction(action, InputEvent::keyDown(k), InputEvent::keyUp(k), step, p.error);
    }
    if (device == "mouse") {
        std::string_view action = p.word("mouse action");
        if (!p.error.empty()) return false;
        glm::vec2 v;
        if (action == "move") {
            if (!p.point(v)) return false;
            step.now.push_back(InputEvent::mouseMove(v));
            return true;
        }
        if (action == "motion") {
            if (!p.point(v)) return false;
            step.now.push_back(InputEvent::mouseMotion(v));
            return true;
        }
        if (action == "wheel") {
            if (!p.number(v.y, "notches", -kMaxWheelNotches, kMaxWheelNotches)) return false;
            step.now.push_back(InputEvent::wheel(v.y));
            return true;
        }
        // Every action other than the three above is taken to need a button, and is itself checked
        // only in pressAction(). So "mouse jump left" fails on the action, but "mouse jump" fails
        // on the missing button.
        std::string_view name = p.word("button");
        if (!p.error.empty()) return false;
        MouseButton b = mouseButtonFromName(name);
        if (b == MouseButton::Count) {
            p.error = "unknown mouse button '" + std::string(name) + "'";
            return false;
        }
        // The move goes in ahead of the press because button events carry no position: InputState
        // uses the last mouse position. "mouse click left 960 540" thus gives move and down now,
        // and up a frame later.
        if (p.more()) {
            if (!p.point(v)) return false;
            step.now.push_back(InputEvent::mouseMove(v));
        }
        return pressAction(action, InputEvent::mouseDown(b), InputEvent::mouseUp(b), step, p.error);
    }
    if (device == "touch") {
        std::string_view action = p.word("touch action");
        // Read as a float to share the range check of number(); 1.5 passes that check and is
        // refused by the whole-number test below.
        float finger = 0;
        glm::vec2 v;
        if (!p.error.empty() || !p.number(finger, "finger", 0.0f, float(kMaxFinger)) || !p.point(v))
            return false;
        if (finger != std::floor(finger)) {
            p.error = fmt::format("finger {} is not a whole number", finger);
            return false;
        }
        int f = static_cast<int>(finger);
        if (action == "down") {
            step.now.push_back(InputEvent::touch(Type::TouchDown, f, v));
        } else if (action == "move") {
            step.now.push_back(InputEvent::touch(Type::TouchMove, f, v));
        } else if (action == "up") {
            step.now.push_back(InputEvent::touch(Type::TouchUp, f, v));
        } else if (action == "tap") {
            step.now.push_back(InputEvent::touch(Type::TouchDown, f, v));
            // The release repeats the position of the touch, so a tap adds no movement of its own.
            step.later.push_back(InputEvent::touch(Type::TouchUp, f, v));
        } else {
            p.error = "unknown touch action '" + std::string(action) + "' (down, move, up, tap)";
            return false;
        }
        return true;
    }
    if (device == "axis") {
        std::string_view name = p.word("axis name");
        float value = 0;
        if (!p.error.empty() || !p.number(value, "axis value", -1.0f, 1.0f)) return false;
        GamepadAxis a = gamepadAxisFromName(name);
        if (a == GamepadAxis::Count) {
            p.error = "unknown axis '" + std::string(name) + "'";
            return false;
        }
        step.now.push_back(InputEvent::gamepadAxis(a, value));
        return true;
    }
    if (device == "button") {
        std::string_view name = p.word("button name");
        std::string_view action = p.word("action");
        if (!p.error.empty()) return false;
        GamepadButton b = gamepadButtonFromName(name);
        if (b == GamepadButton::Count) {
            p.error = "unknown gamepad button '" + std::string(name) + "'";
            return false;
        }
        return pressAction(action, InputEvent::gamepadButton(b, true), InputEvent::gamepadButton(b, false),
                           step, p.error);
    }
    if (device == "pad") {
        std::string_view action = p.word("pad action");
        if (!p.error.empty()) return false;
        if (action != "connect" && action != "disconnect") {
            p.error = "unknown pad action '" + std::string(action) + "' (connect, disconnect)";
            return false;
        }
        step.now.push_back(InputEvent::gamepadConnection(action == "connect"));
        return true;
    }
    p.error = "unknown device '" + std::string(device) + "' (key, mouse, touch, axis, button, pad)";
    return false;
}

}  // namespace

// Steps hold plain values and no views, so the script may outlive `text`. Empty text gives a
// script without steps, which a player reports as finished at once.
Result<InputScript> InputScript::parse(std::string_view text, const std::string& name) {
    InputScript script;
    int lineNo = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a '\n'. Without the test, npos + 1 would wrap to 0 and the same
        // text would be read forever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so that errors give the line as an
        // editor shows it.
        ++lineNo;
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        LineParser p;
        p.w = splitWords(line);
        if (p.w.empty()) continue;

        Step step;
        step.line = lineNo;
        std::string_view when = p.w[0];
        // A lone "f" is too short to hold a number and falls through to the general message below.
        if (when.size() >= 2 && when[0] == 'f') {
            int frame = 0;
            if (!parseNumber(when.substr(1), frame) || frame < 0)
                p.error = "bad frame '" + std::string(when) + "'";
            // Each stored step has exactly one of `frame` and `time` set; feed() relies on this
            // when it reads `time` without a test.
            step.frame = frame;
        } else if (when.size() >= 2 && when[0] == 't') {
            double t = 0;
            if (!parseNumber(when.substr(1), t) || !std::isfinite(t) || t < 0)
                p.error = "bad time '" + std::string(when) + "'";
            step.time = t;
        } else {
            p.error = "a step starts with f<frame> or t<seconds>, not '" + std::string(when) + "'";
        }
        // After a bad time parseStep() is not run, which keeps the first error. Extra words are
        // errors too: "f3 key E down now" reports 'now'.
        if (p.error.empty() && parseStep(p, step) && p.more())
            p.error = "unexpected '" + std::string(p.w[p.at]) + "'";
        if (!p.error.empty())
            return Result<InputScript>::failure(name + ":" + std::to_string(lineNo) + ": " + p.error);
        script.steps_.push_back(std::move(step));
    }
    return script;
}

// Binary mode leaves line ends as they are, and splitWords() copes with them. The temporary string
// lives until parse() returns, long enough for the views taken from it.
Result<InputScript> InputScript::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<InputScript>::failure(path + ": cannot read the input script");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

// Releases left from the previous call go first, so a tap at f10 is let go in frame 11 before a
// new press due at f11. Without that order the press would find the key still held and be ignored.
void InputScriptPlayer::feed(InputState& state, double realSeconds) {
    for (const InputEvent& e : pending_) state.apply(e);
    // Must be emptied before the loop below adds new releases, which wait for the next call.
    pending_.clear();
    // Steps become due in file order: a later line never overtakes an earlier one, so the
    // script reads top to bottom even when frame and time steps are mixed.
    const auto& steps = script_.steps();
    while (next_ < steps.size()) {
        const InputScript::Step& s = steps[next_];
        // A frame step may be reached late, hence `<=`: after a t1 line, an f5 line waits until
        // that second has passed. The small margin absorbs rounding: ten frames of 0.1 s can add
        // up to 0.9999999999999999 and still reach t1.
        bool due = s.frame ? *s.frame <= frame_ : *s.time <= realSeconds + 1e-9;
        if (!due) break;
        for (const InputEvent& e : s.now) state.apply(e);
        pending_.insert(pending_.end(), s.later.begin(), s.later.end());
        ++next_;
    }
    // Counts calls, not time. The first call sees 0, which makes f0 the first frame.
    ++frame_;
}

// When the last step is a tap, the index is already at the end but the release is still pending,
// so this turns true one call later.
bool InputScriptPlayer::finished() const {
    return next_ >= script_.steps().size() && pending_.empty();
}

}  // namespace engine
