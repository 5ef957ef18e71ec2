#pragma once
// The game's actions and the device inputs bound to them, per context: "play" (moving, looking,
// the weapons, pausing) and "menu" (walking the buttons of a menu). The bindings come from
// content/input.json, may be changed by the player and kept in the preferences store.
//
// The file: one object per context, each action a list of source names.
//
//     {"play": {"move": ["W/A/S/D", "Pad LeftStick"], "fire": ["Mouse0", "Pad RightTrigger"]},
//      "menu": {"press": ["Return", "Pad A"], "back": ["Escape", "Pad B"]}}
//
// Source names:
//   a key by its name ("R", "Space", "Left Shift", "Up");
//   "Mouse0", "Mouse1", "Mouse2" (left, right, middle button);
//   "Pad A" ... "Pad DpadUp" (a gamepad button, GamepadState.h), "Pad LeftTrigger", "Pad RightTrigger";
//   for a button action also "Pad LeftStickUp" (a stick pushed past half way: Up, Down, Left, Right);
//   for "move" "W/A/S/D" (four keys: up/left/down/right) and "Pad LeftStick";
//   for "look" "Mouse" (the mouse's motion) and "Pad RightStick" (a stick).
// Refused, naming the file and the line: a syntax error, a key given twice in one object, an
// unknown context or action, an unknown source name, a source the action cannot take, and a
// source (a key, a button, a stick) bound twice within one context; and, naming the file, a file
// without a "play" context or whose "move" or "look" has no source.
//
// API for a settings page:
//   List()              every action with its context and its sources' names, in a fixed order;
//   Rebind(a, slot, s)  replaces source `slot` of action `a` (slot == count adds one); refused,
//                       with the reason, when `s` is no source of that action or is bound to
//                       another action of the same context;
//   Unbind(a, slot)     removes one source;
//   ResetToDefaults()   back to the file's bindings (the built-in ones without a file);
//   Save(prefs)         writes "Bind.<action>" (the number of sources) and "Bind.<action>.<i>"
//                       (each source as a number) for every action;
//   Load(prefs)         takes the stored bindings of each action that has them; an action whose
//                       stored sources are damaged or clash with another is logged and keeps its
//                       own.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Preferences;

enum class Action : std::uint8_t {
    Move,
    Look,
    Jump,
    Run,
    Crouch,
    Fire,
    Aim,
    Reload,
    Melee,
    Switch,
    Interact,
    Pause,
    MapTurn,
    MapNorth,
    Binoculars,
    Map,  // the map page
    Up,
    Down,
    Left,
    Right,
    Press,
    Back,
    Count
};
enum class InputContext : std::uint8_t { Play, Menu };

constexpr std::size_t kActionCount = std::size_t(Action::Count);
// "move", "fire", "map_turn", "press"...; Count for an unknown name.
Action ActionFromName(std::string_view name);
std::string_view ActionName(Action a);
std::string_view ContextName(InputContext c);
InputContext ContextOf(Action a);
// Two actions that may take the same source: the map page's and the mini map's turning share M,
// and a scene holds one of the two.
bool SharesSources(Action a, Action b);
// Move and look give a direction; the others are held or not.
bool IsVectorAction(Action a);

struct Source {
    enum class Kind : std::uint8_t {
        None,
        Key,
        Keys4,
        MouseButton,
        MouseMotion,
        PadButton,
        PadTrigger,
        PadStick,
        PadStickDirection
    };
    Kind kind = Kind::None;
    // Key: [0] the key. Keys4: up, left, down, right. MouseButton: [0] 0..2. PadButton: [0] the
    // button. PadTrigger, PadStick: [0] 0 left, 1 right. PadStickDirection: [0] the stick, [1] 0
    // up, 1 down, 2 left, 3 right.
    std::array<std::uint8_t, 4> code{};
    bool operator==(const Source&) const = default;
};

// False when the name is no source.
bool ParseSource(std::string_view name, Source& out);
std::string SourceName(const Source& s);
// A source as one number for the preferences store, and back (false for a damaged number).
std::int32_t SourceCode(const Source& s);
bool SourceFromCode(std::int32_t code, Source& out);

class Bindings {
public:
    // The built-in bindings (the same as the shipped content/input.json).
    Bindings();
    // Reads a bindings file's text; false with "<file>:<line>: why". `out` is untouched then.
    static bool Parse(std::string_view text, const std::string& file, Bindings& out, std::string& error);

    const std::vector<Source>& Of(Action a) const { return mSources[std::size_t(a)]; }

    struct Entry {
        Action action;
        std::string_view name;
        InputContext context;
        std::vector<std::string> sources;
    };
    std::vector<Entry> List() const;
    bool Rebind(Action a, std::size_t slot, std::string_view sourceName, std::string& error);
    bool Unbind(Action a, std::size_t slot);
    void ResetToDefaults() { mSources = mDefaults; }
    void Save(Preferences& prefs) const;
    void Load(const Preferences& prefs);

    // Why `s` cannot be bound to `a` beside the context's other bindings; empty when it can.
    // `ignoreSlot` of `a` itself is left out of the check (the one being replaced).
    std::string Conflict(Action a, const Source& s, std::size_t ignoreSlot = SIZE_MAX) const;

    using Table = std::array<std::vector<Source>, kActionCount>;
    // The same check against a table being filled (the file's reader).
    static std::string ConflictIn(const Table& t, Action a, const Source& s);

private:
    static std::string Conflict(const Table& t, Action a, const Source& s, std::size_t ignoreSlot);
    Table mSources;
    Table mDefaults;
};

// Whether action `a` can take source `s` (a direction for move and look, a button otherwise).
bool Accepts(Action a, const Source& s);

}  // namespace engine
