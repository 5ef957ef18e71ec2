// Preferences files from outside: any bytes are read (or refused and moved aside), never a crash;
// what was read is written back and read again unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                                ("sauria-prefs-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / "prefs.txt";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    engine::Preferences prefs(file);
    engine::Status opened = prefs.Open();
    if (!opened.ok && opened.error.empty()) std::abort();  // a refusal always says why
    if (prefs.Values().empty()) return 0;
    // Save what was read (a write rewrites the whole file), then read it back.
    const auto values = prefs.Values();
    const auto& [key, value] = *values.begin();
    if (!prefs.SetInt(key, value).ok) return 0;
    engine::Preferences again(file);
    if (!again.Open().ok || again.Values() != values) std::abort();
    return 0;
}
