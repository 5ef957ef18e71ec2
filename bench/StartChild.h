#pragma once
// The start benchmarks time whole processes: the benchmark spawns itself with
// `--start-child=game|level|bare [--data-dir=PATH]` and that child does one start, reports on stdout and exits.
#include <string_view>

inline constexpr std::string_view kStartChildFlag = "--start-child=";
inline constexpr std::string_view kDataDirFlag = "--data-dir=";

// Does one start of `kind` ("game", "level": the game straight to level 1, or "bare") in this process and returns the exit code; the game
// keeps its preferences and saves in `dataDir`. Exits by itself once its lines are written.
int RunStartChild(std::string_view kind, std::string_view dataDir);
