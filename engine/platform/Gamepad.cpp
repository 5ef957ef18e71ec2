/*
 * Keeps opened SDL controllers in a fixed row of slots and copies their state into the input. Open
 * has to succeed before device events are taken; from then on Plug fills the first free slot and
 * Unplug empties it. The slot's index is the pad number that Feed hands to the input, so a pad
 * keeps its number until it is unplugged.
 */
#include "engine/platform/Gamepad.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"

namespace engine {

namespace {
constexpr std::size_t kMaxMappingFile = 4 << 20;  // bytes; SDL's own database is about 200 KB
}

Gamepads::~Gamepads() {
    if (!mOpen) return;
    // Pads are closed before the subsystem that owns them shuts down.
    for (Slot& s : mSlots)
        if (s.pad) SDL_GameControllerClose(s.pad);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::Open(const std::filesystem::path& mappingFile, std::string& error) {
    if (mOpen) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("no gamepads: ") + SDL_GetError();
        return false;
    }
    mOpen = true;
    std::error_code ec;
    // Mappings go in before the pads are looked at, because SDL_IsGameController only accepts
    // devices that have one. A missing or unreadable file does not make Open fail.
    if (!mappingFile.empty() && std::filesystem::exists(mappingFile, ec)) {
        std::string text, why;
        if (ReadWholeText(mappingFile, kMaxMappingFile, text, why)) AddMappings(text, mappingFile.string());
        else Log("gamepads: " + why + "; not read");
    }
    // Pads already plugged in arrive as added events too; opening them twice is harmless.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) Plug(i);
    return true;
}

int Gamepads::AddMappings(std::string_view text, const std::string& file) {
    int added = 0, lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        std::size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        // Cuts the line off the front; the last one may lack a newline, and then nothing is left
        // and the loop ends.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Files with Windows line ends leave a carriage return here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        const std::size_t platform = line.find("platform:");
        // "platform:" is 9 characters long, so this compares what follows it. A line for Windows
        // is skipped, while one that names no platform is kept.
        if (platform != std::string::npos && line.compare(platform + 9, 5, "Linux") != 0) continue;
        // SDL returns 1 for a new mapping and 0 for an updated one, so both count as added.
        if (SDL_GameControllerAddMapping(line.c_str()) < 0) {
            Log("gamepads: " + file + ":" + std::to_string(lineNumber) + ": mapping skipped (" + SDL_GetError() + ")");
            continue;
        }
        ++added;
    }
    return added;
}

void Gamepads::Plug(int deviceIndex) {
    // A device index shifts as pads come and go; the instance id stays with the pad, and removal
    // events carry it.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad opened by Open is announced again by its added event and must not take a second slot.
    for (const Slot& s : mSlots)
        if (s.pad && s.instance == id) return;
    auto free = std::find_if(mSlots.begin(), mSlots.end(), [](const Slot& s) { return !s.pad; });
    if (free == mSlots.end()) return;  // more pads than slots: the first ones play
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log(std::string("gamepads: cannot open a pad: ") + SDL_GetError());
        return;
    }
    *free = {pad, id};
    const char* name = SDL_GameControllerName(pad);
    Log(std::string("gamepads: ") + (name ? name : "a pad") + " plugged in");
}

void Gamepads::Unplug(int instanceId) {
    for (Slot& s : mSlots) {
        if (!s.pad || s.instance != instanceId) continue;
        SDL_GameControllerClose(s.pad);
        s = {};
    }
}

bool Gamepads::HandleEvent(const SDL_Event& e) {
    if (!mOpen) return false;
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added event this is a device index, for a removed one an instance id.
        Plug(e.cdevice.which);
        return true;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        Unplug(e.cdevice.which);
        return true;
    }
    return false;
}

void Gamepads::Feed(Input& input) const {
    for (std::size_t i = 0; i < mSlots.size(); ++i) {
        GamepadState state;
        if (SDL_GameController* pad = mSlots[i].pad) {
            state.connected = true;
            // Slot buttons and axes follow the order of SDL's enums.
            for (std::size_t b = 0; b < GamepadState::kButtons; ++b)
                state.buttons[b] = SDL_GameControllerGetButton(pad, SDL_GameControllerButton(b)) != 0;
            // SDL's axes run from -32768 to 32767, so the lowest value would fall just below -1
            // without the clamp.
            for (std::size_t a = 0; a < GamepadState::kAxes; ++a)
                state.axes[a] = std::clamp(float(SDL_GameControllerGetAxis(pad, SDL_GameControllerAxis(a))) / 32767.0f,
                                           -1.0f, 1.0f);
        }
        // Empty slots are written too, so an unplugged pad does not leave buttons held.
        input.SetPad(int(i), state);
    }
}

void Gamepads::Rumble(const RumbleRequest& r) {
    // Capped at 10 seconds and turned into milliseconds: 0.25 gives 250. The strengths count from
    // 0 to 1, so 0.5 becomes 32767.
    const Uint32 ms = Uint32(std::clamp(r.seconds, 0.0, 10.0) * 1000);
    for (const Slot& s : mSlots)
        if (s.pad) SDL_GameControllerRumble(s.pad, Uint16(r.low * 0xFFFF), Uint16(r.high * 0xFFFF), ms);
}

int Gamepads::Count() const {
    return int(std::count_if(mSlots.begin(), mSlots.end(), [](const Slot& s) { return s.pad != nullptr; }));
}

}  // namespace engine
