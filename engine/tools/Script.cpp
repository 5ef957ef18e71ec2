/*
 * Drives a running World from a text of one-line commands. Parse splits the lines into words and
 * looks the first one up in a table that also holds the allowed word counts, so a misspelt command
 * is refused before anything runs. Run takes the parsed commands in order, and Execute wraps the
 * host in a Context and calls the handler from the same table. A handler returns false with a
 * reason in error, and Run puts the script name and line in front. When a frame callback returns
 * false, mEnded is set and the run stops as a success.
 */
#include "engine/tools/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/ParseDouble.h"
#include "engine/input/Input.h"
#include "engine/core/ReadFile.h"
#include "engine/nav/NavWorld.h"
#include "engine/tools/Dump.h"
#include "engine/tools/Inspect.h"
#include "engine/tools/StateCommands.h"
#include "engine/tools/Switches.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

// Far above any script a test or a player writes.
constexpr std::size_t kMaxScriptBytes = 16u << 20;

// Carriage returns split words too, so CRLF files parse the same. False means an unclosed quote. A
// hash sign counts just where a word would begin: `a#b` stays one word, `# note` drops the rest of
// the line and `#Door` is kept.
bool SplitWords(std::string_view line, std::vector<std::string>& words) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // `#Type` counts components; any other `#` begins a comment.
        if (line[i] == '#' && !(i + 1 < line.size() && std::isalpha(static_cast<unsigned char>(line[i + 1])))) break;
        // The quotes stay in the word, so Run can join words with spaces and get a line that
        // splits the same way again. In `set A "b c"` the text runs from 6 to 10, five characters.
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

// The whole word must be one finite number: `5x` fails because parsing stops before the end, and
// infinity or NaN is refused here so that handlers need not test for it.
bool ToDouble(const std::string& s, double& d) {
    auto [p, ec] = engine::ParseDouble(s.data(), s.data() + s.size(), d);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(d);
}

// Key names may hold a space ("Left Shift"): the words after the command, joined.
// A path may be two words ("pref KEY", "static Class.member"): the path and where the rest starts.
std::pair<std::string, std::size_t> PathWords(const Script::Command& c) {
    // Reads w[1] unchecked, so the command's table row must ask for at least two words. `set pref
    // volume 3` gives the path `pref volume` and 3 as the index where the value starts.
    const auto& w = c.words;
    if ((w[1] == "pref" || w[1] == "static") && w.size() > 2) return {w[1] + " " + w[2], 3};
    return {w[1], 2};
}

// Joins the words from index `from` with single spaces: `tap Left Shift` with from 1 gives `Left
// Shift`.
std::string Rest(const Script::Command& c, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < c.words.size(); ++i) s += (s.empty() ? "" : " ") + c.words[i];
    return s;
}

// A command: its name, the words it takes (itself included) and what runs it.
struct Context;
using Handler = bool (*)(Context& ctx, const Script::Command& c, std::string& error);
struct CommandRow {
    const char* name;
    std::size_t minWords, maxWords;
    Handler run;
};
// Declared ahead because Parse needs it, while the table it searches must come after the handlers
// it points to.
const CommandRow* FindCommand(std::string_view name);

}  // namespace

bool Script::Parse(std::string_view text, const std::string& name, std::string& error) {
    mName = name;
    mCommands.clear();
    std::size_t start = 0;
    int line = 0;
    // With <= an empty text, or the empty piece after a final newline, passes through once as a
    // blank line. start then becomes one past the size, which ends the loop.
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
        const CommandRow* row = FindCommand(c.words[0]);
        if (!row) {
            error = name + ":" + std::to_string(line) + ": unknown command \"" + c.words[0] + "\"";
            return false;
        }
        // The limits count the command itself, so `wait` alone and `wait 1 2` both stop here.
        // Handlers rely on this when they read words up to their minimum without a check.
        if (c.words.size() < row->minWords || c.words.size() > row->maxWords) {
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

// Runs the line in a Script of its own through Execute, not Run, so no listener hears it: a line
// played back is not reported a second time.
bool Script::RunStateCommand(Host& host, std::string_view line, std::string& error) {
    Script one;
    if (!one.Parse(line, "command", error)) return false;
    // A blank line gives no command and a text with a newline can give several; both are refused,
    // as is an input command such as `tap`.
    if (one.mCommands.size() != 1 || !IsStateCommand(one.mCommands[0].words[0])) {
        error = "not a command that changes the game: \"" + std::string(line) + "\"";
        return false;
    }
    return one.Execute(host, one.mCommands[0], error);
}

bool Script::Run(Host& host, std::string& error) {
    for (auto& c : mCommands) {
        // Once a frame has ended the run, the remaining commands are skipped and the result is
        // still true; Ended() tells the two apart.
        if (mEnded) return true;
        // The listener is told before Execute, so it also hears of a command that then fails.
        // Comments and extra blanks are gone from the line, but it splits into the same words.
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

namespace {

// What a command runs on: the host, its world and input, and the run's end.
struct Context {
    Script::Host& host;
    World& world;
    Input& in;
    bool& ended;  // set once a frame ends the run; no more frames run after it

    // True even when the run ends part way: that is no failure of the command, and Run stops at
    // its next look at the flag. A count of 0 runs nothing.
    bool RunFrames(long n) {
        for (long i = 0; i < n && !ended; ++i)
            if (!host.frame()) ended = true;
        return true;
    }
};

// Takes two numbers, or `@PATH` for the centre of a UI element plus an optional offset, which
// needs both DX and DY. With the centre at 200,100, `@PATH 10 -5` gives 210,95. The rectangle is
// read when the command runs, not when it is parsed.
bool Point(Context& ctx, const Script::Command& c, std::size_t at, Vec2& p, std::string& error) {
    if (at >= c.words.size()) {
        error = "a position is missing";
        return false;
    }
    const std::string& w = c.words[at];
    if (w[0] == '@') {
        Object* o = ObjectAtPath(ctx.world, std::string_view(w).substr(1), error);
        if (!o) return false;
        auto* r = o->Get<UiRect>();
        if (!r) {
            error = "\"" + w.substr(1) + "\" is not a UI element";
            return false;
        }
        p = r->ScreenRect().Center();
        double dx = 0, dy = 0;
        if (at + 1 < c.words.size() &&
            !(ToDouble(c.words[at + 1], dx) && at + 2 < c.words.size() && ToDouble(c.words[at + 2], dy))) {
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

bool FrameCount(const Script::Command& c, double& v, std::string& error) {
    if (!ToDouble(c.words[1], v) || v < 0) {
        error = c.words[0] + " takes a number of 0 or more";
        return false;
    }
    return true;
}

bool WaitCommand(Context& ctx, const Script::Command& c, std::string& error) {
    double seconds;
    if (!FrameCount(c, seconds, error)) return false;
    // Rounds up to whole frames. The small subtraction keeps a quotient a hair above a whole
    // number from costing one more frame: at 1/60, 0.5 seconds is 30 frames even if the division
    // gives 30.000000001, while 0.51 seconds is 30.6 and so 31.
    return ctx.RunFrames(std::lround(std::ceil(seconds / ctx.host.frameTime - 1e-6)));
}

bool FramesCommand(Context& ctx, const Script::Command& c, std::string& error) {
    double frames;
    if (!FrameCount(c, frames, error)) return false;
    // Rounds to the nearest count: 2.4 runs 2 frames and 2.5 runs 3.
    return ctx.RunFrames(std::lround(frames));
}

bool KeyNamed(const Script::Command& c, std::size_t from, Key& k, std::string& error) {
    std::string name = Rest(c, from);
    k = KeyFromName(name);
    if (k == Key::Unknown) {
        error = "unknown key \"" + name + "\"";
        return false;
    }
    return true;
}

bool KeyCommand(Context& ctx, const Script::Command& c, std::string& error) {
    const std::string& state = c.words[1];
    if (state != "down" && state != "up") {
        error = "key takes down or up";
        return false;
    }
    Key k;
    if (!KeyNamed(c, 2, k, error)) return false;
    ctx.in.SetKey(k, state == "down");
    return true;
}

bool TapCommand(Context& ctx, const Script::Command& c, std::string& error) {
    Key k;
    if (!KeyNamed(c, 1, k, error)) return false;
    // One frame sees the key down and the next sees it up. The release is written even if the
    // first frame ended the run; the second RunFrames then does nothing.
    ctx.in.SetKey(k, true);
    ctx.RunFrames(1);
    ctx.in.SetKey(k, false);
    return ctx.RunFrames(1);
}

bool PointerCommand(Context& ctx, const Script::Command& c, std::string& error) {
    const std::string& state = c.words[1];
    if (state != "down" && state != "move" && state != "up") {
        error = "pointer takes down, move or up";
        return false;
    }
    Vec2 p;
    if (!Point(ctx, c, 2, p, error)) return false;
    Input& in = ctx.in;
    // Has to come before the new position is set, as it is the difference from the old one: from
    // 100,100 to 130,90 gives 30,-10.
    in.AddMouseMotion(p - in.MousePosition());  // so that mouse look follows a scripted pointer
    in.SetMousePosition(p);
    if (state != "move") in.SetMouseButton(0, state == "down");
    return true;
}

bool TouchCommand(Context& ctx, const Script::Command& c, std::string& error) {
    const std::string& state = c.words[1];
    double id;
    if (!ToDouble(c.words[2], id) || id != std::floor(id)) {
        error = "touch takes a finger id";
        return false;
    }
    // Handled before Point because it takes no position: `touch up 1` is already complete with
    // three words.
    if (state == "up") {
        ctx.in.TouchUp(int(id));
        return true;
    }
    if (state != "down" && state != "move") {
        error = "touch takes down, move or up";
        return false;
    }
    Vec2 p;
    if (!Point(ctx, c, 3, p, error)) return false;
    if (state == "down") ctx.in.TouchDown(int(id), p);
    else ctx.in.TouchMove(int(id), p);
    return true;
}

// A gamepad, written into the input as the platform writes a real one: `pad plug N`, `pad unplug N`,
// `pad button N NAME down|up`, `pad tap N NAME`, `pad axis N NAME VALUE`.
bool PadCommand(Context& ctx, const Script::Command& c, std::string& error) {
    Input& in = ctx.in;
    const std::string& what = c.words[1];
    double slot;
    if (!ToDouble(c.words[2], slot) || slot != std::floor(slot) || slot < 0 || slot >= Input::kMaxPads) {
        error = "pad takes a slot from 0 to " + std::to_string(Input::kMaxPads - 1);
        return false;
    }
    // A copy of the whole pad. The branches below change one part and write it all back, so other
    // buttons and axes keep what earlier commands gave them.
    GamepadState state = in.RawPad(int(slot));
    if (what == "plug" || what == "unplug") {
        if (c.words.size() != 3) {
            error = "pad " + what + " takes a slot";
            return false;
        }
        // Plugging and unplugging both start from an empty state, so no held button or tilted
        // stick carries over.
        state = {};
        state.connected = what == "plug";
        in.SetPad(int(slot), state);
        return true;
    }
    if (!state.connected) {
        error = "pad " + c.words[2] + " is not plugged in";
        return false;
    }
    if (what == "button" || what == "tap") {
        const std::size_t words = what == "tap" ? 4 : 5;
        // PadButton::Count stands for no button, whether the name is unknown or the word is
        // missing. The test below catches both, so b is a valid index after it.
        const PadButton b = c.words.size() >= 4 ? PadButtonFromName(c.words[3]) : PadButton::Count;
        if (c.words.size() != words || b == PadButton::Count) {
            error = "pad " + what +
                    " takes a slot, a button (A, B, X, Y, Back, Guide, Start, LeftStickPress, "
                    "RightStickPress, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight)" +
                    (what == "button" ? std::string(" and down or up") : std::string());
            return false;
        }
        if (what == "button") {
            if (c.words[4] != "down" && c.words[4] != "up") {
                error = "pad button takes down or up";
                return false;
            }
            state.buttons[std::size_t(b)] = c.words[4] == "down";
            in.SetPad(int(slot), state);
            return true;
        }
        state.buttons[std::size_t(b)] = true;
        in.SetPad(int(slot), state);
        // The first frame sees the button down, the second sees it up. If the first one ends the
        // run, the release is still written before the loop stops.
        for (int i = 0; i < 2 && !ctx.ended; ++i) {
            if (!ctx.host.frame()) ctx.ended = true;
            state.buttons[std::size_t(b)] = false;
            in.SetPad(int(slot), state);
        }
        return true;
    }
    if (what == "axis") {
        const PadAxis a = c.words.size() == 5 ? PadAxisFromName(c.words[3]) : PadAxis::Count;
        double v;
        if (a == PadAxis::Count || !ToDouble(c.words[4], v) || v < -1 || v > 1) {
            error =
                "pad axis takes a slot, an axis (LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger) and a value "
                "from -1 to 1";
            return false;
        }
        state.axes[std::size_t(a)] = float(v);
        in.SetPad(int(slot), state);
        return true;
    }
    error = "pad takes plug, unplug, button, tap or axis";
    return false;
}

// The window's focus, as the machine's window would give it (a scripted run ignores it).
bool FocusCommand(Context& ctx, const Script::Command& c, std::string& error) {
    const std::string& v = c.words[1];
    if (v != "lost" && v != "gained") {
        error = "focus takes lost or gained";
        return false;
    }
    if (v == "lost") ctx.in.LoseFocus();
    else ctx.in.SetFocused(true);
    return true;
}

bool CallCommand(Context& ctx, const Script::Command& c, std::string& error) {
    Value arg;
    if (c.words.size() == 3 && !ParseValue(c.words[2], arg)) {
        error = "bad argument " + c.words[2];
        return false;
    }
    return CallOperation(ctx.world, c.words[1], arg, error);
}

bool ExpectCommand(Context& ctx, const Script::Command& c, std::string& error) {
    auto [path, at] = PathWords(c);
    // The number of words after the path picks the form: 1 is a value to equal, 2 an operator and
    // a value, 3 a vector. `expect pref volume < 5` has 2 left and op `<`; `expect pref volume`
    // has 0 and is refused.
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
    if (!ReadPath(ctx.world, path, actual, why)) {
        error = "expect " + path + ": " + why;
        return false;
    }
    bool ok;
    if (op == "=") {
        ok = Matches(actual, expected);
    } else {
        // Order is defined for numbers alone. If either side holds another type its pointer is
        // null, and the check fails with the usual message.
        auto* a = std::get_if<double>(&actual.v);
        auto* e = std::get_if<double>(&expected.v);
        ok = a && e && (op == "<" ? *a < *e : *a > *e);
    }
    if (!ok) {
        error = "expect " + path + (op == "=" ? " " : " " + op + " ") + expected.ToString() + " failed: actual " +
                actual.ToString();
        return false;
    }
    return true;
}

bool PrefCommand(Context& ctx, const Script::Command& c, std::string& error) {
    const std::string path = "pref " + c.words[1];
    Value v;
    if (!ParseValue(c.words[2], v)) {
        error = "bad value in pref";
        return false;
    }
    if (!WritePath(ctx.world, path, v, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool SetCommand(Context& ctx, const Script::Command& c, std::string& error) {
    auto [path, at] = PathWords(c);
    // One word is a value, three are a vector, other counts fail. The count is tested before
    // words[at] is read, since `set pref volume` has nothing at that index.
    const std::size_t left = c.words.size() - at;
    Value v;
    if (left == 3) {
        double x, y, z;
        if (!ToDouble(c.words[at], x) || !ToDouble(c.words[at + 1], y) || !ToDouble(c.words[at + 2], z)) {
            error = "set " + path + " takes X Y Z as numbers";
            return false;
        }
        v.v = Vec3{float(x), float(y), float(z)};
    } else if (left != 1 || !ParseValue(c.words[at], v)) {
        error = "bad value in set";
        return false;
    }
    if (!WritePath(ctx.world, path, v, error)) {
        error = "set " + path + ": " + error;
        return false;
    }
    return true;
}

bool RemoveCommand(Context& ctx, const Script::Command& c, std::string& error) {
    auto [path, at] = PathWords(c);
    // The table allows three words for the sake of two-word paths, so the leftover word in `remove
    // A B` has to be caught here.
    if (at != c.words.size()) {
        error = "remove takes one PATH";
        return false;
    }
    Object* o = ObjectAtPath(ctx.world, path, error);
    if (!o) {
        error = "remove " + path + ": " + error;
        return false;
    }
    ctx.world.Remove(*o);  // at the end of the next frame, as the game removes
    return true;
}

bool LoadCommand(Context& ctx, const Script::Command& c, std::string& error) {
    World& w = ctx.world;
    double index;
    std::string name = c.words[1];
    // A word that parses as a number is a build index, not a scene name. It is swapped for the
    // listed name, and both forms share the load below.
    if (ToDouble(name, index)) {
        int i = int(index);
        if (i < 0 || i >= int(w.BuildList().size())) {
            error = "no scene has build index " + name;
            return false;
        }
        name = w.BuildList()[std::size_t(i)];
    }
    return w.LoadSceneNow(name, &error);
}

bool DumpCommand(Context& ctx, const Script::Command& c, std::string& error) {
    auto status = WriteFileAtomically(c.words[1], DumpState(ctx.world));
    if (!status.ok) error = status.error;
    return status.ok;
}

bool NavdebugCommand(Context& ctx, const Script::Command& c, std::string& error) {
    const std::string& v = c.words[1];
    if (v != "on" && v != "off") {
        error = "navdebug takes on or off";
        return false;
    }
    ctx.world.Module<engine::NavWorld>().SetDebugView(v == "on");
    return true;
}

bool SwitchCommand(Context& ctx, const Script::Command& c, std::string& error) {
    const std::string& v = c.words[1];
    if (v != "on" && v != "off") {
        error = c.words[0] + " takes on or off";
        return false;
    }
    // All added switches share one table row, so the function is found here by the command's own
    // name, at the time the command runs.
    for (const SwitchRow& row : Switches())
        if (row.name == c.words[0]) row.set(ctx.world, v == "on");
    return true;
}

bool ScreenshotCommand(Context& ctx, const Script::Command& c, std::string& error) {
    if (!ctx.host.screenshot) return true;  // headless: nothing to take
    return ctx.host.screenshot(c.words[1], error);
}

// Words are counted with the command's own; Parse refuses a line outside them.
constexpr CommandRow kCommands[] = {
    {"wait", 2, 2, WaitCommand},
    {"frames", 2, 2, FramesCommand},
    {"key", 3, 4, KeyCommand},
    {"tap", 2, 3, TapCommand},
    {"pointer", 3, 5, PointerCommand},
    {"touch", 3, 6, TouchCommand},
    {"pad", 3, 5, PadCommand},
    {"focus", 2, 2, FocusCommand},
    {"call", 2, 3, CallCommand},
    {"expect", 3, 6, ExpectCommand},
    {"pref", 3, 3, PrefCommand},
    {"set", 3, 6, SetCommand},
    {"remove", 2, 3, RemoveCommand},
    {"load", 2, 2, LoadCommand},
    {"dump", 2, 2, DumpCommand},
    {"navdebug", 2, 2, NavdebugCommand},
    {"screenshot", 2, 2, ScreenshotCommand},
};

// Its empty name is not compared with anything: FindCommand returns this row once the name is
// found among the switches.
constexpr CommandRow kSwitchCommand = {"", 2, 2, SwitchCommand};

const CommandRow* FindBuiltIn(std::string_view name) {
    for (const CommandRow& row : kCommands)
        if (name == row.name) return &row;
    return nullptr;
}

const CommandRow* FindCommand(std::string_view name) {
    if (const CommandRow* row = FindBuiltIn(name)) return row;
    return Script::IsSwitchCommand(name) ? &kSwitchCommand : nullptr;
}

}  // namespace

void Script::AddSwitchCommand(const std::string& name, Switch set) {
    if (FindBuiltIn(name)) return;  // a built-in command keeps its meaning
    // A name already in the list keeps its row and takes the new function, so no name is listed
    // twice.
    for (SwitchRow& row : Switches())
        if (row.name == name) {
            row.set = std::move(set);
            return;
        }
    Switches().push_back({name, std::move(set)});
}

bool Script::Execute(Host& host, const Command& c, std::string& error) {
    const CommandRow* row = FindCommand(c.words[0]);
    if (!row) {
        error = "unknown command \"" + c.words[0] + "\"";
        return false;
    }
    // host.world must be set by now, as it is dereferenced. The last member refers to mEnded,
    // which is how Run learns that a frame ended the run.
    Context ctx{host, *host.world, host.world->Module<engine::Input>(), mEnded};
    return row->run(ctx, c, error);
}

}  // namespace engine
