#pragma once
// Gamepads through SDL's game controller interface: its built-in mapping database and more
// mappings from a file in the SDL_GameControllerDB layout (one "GUID,name,mapping..." a line),
// pads plugged in and out while the game runs, their state written into the input's pad slots
// each frame, and rumble where a pad has motors.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/input/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Gamepads {
public:
    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's game controller subsystem, adds the mappings of `mappingFile` when it exists
    // and opens the pads already plugged in. False and why when SDL cannot start it.
    bool Open(const std::filesystem::path& mappingFile, std::string& error);
    bool IsOpen() const { return mOpen; }
    // Adds mappings from text, a mapping a line ('#' comments and empty lines skipped; lines for
    // another platform skipped). A line SDL refuses is logged with `file` and its line number.
    // Returns the number of mappings added.
    static int AddMappings(std::string_view text, const std::string& file);

    // A plug or unplug event; true when it was one.
    bool HandleEvent(const SDL_Event& e);
    // Writes each slot's buttons and axes into the input (an empty slot as unplugged).
    void Feed(Input& input) const;
    // Starts the rumble the game asked for on every pad that has it.
    void Rumble(const RumbleRequest& request);
    int Count() const;

private:
    void Plug(int deviceIndex);
    void Unplug(int instanceId);
    bool mOpen = false;
    struct Slot {
        _SDL_GameController* pad = nullptr;
        int instance = -1;
    };
    std::array<Slot, Input::kMaxPads> mSlots{};
};

}  // namespace engine
