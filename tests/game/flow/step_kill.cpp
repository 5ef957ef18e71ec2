// The kill harness of the steps that change both saved files at once: a purchase in the shop
// (the money in prefs.txt, the weapon in playerInfo.dat) and a choice of weapon (selectedWeapon
// in playerInfo.dat, CurrentWeapon in prefs.txt). It starts a worker that does the step over and over
// with the game's own code, kills it with SIGKILL at a random moment, and lets the next worker,
// a new run opening the same data folder, check that the step happened whole or not at all.
//
//   step_kill harness DATA STEP KILLS SEED   STEP: buy or choose
//   step_kill work DATA STEP                 check, then do the step until killed
//   step_kill check DATA STEP                check once
//
// One short-lived process per kill keeps a kill cheap: a worker sets up a world of two objects
// and no content, so it starts in a few milliseconds.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/content/Content.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileStep.h"
#include "engine/storage/Preferences.h"
#include "game/Game.h"
#include "game/flow/MoneyManager.h"
#include "game/common/Names.h"
#include "game/common/SaveManager.h"
#include "game/flow/WeaponsSelection.h"

namespace fs = std::filesystem;
using game::MoneyManager;
using game::SaveManager;
using game::WeaponsSelection;

namespace {

constexpr int kExitBroken = 3;
const std::vector<int> kPrices = {0, 250, 400, 650, 900, 1200};
const int kAllPrices = 3400;

// What a run finds when it opens the data folder; the step's invariant over it.
struct Run {
    explicit Run(const fs::path& data) : prefs(data / "prefs.txt") {
        engine::Statics::Get().ResetAll();
        if (auto s = engine::CreateDataFolder(data); !s.ok) {
            std::fprintf(stderr, "step_kill: %s\n", s.error.c_str());
            std::exit(1);
        }
        prefs.Open();
        world.Lend(prefs);
        world.SetDataFolder(data.string());
        store = &world.Create("PlayerData").Add<SaveManager>();
        engine::Object& o = world.Create("Shop");
        for (std::size_t i = 0; i < kPrices.size(); ++i) world.Create("Model" + std::to_string(i), &o);
        shop = &o.Add<WeaponsSelection>();
        shop->weaponPrices = kPrices;
        shop->weaponNames.assign(kPrices.size(), "W");
        MoneyManager::totalMoneys = prefs.GetInt(game::pref::kMoneys, 0);
        world.Frame(1.0 / 60.0);
    }

    int Moneys() const { return prefs.GetInt(game::pref::kMoneys, 0); }
    int OwnedValue() const {
        int value = 0;
        for (std::size_t i = 0; i < kPrices.size(); ++i)
            if (store->OwnsWeapon(int(i))) value += kPrices[i];
        return value;
    }

    // Empty when the invariant holds, else what is wrong.
    std::string Broken(const std::string& step) const {
        char text[160] = "";
        if (step == "buy" && Moneys() + OwnedValue() != 0)
            std::snprintf(text, sizeof text, "money %d + owned weapons %d is not 0", Moneys(), OwnedValue());
        if (step == "choose" && prefs.GetInt(game::pref::kCurrentWeapon, 0) != store->selectedWeapon)
            std::snprintf(text, sizeof text, "CurrentWeapon %d but the player data chose %d",
                          prefs.GetInt(game::pref::kCurrentWeapon, 0), store->selectedWeapon);
        return text;
    }

    // One step, then whatever puts the loop back at its start.
    void Step(const std::string& step) {
        if (step == "buy") {
            if (OwnedValue() == kAllPrices) {
                // Everything owned: sold back as one step too, so that the loop goes on.
                store->weaponsUnlocked = SaveManager::DefaultWeapons();
                const engine::Preferences::Value refund[] = {{game::pref::kMoneys, 0}};
                store->SaveWith(prefs, refund);
                MoneyManager::totalMoneys = 0;
                return;
            }
            do shop->ChangeWeapon(1);
            while (store->OwnsWeapon(shop->currentWeapon));
            shop->BuyWeapon();
        } else if (step == "choose") {
            shop->ChangeWeapon(1);
            shop->SelectedWeapon();
        }
    }

    engine::Preferences prefs;
    engine::World world;
    SaveManager* store = nullptr;
    WeaponsSelection* shop = nullptr;
};

int Check(const fs::path& data, const std::string& step) {
    Run run(data);
    std::string broken = run.Broken(step);
    if (broken.empty()) return 0;
    std::fprintf(stderr, "step_kill: %s: %s\n", step.c_str(), broken.c_str());
    return kExitBroken;
}

int Work(const fs::path& data, const std::string& step, int readyFd) {
    Run run(data);
    if (std::string broken = run.Broken(step); !broken.empty()) {
        std::fprintf(stderr, "step_kill: %s: %s\n", step.c_str(), broken.c_str());
        return kExitBroken;
    }
    // Tells the harness that the steps begin, however long the start took (a sanitized build's).
    const char ready = 'r';
    if (write(readyFd, &ready, 1) != 1) return 1;
    close(readyFd);
    for (;;) run.Step(step);
}

int Harness(const char* self, const fs::path& data, const std::string& step, int kills, unsigned seed) {
    fs::remove_all(data);
    std::mt19937 random(seed);
    // Every other kill falls at a random moment from the worker's start (its check, and the end of
    // a step it finds cut short), the others at a random moment of its steps, counted from when
    // it says they begin: a step runs about a third of the time.
    std::uniform_int_distribution<int> delayMicros(0, 15000);
    int insideStep = 0;
    for (int k = 0; k < kills; ++k) {
        int ready[2];
        if (pipe(ready) != 0) {
            std::perror("step_kill: pipe");
            return 1;
        }
        pid_t pid = fork();
        if (pid < 0) {
            std::perror("step_kill: fork");
            return 1;
        }
        if (pid == 0) {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            execl(self, self, "work", data.c_str(), step.c_str(), fd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        if (k % 2 == 1) {
            char byte = 0;
            if (read(ready[0], &byte, 1) != 1) {
                // It ended before its steps: its check found the folder broken, or it failed.
                int status = 0;
                waitpid(pid, &status, 0);
                std::fprintf(stderr, "step_kill: kill %d of %d: the worker ended before its steps (status %d)\n", k + 1,
                             kills, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
                return WIFEXITED(status) && WEXITSTATUS(status) == kExitBroken ? kExitBroken : 1;
            }
        }
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status)) {
            std::fprintf(stderr, "step_kill: kill %d of %d: the worker ended by itself (status %d)\n", k + 1, kills,
                         WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            return 1;
        }
        if (fs::exists(data / engine::kStepRecordName)) ++insideStep;
    }
    int status = Check(data, step);
    std::printf("step_kill: %s: %d kills, %d of them with a step under way; %s\n", step.c_str(), kills, insideStep,
                status == 0 ? "every run found it whole" : "BROKEN");
    if (status != 0) return status;
    // With no kill inside a step the harness proved nothing.
    if (insideStep == 0) {
        std::fprintf(stderr, "step_kill: no kill fell inside a step\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::RegisterEngineComponents();
    game::RegisterGame();
    std::string mode = argc > 1 ? argv[1] : "";
    const bool known = argc > 3 && (std::string(argv[3]) == "buy" || std::string(argv[3]) == "choose");
    if (!known) mode.clear();
    if (mode == "harness" && argc == 6)
        return Harness(argv[0], argv[2], argv[3], std::atoi(argv[4]), unsigned(std::atoi(argv[5])));
    if (mode == "work" && argc == 5) return Work(argv[2], argv[3], std::atoi(argv[4]));
    if (mode == "check" && argc == 4) return Check(argv[2], argv[3]);
    std::fputs("usage: step_kill harness DATA STEP KILLS SEED | work DATA STEP READY_FD | check DATA STEP\n", stderr);
    return 2;
}
