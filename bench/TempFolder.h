#pragma once
// A fresh folder under the system's temporary one, removed with everything in it at the end;
// `path` is empty when none could be made.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sauria-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};
