#include "engine/tools/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/core/ReadFile.h"
#include "engine/nav/NavWorld.h"
#include "engine/tools/Dump.h"
#include "engine/tools/Inspect.h"
#include "engine/tools/StateCommands.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

// Far above any script a test or a player writes.
constexpr std::size_t kMaxScriptBytes = 16u << 20;

bool SplitWords(std::string_view line, std::vector<std::string>& words) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') { ++i; continue; }
        // `#Type` counts components; any other `#` begins a comment.
        if (line[i] == '#' && !(i + 1 < line.size() && std::isalpha(static_cast<unsigned char>(line[i + 1])))) break;
        if (line[i] == '"') {
            std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            words.emplace_back(line.substr(i, close - i + 1));
            i = close + 1;
            continue;
        }
        std::size_t end = line.find_first_of(" \t\r", i);
        if (end == std::string_view::npos) end = line.size();
        words.emplace_back(line.substr(i, end - i));
        i = end;
    }
    return true;
}

bool ToDouble(const std::string& s, double& d) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(d);
}

// Key names may hold a space ("Left Shift"): the words after the command, joined.
// A path may be two words ("pref KEY", "static Class.member"): the path and where the rest starts.
std::pair<std::string, std::size_t> PathWords(const Script::Command& c) {
    const auto& w = c.words;
    if ((w[1] == "pref" || w[1] == "static") && w.size() > 2) return {w[1] + " " + w[2], 3};
    return {w[1], 2};
}

std::string Rest(const Script::Command& c, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < c.words.size(); ++i) s += (s.empty() ? "" : " ") + c.words[i];
    return s;
}

struct CommandShape { const char* name; std::size_t minWords, maxWords; };
constexpr CommandShape kCommands[] = {
    {"wait", 2, 2}, {"frames", 2, 2}, {"key", 3, 4}, {"tap", 2, 3}, {"pointer", 3, 5},
    {"touch", 3, 6}, {"call", 2, 3}, {"expect", 3, 6}, {"pref", 3, 3}, {"set", 3, 6}, {"remove", 2, 3},
    {"load", 2, 2}, {"dump", 2, 2}, {"screenshot", 2, 2}, {"navdebug", 2, 2}, {"pad", 3, 5},
    {"focus", 2, 2},
};

}  // namespace

bool Script::Parse(std::string_view text, const std::string& name, std::string& error) {
    mName = name;
    mCommands.clear();
    std::size_t start = 0;
    int line = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++line;
        Command c{line, {}};
        if (!SplitWords(text.substr(start, end - start), c.words)) {
            error = name + ":" + std::to_string(line) + ": a text has no closing quote";
            return false;
        }
        start = end + 1;
        if (c.words.empty()) continue;
        const CommandShape* shape = nullptr;
        for (auto& s : kCommands)
            if (c.words[0] == s.name) shape = &s;
        if (!shape) {
            error = name + ":" + std::to_string(line) + ": unknown command \"" + c.words[0] + "\"";
            return false;
        }
        if (c.words.size() < shape->minWords || c.words.size() > shape->maxWords) {
            error = name + ":" + std::to_string(line) + ": wrong number of words for \"" + c.words[0] + "\"";
            return false;
        }
        mCommands.push_back(std::move(c));
    }
    return true;
}

bool Script::Load(const std::string& file, std::string& error) {
    std::string text;
    if (!ReadWholeText(file, kMaxScriptBytes, text, error)) return false;
    return Parse(text, file, error);
}

bool Script::RunStateCommand(Host& host, std::string_view line, std::string& error) {
    Script one;
    if (!one.Parse(line, "command", error)) return false;
    if (one.mCommands.size() != 1 || !IsStateCommand(one.mCommands[0].words[0])) {
        error = "not a command that changes the game: \"" + std::string(line) + "\"";
        return false;
    }
    return one.Execute(host, one.mCommands[0], error);
}

bool Script::Run(Host& host, std::string& error) {
    for (auto& c : mCommands) {
        if (mEnded) return true;
        if (mOnStateCommand && IsStateCommand(c.words[0])) {
            std::string line;
            for (auto& w : c.words) line += (line.empty() ? "" : " ") + w;
            mOnStateCommand(line);
        }
        if (!Execute(host, c, error)) {
            error = mName + ":" + std::to_string(c.line) + ": " + error;
            return false;
        }
    }
    return true;
}

bool Script::Point(Host& host, const Command& c, std::size_t at, Vec2& p, std::string& error) {
    if (at >= c.words.size()) { error = "a position is missing"; return false; }
    const std::string& w = c.words[at];
    if (w[0] == '@') {
        Object* o = ObjectAtPath(*host.world, std::string_view(w).substr(1), error);
        if (!o) return false;
        auto* r = o->Get<UiRect>();
        if (!r) { error = "\"" + w.substr(1) + "\" is not a UI element"; return false; }
        p = r->ScreenRect().Center();
        double dx = 0, dy = 0;
        if (at + 1 < c.words.size() && !(ToDouble(c.words[at + 1], dx) && at + 2 < c.words.size() &&
                                          ToDouble(c.words[at + 2], dy))) {
            error = "an offset takes DX DY";
            return false;
        }
        p += Vec2{float(dx), float(dy)};
        return true;
    }
    double x, y;
    if (at + 1 >= c.words.size() || !ToDouble(w, x) || !ToDouble(c.words[at + 1], y)) {
        error = "a position takes X Y or @PATH [DX DY]";
        return false;
    }
    p = {float(x), float(y)};
    return true;
}

// A gamepad, written into the input as the platform writes a real one: `pad plug N`, `pad unplug N`,
// `pad button N NAME down|up`, `pad tap N NAME`, `pad axis N NAME VALUE`.
bool Script::Pad(Host& host, const Command& c, std::string& error) {
    Input& in = host.world->Module<engine::Input>();
    const std::string& what = c.words[1];
    double slot;
    if (!ToDouble(c.words[2], slot) || slot != std::floor(slot) || slot < 0 || slot >= Input::kMaxPads) {
        error = "pad takes a slot from 0 to " + std::to_string(Input::kMaxPads - 1);
        return false;
    }
    GamepadState state = in.RawPad(int(slot));
    if (what == "plug" || what == "unplug") {
        if (c.words.size() != 3) { error = "pad " + what + " takes a slot"; return false; }
        state = {};
        state.connected = what == "plug";
        in.SetPad(int(slot), state);
        return true;
    }
    if (!state.connected) { error = "pad " + c.words[2] + " is not plugged in"; return false; }
    if (what == "button" || what == "tap") {
        const std::size_t words = what == "tap" ? 4 : 5;
        const PadButton b = c.words.size() >= 4 ? PadButtonFromName(c.words[3]) : PadButton::Count;
        if (c.words.size() != words || b == PadButton::Count) {
            error = "pad " + what + " takes a slot, a button (A, B, X, Y, Back, Guide, Start, LeftStickPress, "
                    "RightStickPress, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight)" +
                    (what == "button" ? std::string(" and down or up") : std::string());
            return false;
        }
        if (what == "button") {
            if (c.words[4] != "down" && c.words[4] != "up") { error = "pad button takes down or up"; return false; }
            state.buttons[std::size_t(b)] = c.words[4] == "down";
            in.SetPad(int(slot), state);
            return true;
        }
        state.buttons[std::size_t(b)] = true;
        in.SetPad(int(slot), state);
        for (int i = 0; i < 2 && !mEnded; ++i) {
            if (!host.frame()) mEnded = true;
            state.buttons[std::size_t(b)] = false;
            in.SetPad(int(slot), state);
        }
        return true;
    }
    if (what == "axis") {
        const PadAxis a = c.words.size() == 5 ? PadAxisFromName(c.words[3]) : PadAxis::Count;
        double v;
        if (a == PadAxis::Count || !ToDouble(c.words[4], v) || v < -1 || v > 1) {
            error = "pad axis takes a slot, an axis (LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger) and a value from -1 to 1";
            return false;
        }
        state.axes[std::size_t(a)] = float(v);
        in.SetPad(int(slot), state);
        return true;
    }
    error = "pad takes plug, unplug, button, tap or axis";
    return false;
}

bool Script::Execute(Host& host, const Command& c, std::string& error) {
    World& w = *host.world;
    Input& in = w.Module<engine::Input>();
    const std::string& cmd = c.words[0];
    auto runFrames = [&](long n) {
        for (long i = 0; i < n && !mEnded; ++i)
            if (!host.frame()) mEnded = true;
        return true;
    };
    if (cmd == "wait" || cmd == "frames") {
        double v;
        if (!ToDouble(c.words[1], v) || v < 0) { error = cmd + " takes a number of 0 or more"; return false; }
        long n = cmd == "frames" ? std::lround(v) : std::lround(std::ceil(v / host.frameTime - 1e-6));
        return runFrames(n);
    }
    if (cmd == "key" || cmd == "tap") {
        bool tap = cmd == "tap";
        std::string state = tap ? "" : c.words[1];
        if (!tap && state != "down" && state != "up") { error = "key takes down or up"; return false; }
        std::string name = Rest(c, tap ? 1 : 2);
        Key k = KeyFromName(name);
        if (k == Key::Unknown) { error = "unknown key \"" + name + "\""; return false; }
        if (!tap) { in.SetKey(k, state == "down"); return true; }
        in.SetKey(k, true);
        runFrames(1);
        in.SetKey(k, false);
        return runFrames(1);
    }
    if (cmd == "pointer") {
        const std::string& state = c.words[1];
        if (state != "down" && state != "move" && state != "up") { error = "pointer takes down, move or up"; return false; }
        Vec2 p;
        if (!Point(host, c, 2, p, error)) return false;
        in.AddMouseMotion(p - in.MousePosition());  // so that mouse look follows a scripted pointer
        in.SetMousePosition(p);
        if (state != "move") in.SetMouseButton(0, state == "down");
        return true;
    }
    if (cmd == "touch") {
        const std::string& state = c.words[1];
        double id;
        if (!ToDouble(c.words[2], id) || id != std::floor(id)) { error = "touch takes a finger id"; return false; }
        if (state == "up") { in.TouchUp(int(id)); return true; }
        if (state != "down" && state != "move") { error = "touch takes down, move or up"; return false; }
        Vec2 p;
        if (!Point(host, c, 3, p, error)) return false;
        if (state == "down") in.TouchDown(int(id), p); else in.TouchMove(int(id), p);
        return true;
    }
    if (cmd == "pad") return Pad(host, c, error);
    if (cmd == "focus") {
        // The window's focus, as the machine's window would give it (a scripted run ignores it).
        const std::string& v = c.words[1];
        if (v != "lost" && v != "gained") { error = "focus takes lost or gained"; return false; }
        if (v == "lost") in.LoseFocus(); else in.SetFocused(true);
        return true;
    }
    if (cmd == "call") {
        Value arg;
        if (c.words.size() == 3 && !ParseValue(c.words[2], arg)) { error = "bad argument " + c.words[2]; return false; }
        return CallOperation(w, c.words[1], arg, error);
    }
    if (cmd == "expect") {
        auto [path, at] = PathWords(c);
        std::size_t left = c.words.size() - at;
        std::string op = left == 2 ? c.words[at] : "=";
        if (left < 1 || left > 3 || (op != "=" && op != "<" && op != ">")) {
            error = "expect takes PATH [< or >] VALUE, or PATH X Y Z";
            return false;
        }
        Value expected, actual;
        if (left == 3) {
            double x, y, z;
            if (!ToDouble(c.words[at], x) || !ToDouble(c.words[at + 1], y) || !ToDouble(c.words[at + 2], z)) {
                error = "expect " + path + " takes X Y Z as numbers";
                return false;
            }
            expected.v = Vec3{float(x), float(y), float(z)};
        } else if (!ParseValue(c.words.back(), expected)) {
            error = "bad value " + c.words.back();
            return false;
        }
        std::string why;
        if (!ReadPath(w, path, actual, why)) { error = "expect " + path + ": " + why; return false; }
        bool ok;
        if (op == "=") {
            ok = Matches(actual, expected);
        } else {
            auto* a = std::get_if<double>(&actual.v);
            auto* e = std::get_if<double>(&expected.v);
            ok = a && e && (op == "<" ? *a < *e : *a > *e);
        }
        if (!ok) {
            error = "expect " + path + (op == "=" ? " " : " " + op + " ") + expected.ToString() +
                    " failed: actual " + actual.ToString();
            return false;
        }
        return true;
    }
    if (cmd == "pref" || cmd == "set") {
        auto [path, at] = cmd == "pref" ? std::pair{"pref " + c.words[1], std::size_t(2)} : PathWords(c);
        Value v;
        const std::size_t left = c.words.size() - at;
        double x, y, z;
        if (cmd == "set" && left == 3) {
            if (!ToDouble(c.words[at], x) || !ToDouble(c.words[at + 1], y) || !ToDouble(c.words[at + 2], z)) {
                error = "set " + path + " takes X Y Z as numbers";
                return false;
            }
            v.v = Vec3{float(x), float(y), float(z)};
        } else if (left != 1 || !ParseValue(c.words[at], v)) {
            error = "bad value in " + cmd;
            return false;
        }
        if (!WritePath(w, path, v, error)) {
            error = (cmd == "pref" ? path : "set " + path) + ": " + error;
            return false;
        }
        return true;
    }
    if (cmd == "remove") {
        auto [path, at] = PathWords(c);
        if (at != c.words.size()) { error = "remove takes one PATH"; return false; }
        Object* o = ObjectAtPath(w, path, error);
        if (!o) { error = "remove " + path + ": " + error; return false; }
        w.Remove(*o);  // at the end of the next frame, as the game removes
        return true;
    }
    if (cmd == "load") {
        double index;
        std::string name = c.words[1];
        if (ToDouble(name, index)) {
            int i = int(index);
            if (i < 0 || i >= int(w.BuildList().size())) { error = "no scene has build index " + name; return false; }
            name = w.BuildList()[std::size_t(i)];
        }
        return w.LoadSceneNow(name, &error);
    }
    if (cmd == "dump") {
        auto status = WriteFileAtomically(c.words[1], DumpState(w));
        if (!status.ok) error = status.error;
        return status.ok;
    }
    if (cmd == "navdebug") {
        const std::string& v = c.words[1];
        if (v != "on" && v != "off") { error = "navdebug takes on or off"; return false; }
        w.Module<engine::NavWorld>().SetDebugView(v == "on");
        return true;
    }
    if (cmd == "screenshot") {
        if (!host.screenshot) return true;  // headless: nothing to take
        return host.screenshot(c.words[1], error);
    }
    error = "unknown command \"" + cmd + "\"";
    return false;
}

}  // namespace engine
