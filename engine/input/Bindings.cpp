/*
 * Turns the names of keys, mouse parts and gamepad parts into sources and keeps an ordered list of
 * them for each action. Names from a bindings file or from Rebind go through ParseSource, Accepts
 * and a conflict check, in that order, before they enter a table. Save packs the table into
 * integers in the preferences; Load unpacks them and checks them again, action by action. Parse
 * replaces the current table as well as the defaults, so a Load done before it would be lost.
 */
#include "engine/input/Bindings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/input/GamepadState.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"

namespace engine {

namespace {

// A name's position is its action's number: ActionName indexes by it and ActionFromName casts it
// back, so the order must follow the Action enum. The assert below compares counts alone and would
// let two swapped names through. The words also form the preference keys ("Bind.jump"), so after a
// renaming the old stored bindings are no longer found.
constexpr std::string_view kActionNames[] = {
    "move",  "look",     "jump",      "run",        "crouch", "fire", "aim",  "reload", "melee", "switch", "interact",
    "pause", "map_turn", "map_north", "binoculars", "map",    "up",   "down", "left",   "right", "press",  "back"};
static_assert(std::size(kActionNames) == kActionCount);

// Converted by index in both directions, so the order must be that of PadButton. The stored
// bindings hold the same number: a button inserted in the middle would change the meaning of codes
// already saved.
constexpr std::string_view kPadButtonNames[] = {"A",
                                                "B",
                                                "X",
                                                "Y",
                                                "Back",
                                                "Guide",
                                                "Start",
                                                "LeftStickPress",
                                                "RightStickPress",
                                                "LeftShoulder",
                                                "RightShoulder",
                                                "DpadUp",
                                                "DpadDown",
                                                "DpadLeft",
                                                "DpadRight"};
static_assert(std::size(kPadButtonNames) == GamepadState::kButtons);
constexpr std::string_view kPadAxisNames[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
static_assert(std::size(kPadAxisNames) == GamepadState::kAxes);
// The index is the side kept in a source's first code: 0 left, 1 right.
constexpr std::string_view kSides[] = {"Left", "Right"};
// The index is the direction kept in the second code of a stick's direction. This order differs
// from that of four keys, which is up, left, down, right.
constexpr std::string_view kDirections[] = {"Up", "Down", "Left", "Right"};
constexpr std::string_view kPad = "Pad ";

using Kind = Source::Kind;

Source Make(Kind kind, std::uint8_t a = 0, std::uint8_t b = 0, std::uint8_t c = 0, std::uint8_t d = 0) {
    Source s;
    s.kind = kind;
    s.code = {a, b, c, d};
    return s;
}

// Does not check for Key::Unknown, so it is for names known to be right, such as those of the
// defaults.
Source KeySource(std::string_view name) { return Make(Kind::Key, std::uint8_t(KeyFromName(name))); }

// The parameters stand in the order of the written form "W/A/S/D"; SourceName and ParseSource rely
// on the same order.
Source Keys4(Key up, Key left, Key down, Key right) {
    return Make(Kind::Keys4, std::uint8_t(up), std::uint8_t(left), std::uint8_t(down), std::uint8_t(right));
}

Source Pad(PadButton b) { return Make(Kind::PadButton, std::uint8_t(b)); }

// What a source occupies, for the check that nothing is bound twice in one context: a key, a
// mouse button, the mouse's motion, a pad button, a trigger or a stick's direction (a whole
// stick takes its four).
struct Atom {
    // Part of the comparison because numbers repeat between kinds: mouse button 0 and pad button A
    // both have code 0 and must not clash.
    Kind kind;
    std::uint8_t code;
    bool operator==(const Atom&) const = default;
};

// Fills `out` and returns how many atoms were written, at most four. A stick's direction is
// numbered side * 4 + direction, so the left stick covers 0 to 3 and the right one 4 to 7: "Pad
// RightStickLeft" gives 1 * 4 + 2 = 6, which clashes with the whole right stick but not with the
// left.
int Atoms(const Source& s, Atom out[4]) {
    switch (s.kind) {
        case Kind::Keys4:
            for (int i = 0; i < 4; ++i) out[i] = {Kind::Key, s.code[std::size_t(i)]};
            return 4;
        case Kind::PadStick:
            for (int i = 0; i < 4; ++i) out[i] = {Kind::PadStickDirection, std::uint8_t(s.code[0] * 4 + i)};
            return 4;
        case Kind::PadStickDirection:
            out[0] = {Kind::PadStickDirection, std::uint8_t(s.code[0] * 4 + s.code[1])};
            return 1;
        case Kind::MouseMotion: out[0] = {Kind::MouseMotion, 0}; return 1;
        case Kind::None: return 0;
        default: out[0] = {s.kind, s.code[0]}; return 1;
    }
}

// One common atom is enough: "W/A/S/D" and "W" overlap through the key W although their kinds
// differ. A source of kind None has no atoms and overlaps nothing.
bool Overlap(const Source& a, const Source& b) {
    Atom x[4], y[4];
    int n = Atoms(a, x), m = Atoms(b, y);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
            if (x[i] == y[j]) return true;
    return false;
}

}  // namespace

// The match is exact, capitals included; Count means that no button has this name.
PadButton PadButtonFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kPadButtonNames); ++i)
        if (kPadButtonNames[i] == name) return PadButton(i);
    return PadButton::Count;
}

std::string_view PadButtonName(PadButton b) {
    return std::size_t(b) < std::size(kPadButtonNames) ? kPadButtonNames[std::size_t(b)] : "";
}

PadAxis PadAxisFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kPadAxisNames); ++i)
        if (kPadAxisNames[i] == name) return PadAxis(i);
    return PadAxis::Count;
}

Action ActionFromName(std::string_view name) {
    for (std::size_t i = 0; i < kActionCount; ++i)
        if (kActionNames[i] == name) return Action(i);
    return Action::Count;
}

std::string_view ActionName(Action a) { return std::size_t(a) < kActionCount ? kActionNames[std::size_t(a)] : ""; }
std::string_view ContextName(InputContext c) { return c == InputContext::Play ? "play" : "menu"; }
// The one pair of actions that may hold the same source in one context; the defaults put M on
// both. The order of the arguments does not matter. An action paired with itself gives false, so a
// source repeated within one action's list still counts as a conflict.
bool SharesSources(Action a, Action b) {
    const auto pair = [&](Action x, Action y) { return (a == x && b == y) || (a == y && b == x); };
    return pair(Action::Map, Action::MapTurn);
}

// Depends on the enum's order: everything from Up on belongs to the menu, so a new play action has
// to stand before Up.
InputContext ContextOf(Action a) { return a >= Action::Up ? InputContext::Menu : InputContext::Play; }
bool IsVectorAction(Action a) { return a == Action::Move || a == Action::Look; }

// Move and Look need a direction and take whole sticks, plus four keys for Move and the mouse's
// motion for Look. The other actions take what can be pressed, which includes a single direction
// of a stick.
bool Accepts(Action a, const Source& s) {
    switch (s.kind) {
        case Kind::None: return false;
        case Kind::Keys4: return a == Action::Move;
        case Kind::MouseMotion: return a == Action::Look;
        case Kind::PadStick: return IsVectorAction(a);
        default: return !IsVectorAction(a);
    }
}

// The reverse of SourceName. `out` is written just before a return of true, so a refused name
// leaves it as it was.
bool ParseSource(std::string_view name, Source& out) {
    if (name == "Mouse") {
        out = Make(Kind::MouseMotion);
        return true;
    }
    // Exactly one digit from 0 to 2 may follow: "Mouse1" is button 1, while "Mouse3" falls through
    // and is looked up as a key.
    if (name.size() == 6 && name.substr(0, 5) == "Mouse" && name[5] >= '0' && name[5] <= '2') {
        out = Make(Kind::MouseButton, std::uint8_t(name[5] - '0'));
        return true;
    }
    if (name.substr(0, kPad.size()) == kPad) {
        std::string_view rest = name.substr(kPad.size());
        // Whole button names go first, because "LeftStickPress" and "LeftShoulder" also begin with
        // a side and the loop below would not recognise them.
        if (PadButton b = PadButtonFromName(rest); b != PadButton::Count) {
            out = Pad(b);
            return true;
        }
        // Takes the name apart as side, part, direction: "RightStickUp" leaves "StickUp", then
        // "Up", and gives side 1, direction 0. With nothing after "Stick" it is the whole stick.
        for (std::uint8_t side = 0; side < 2; ++side) {
            const std::string_view sideName = kSides[side];
            if (rest.substr(0, sideName.size()) != sideName) continue;
            std::string_view what = rest.substr(sideName.size());
            if (what == "Trigger") {
                out = Make(Kind::PadTrigger, side);
                return true;
            }
            if (what.substr(0, 5) != "Stick") continue;
            what = what.substr(5);
            if (what.empty()) {
                out = Make(Kind::PadStick, side);
                return true;
            }
            for (std::uint8_t d = 0; d < 4; ++d)
                if (what == kDirections[d]) {
                    out = Make(Kind::PadStickDirection, side, d);
                    return true;
                }
        }
        return false;
    }
    if (std::size_t slash = name.find('/'); slash != std::string_view::npos) {
        Key k[4];
        std::string_view rest = name;
        for (int i = 0; i < 4; ++i) {
            // The first three names end at a slash and the fourth takes all that remains, so
            // "W/A/S" fails at the third name for want of a slash.
            std::size_t end = i < 3 ? rest.find('/') : rest.size();
            if (end == std::string_view::npos) return false;
            k[i] = KeyFromName(rest.substr(0, end));
            if (k[i] == Key::Unknown) return false;
            rest = i < 3 ? rest.substr(end + 1) : std::string_view{};
        }
        if (rest.find('/') != std::string_view::npos) return false;
        out = Keys4(k[0], k[1], k[2], k[3]);
        return true;
    }
    Key k = KeyFromName(name);
    if (k == Key::Unknown) return false;
    out = Make(Kind::Key, std::uint8_t(k));
    return true;
}

// Writes the form that ParseSource reads. SourceFromCode calls it on unchecked codes, so the masks
// on side and direction keep the table lookups in range.
std::string SourceName(const Source& s) {
    auto key = [&](int i) { return std::string(KeyName(Key(s.code[std::size_t(i)]))); };
    switch (s.kind) {
        case Kind::None: return "";
        case Kind::Key: return key(0);
        case Kind::Keys4: return key(0) + "/" + key(1) + "/" + key(2) + "/" + key(3);
        case Kind::MouseButton: return "Mouse" + std::to_string(s.code[0]);
        case Kind::MouseMotion: return "Mouse";
        case Kind::PadButton: return std::string(kPad) + std::string(PadButtonName(PadButton(s.code[0])));
        case Kind::PadTrigger: return std::string(kPad) + std::string(kSides[s.code[0] & 1]) + "Trigger";
        case Kind::PadStick: return std::string(kPad) + std::string(kSides[s.code[0] & 1]) + "Stick";
        case Kind::PadStickDirection:
            return std::string(kPad) + std::string(kSides[s.code[0] & 1]) + "Stick" +
                   std::string(kDirections[s.code[1] & 3]);
    }
    return "";
}

// The kind in bits 24 to 27, then four codes of 6 bits.
static_assert(std::size_t(Key::Count) <= 64, "a key takes 6 bits in the stored bindings");
// The first code takes the lowest six bits. A stick's direction with side 1 and direction 2 has
// the low bits 1 + (2 << 6) = 129, with its kind above them.
std::int32_t SourceCode(const Source& s) {
    std::int32_t v = std::int32_t(s.kind) << 24;
    for (int i = 0; i < 4; ++i) v |= std::int32_t(s.code[std::size_t(i)] & 0x3f) << (6 * i);
    return v;
}

bool SourceFromCode(std::int32_t code, Source& out) {
    // Negative numbers are refused first, among them the -1 that Load passes as its fallback; the
    // test after this one refuses bits above the kind.
    if (code < 0) return false;
    Source s;
    if (code >> 28) return false;
    s.kind = Kind(code >> 24);
    for (int i = 0; i < 4; ++i) s.code[std::size_t(i)] = std::uint8_t((code >> (6 * i)) & 0x3f);
    // Only what a name could have given: the name must read back as the same source.
    Source back;
    // The kind is checked before SourceName sees it. The round trip then catches codes out of
    // range: a trigger with side 2 is named "Pad LeftTrigger" because of the mask, reads back as
    // side 0 and is refused.
    if (s.kind == Kind::None || s.kind > Kind::PadStickDirection || !ParseSource(SourceName(s), back) || !(back == s))
        return false;
    out = s;
    return true;
}

// The built-in table goes in without a conflict check, so whoever edits it must keep the sources
// of one context apart. The same key in play and menu is fine, as with Escape for Pause and Back.
Bindings::Bindings() {
    auto set = [&](Action a, std::vector<Source> s) { mSources[std::size_t(a)] = std::move(s); };
    set(Action::Move, {Keys4(Key::W, Key::A, Key::S, Key::D), Keys4(Key::Up, Key::Left, Key::Down, Key::Right),
                       Make(Kind::PadStick, 0)});
    set(Action::Look, {Make(Kind::MouseMotion), Make(Kind::PadStick, 1)});
    set(Action::Jump, {KeySource("Space"), Pad(PadButton::A)});
    set(Action::Run, {KeySource("Left Shift"), Pad(PadButton::LeftStickPress)});
    set(Action::Crouch, {KeySource("C"), Pad(PadButton::B)});
    set(Action::Fire, {Make(Kind::MouseButton, 0), KeySource("Left Ctrl"), Make(Kind::PadTrigger, 1)});
    set(Action::Aim, {Make(Kind::MouseButton, 1), Make(Kind::PadTrigger, 0)});
    set(Action::Reload, {KeySource("R"), Pad(PadButton::X)});
    set(Action::Melee, {KeySource("F"), Pad(PadButton::RightShoulder)});
    set(Action::Switch, {KeySource("Q"), Pad(PadButton::Y)});
    set(Action::Interact, {KeySource("E"), Pad(PadButton::LeftShoulder)});
    set(Action::Pause, {KeySource("Escape"), Pad(PadButton::Start)});
    set(Action::MapTurn, {KeySource("M")});
    set(Action::MapNorth, {KeySource("N")});
    set(Action::Binoculars, {KeySource("B"), Pad(PadButton::DpadUp)});
    set(Action::Map, {KeySource("M"), Pad(PadButton::Back)});
    set(Action::Up, {KeySource("Up"), KeySource("W"), Pad(PadButton::DpadUp), Make(Kind::PadStickDirection, 0, 0)});
    set(Action::Down,
        {KeySource("Down"), KeySource("S"), Pad(PadButton::DpadDown), Make(Kind::PadStickDirection, 0, 1)});
    set(Action::Left,
        {KeySource("Left"), KeySource("A"), Pad(PadButton::DpadLeft), Make(Kind::PadStickDirection, 0, 2)});
    set(Action::Right,
        {KeySource("Right"), KeySource("D"), Pad(PadButton::DpadRight), Make(Kind::PadStickDirection, 0, 3)});
    set(Action::Press, {KeySource("Return"), KeySource("Space"), Pad(PadButton::A)});
    set(Action::Back, {KeySource("Escape"), KeySource("Backspace"), Pad(PadButton::B)});
    // Has to follow the last set(), or the defaults would lack what came after.
    mDefaults = mSources;
}

// Returns the message for the first clash, or an empty text when there is none. Binding "W" to
// jump is refused because move holds "W/A/S/D" in the same context. The action's own other slots
// are compared too, so it cannot hold one source twice.
std::string Bindings::Conflict(const Table& t, Action a, const Source& s, std::size_t ignoreSlot) {
    const InputContext context = ContextOf(a);
    for (std::size_t i = 0; i < kActionCount; ++i) {
        if (ContextOf(Action(i)) != context || SharesSources(Action(i), a)) continue;
        const auto& list = t[i];
        for (std::size_t j = 0; j < list.size(); ++j) {
            // The slot about to be replaced must not clash with its successor. SIZE_MAX matches no
            // slot, so that value compares them all.
            if (Action(i) == a && j == ignoreSlot) continue;
            if (!Overlap(list[j], s)) continue;
            return SourceName(s) + " is already bound to " + std::string(kActionNames[i]) + " (" + SourceName(list[j]) +
                   ") in " + std::string(ContextName(context));
        }
    }
    return {};
}

std::string Bindings::Conflict(Action a, const Source& s, std::size_t ignoreSlot) const {
    return Conflict(mSources, a, s, ignoreSlot);
}

// Actions without a source are listed too, with an empty list. A source's position in its entry is
// the slot that Rebind and Unbind take.
std::vector<Bindings::Entry> Bindings::List() const {
    std::vector<Entry> out;
    for (std::size_t i = 0; i < kActionCount; ++i) {
        Entry e{Action(i), kActionNames[i], ContextOf(Action(i)), {}};
        for (const Source& s : mSources[i]) e.sources.push_back(SourceName(s));
        out.push_back(std::move(e));
    }
    return out;
}

// A slot equal to the list's length appends; a higher one is refused. All checks come before the
// change, so a failure leaves the bindings as they were and `error` is set only then.
bool Bindings::Rebind(Action a, std::size_t slot, std::string_view sourceName, std::string& error) {
    if (a >= Action::Count) {
        error = "no such action";
        return false;
    }
    auto& list = mSources[std::size_t(a)];
    if (slot > list.size()) {
        error = std::string(ActionName(a)) + " has no binding " + std::to_string(slot);
        return false;
    }
    Source s;
    if (!ParseSource(sourceName, s)) {
        error = "\"" + std::string(sourceName) + "\" is no key, button or stick";
        return false;
    }
    if (!Accepts(a, s)) {
        error = std::string(ActionName(a)) + " cannot take " + std::string(sourceName);
        return false;
    }
    if (std::string why = Conflict(a, s, slot); !why.empty()) {
        error = why;
        return false;
    }
    if (slot == list.size()) list.push_back(s);
    else list[slot] = s;
    return true;
}

// Later sources move down one slot, so slot numbers taken from an earlier List() no longer fit.
// The list may become empty.
bool Bindings::Unbind(Action a, std::size_t slot) {
    if (a >= Action::Count) return false;
    auto& list = mSources[std::size_t(a)];
    if (slot >= list.size()) return false;
    list.erase(list.begin() + std::ptrdiff_t(slot));
    return true;
}

namespace {
std::string PrefKey(std::size_t action) { return "Bind." + std::string(kActionNames[action]); }
// Bounds the loop in Load when the stored count is damaged.
constexpr std::int32_t kMaxStored = 16;  // sources per action read back from the store
}  // namespace

void Bindings::Save(Preferences& prefs) const {
    // Only what changed is written: each write saves the whole store.
    auto put = [&](const std::string& key, std::int32_t v) {
        // HasKey matters for a count of 0: a missing key also reads as 0, and without the test an
        // action with no sources would not be recorded, so Load would skip it.
        if (!prefs.HasKey(key) || prefs.GetInt(key, 0) != v) prefs.SetInt(key, v);
    };
    for (std::size_t i = 0; i < kActionCount; ++i) {
        const auto& list = mSources[i];
        // The count goes under "Bind.jump" and the sources under "Bind.jump.0", "Bind.jump.1" and
        // so on. When a list has become shorter, the old items past the count stay in the store,
        // and Load does not read them.
        put(PrefKey(i), std::int32_t(list.size()));
        for (std::size_t j = 0; j < list.size(); ++j) put(PrefKey(i) + "." + std::to_string(j), SourceCode(list[j]));
    }
}

void Bindings::Load(const Preferences& prefs) {
    for (std::size_t i = 0; i < kActionCount; ++i) {
        const std::string key = PrefKey(i);
        // An action that was never stored keeps its present bindings, whereas a stored count of 0
        // empties it.
        if (!prefs.HasKey(key)) continue;
        const std::int32_t n = prefs.GetInt(key, 0);
        std::vector<Source> list;
        bool ok = n >= 0 && n <= kMaxStored;
        for (std::int32_t j = 0; ok && j < n; ++j) {
            const std::string item = key + "." + std::to_string(j);
            Source s;
            // One missing, unreadable or unsuitable item rejects the action's whole list; a part
            // of it is never used.
            ok = prefs.HasKey(item) && SourceFromCode(prefs.GetInt(item, -1), s) && Accepts(Action(i), s);
            if (ok) list.push_back(s);
        }
        // A copy, so that mSources stays untouched until the list has passed. The action's own row
        // starts empty and grows with each source, which lets a stored list that repeats a source
        // clash with itself.
        Table trial = mSources;
        trial[i].clear();
        for (std::size_t j = 0; ok && j < list.size(); ++j) {
            ok = Conflict(trial, Action(i), list[j], SIZE_MAX).empty();
            trial[i].push_back(list[j]);
        }
        if (!ok) {
            Log("bindings: the stored bindings of " + std::string(kActionNames[i]) + " are damaged or clash; keeping " +
                (mSources[i].empty() ? std::string("none") : SourceName(mSources[i].front())));
            // Refuses this action alone; the loop goes on with the next one.
            continue;
        }
        mSources[i] = std::move(list);
    }
}

// ---- the file ----

namespace {

// Walks the text a character at a time for the parser and counts the lines it passed.
struct LineCountingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    const char* p = nullptr;
    // A pointer, so that copies the parser makes of the iterator share one count with Parse. It
    // must be set before the first increment.
    int* line = nullptr;
    reference operator*() const { return *p; }
    LineCountingIterator& operator++() {
        if (*p == '\n') ++*line;
        ++p;
        return *this;
    }
    LineCountingIterator operator++(int) {
        auto old = *this;
        ++*this;
        return old;
    }
    bool operator==(const LineCountingIterator& o) const { return p == o.p; }
    bool operator!=(const LineCountingIterator& o) const { return p != o.p; }
};

using json = nlohmann::json;

// Reads {"context": {"action": ["source", ...]}} straight from the parser's events, so that
// every refusal names the line where the parser stood.
class BindingsReader : public nlohmann::json_sax<json> {
public:
    // Keeps references to both arguments, so they must outlive the reader. The line is read when a
    // refusal is written and is then the line the parser has reached.
    BindingsReader(const int& line, std::string& error) : mLine(line), mError(error) {}
    Bindings::Table table{};  // filled as the file is read
    bool haveContext[2] = {false, false};

    bool null() override { return Wrong("null"); }
    bool boolean(bool) override { return Wrong("true or false"); }
    bool number_integer(number_integer_t) override { return Wrong("a number"); }
    bool number_unsigned(number_unsigned_t) override { return Wrong("a number"); }
    bool number_float(number_float_t, const string_t&) override { return Wrong("a number"); }
    bool binary(binary_t&) override { return Wrong("binary data"); }

    bool string(string_t& val) override {
        // A text is valid only as an item of an action's list; elsewhere Wrong picks the message
        // by depth.
        if (mDepth != 3 || !mInList) return Wrong("a text");
        Source s;
        const std::string where = " of " + std::string(ActionName(mAction));
        if (!ParseSource(val, s))
            return Fail("\"" + val + "\"" + where + " is no key, mouse button, pad button or stick");
        if (!Accepts(mAction, s))
            return Fail("\"" + val + "\"" + where +
                        (IsVectorAction(mAction) ? " is no direction (keys W/A/S/D, a stick" +
                                                       std::string(mAction == Action::Look ? ", Mouse)" : ")")
                                                 : " is no button (a stick's direction: Pad LeftStickUp)"));
        // Compares with what has been read so far, this list included, so of two clashing sources
        // the later one is reported, with its line.
        std::string why = Bindings::ConflictIn(table, mAction, s);
        if (!why.empty()) return Fail(why);
        table[std::size_t(mAction)].push_back(s);
        return true;
    }

    bool start_object(std::size_t) override {
        if (mDepth > 1) return Wrong("an object");
        ++mDepth;
        // Duplicates are looked for within one object: a new context starts with no keys, while
        // the outer object's keys remain and catch a second "play".
        mKeys[mDepth - 1].clear();
        return true;
    }
    bool end_object() override {
        --mDepth;
        return true;
    }
    bool key(string_t& val) override {
        // The parser itself reports repeated keys without complaint, and a second list for an
        // action would be added to the first.
        if (std::find(mKeys[mDepth - 1].begin(), mKeys[mDepth - 1].end(), val) != mKeys[mDepth - 1].end())
            return Fail("\"" + val + "\" is given twice");
        mKeys[mDepth - 1].push_back(val);
        if (mDepth == 1) {
            if (val == "play") mContext = InputContext::Play;
            else if (val == "menu") mContext = InputContext::Menu;
            else return Fail("unknown context \"" + val + "\" (play, menu)");
            haveContext[int(mContext)] = true;
            return true;
        }
        mAction = ActionFromName(val);
        // A known action in the wrong context is refused as well: "jump" under "menu" gets the
        // list of menu actions.
        if (mAction == Action::Count || ContextOf(mAction) != mContext) {
            std::string known;
            for (std::size_t i = 0; i < kActionCount; ++i)
                if (ContextOf(Action(i)) == mContext)
                    known += (known.empty() ? "" : ", ") + std::string(kActionNames[i]);
            return Fail("unknown action \"" + val + "\" in " + std::string(ContextName(mContext)) + " (" + known + ")");
        }
        return true;
    }
    bool start_array(std::size_t) override {
        if (mDepth != 2 || mInList) return Wrong("a list");
        mInList = true;
        ++mDepth;
        return true;
    }
    bool end_array() override {
        mInList = false;
        --mDepth;
        return true;
    }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception&) override {
        return Fail("syntax error near \"" + token + "\"");
    }

private:
    // Words the refusal by where the parser stands: a number gives one message in place of a
    // context and another in place of a list. Returns false like Fail, so handlers can return it
    // directly.
    bool Wrong(const std::string& what) {
        if (mDepth == 0) return Fail("the file is one object of contexts");
        if (mDepth == 1) return Fail("a context is an object of actions, not " + what);
        if (mDepth == 2)
            return Fail("the bindings of " + std::string(ActionName(mAction)) + " are a list of names, not " + what);
        return Fail("a binding of " + std::string(ActionName(mAction)) + " is a name, not " + what);
    }
    // Keeps the first message. The false it returns, passed on by the handler, stops the parser.
    bool Fail(const std::string& why) {
        if (mError.empty()) mError = std::to_string(mLine) + ": " + why;
        return false;
    }
    const int& mLine;
    std::string& mError;
    // 0 before the outer object, 1 among the contexts, 2 among a context's actions, 3 inside a
    // list of sources. Objects open only at 0 and 1, which keeps the index mDepth - 1 within the
    // two rows of mKeys.
    int mDepth = 0;
    bool mInList = false;
    InputContext mContext = InputContext::Play;
    Action mAction = Action::Count;
    std::vector<std::string> mKeys[2];
};

}  // namespace

std::string Bindings::ConflictIn(const Table& t, Action a, const Source& s) { return Conflict(t, a, s, SIZE_MAX); }

// On failure `out` is untouched and `error` begins with the file's name, followed by the line when
// the reading itself failed.
bool Bindings::Parse(std::string_view text, const std::string& file, Bindings& out, std::string& error) {
    int line = 1;
    std::string why;
    BindingsReader reader(line, why);
    LineCountingIterator first{text.data(), &line}, last{text.data() + text.size(), &line};
    // The parser wants the whole text to be one JSON value, so anything but blanks after the
    // closing brace is a syntax error.
    const bool ok = json::sax_parse(first, last, &reader) && why.empty();
    if (!ok) {
        error = file + ":" + (why.empty() ? std::to_string(line) + ": cannot be read" : why);
        return false;
    }
    // Without these the player cannot move or look around in a level.
    if (!reader.haveContext[int(InputContext::Play)]) {
        error = file + ": no \"play\" context: the player could not move";
        return false;
    }
    // Catches both an action left out and one given an empty list. Other actions may have no
    // source, and the whole "menu" context may be absent.
    for (Action a : {Action::Move, Action::Look})
        if (reader.table[std::size_t(a)].empty()) {
            error = file + ": \"" + std::string(ActionName(a)) +
                    "\" of \"play\" has no binding: the player could not " +
                    (a == Action::Move ? "move" : "look around");
            return false;
        }
    // Replaces the table rather than merging: an action the file leaves out ends up with no
    // source, not with its built-in one.
    out.mSources = reader.table;
    out.mDefaults = reader.table;
    return true;
}

}  // namespace engine
