/*
 * Runs the registered benchmarks, or, when the first argument starts with kStartChildFlag, hands
 * the process to RunStartChild and exits with its result.
 */
#include <string_view>

#include <benchmark/benchmark.h>

#include "LevelLoads.h"
#include "StartChild.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]).starts_with(kStartChildFlag)) {
        std::string_view dataDir;
        if (argc > 2 && std::string_view(argv[2]).starts_with(kDataDirFlag))
            dataDir = std::string_view(argv[2]).substr(kDataDirFlag.size());
        return RunStartChild(std::string_view(argv[1]).substr(kStartChildFlag.size()), dataDir);
    }
    // Must come before RunSpecifiedBenchmarks, which runs only what is already registered.
    RegisterLevelLoads();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
