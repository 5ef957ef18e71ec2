#pragma once
// `sauria --autoplay [LEVEL]`: the bot plays the story levels in order and then both hunts,
// reaching each through the menus as a player does (or loads the one level named), each until
// it is cleared or its game-time limit runs out, and prints a table of how it went.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game::bot {

struct LevelRun {
    std::string scene;
    bool hunt = false;
    bool stalk = false;       // the stalk hunt: no clock, played for `limitSeconds`
    double limitSeconds = 0;  // game time the level may take
};

struct LevelOutcome {
    std::string scene;
    double seconds = 0;  // game time played
    int shots = 0;
    float damage = 0;     // health points lost
    int score = 0;        // a hunt's score
    int kills = 0;        // creatures it killed
    int trophies = 0;     // trophies the scene kept
    int vitalsKills = 0;  // of them, those whose last hit was in the vitals
    bool passed = false;  // cleared within the limit; a hunt: scored above zero
    std::string result;   // "cleared", "scored", "timed out", "died", "no score", "refused", "N kills"
};

// The game-time limit of a story level (seconds): from the table, else the default.
double StoryLevelLimit(const std::string& scene);

// What `--autoplay ARG` plays: empty ARG, every story level then both hunts; a build index of
// a story level; a scene name (the stalk hunt for `kStalkSeconds`). False (and why) for
// anything else.
bool PlanAutoplay(const engine::World& world, const std::string& which, std::vector<LevelRun>& plan,
                  std::string& error);

// Plays each level of the plan; `frame` runs one frame and says whether to go on. With
// `throughMenus` each level is reached through the menus' buttons (and loaded directly only
// where they do not lead there, as a locked level); without, it is loaded directly. Returns
// the outcomes in plan order.
std::vector<LevelOutcome> RunAutoplay(engine::World& world, const std::vector<LevelRun>& plan,
                                      const std::function<bool()>& frame, bool throughMenus);

// The table: level, game seconds, shots fired, damage taken, result.
void PrintOutcomes(const std::vector<LevelOutcome>& outcomes, std::FILE* out);

// A new empty data folder under the temporary folder, so that a run given no data folder
// starts fresh and leaves the player's own saves alone; empty when none could be made.
std::filesystem::path FreshDataFolder();

// Game seconds the stalk hunt is played for, unless told otherwise.
constexpr double kStalkSeconds = 600;

// The whole of `--autoplay`: plan, play, print. With `forSeconds` above zero the plan is played
// again and again until that much wall-clock time has passed (a soak), each pass printing its
// table under "pass N"; the stalk hunt alone is played once, for `forSeconds` of game time.
// The exit status: 0 when every level of every pass passed (the stalk hunt: a kill).
int Autoplay(engine::World& world, const std::string& which, const std::function<bool()>& frame, double forSeconds = 0);

}  // namespace game::bot
