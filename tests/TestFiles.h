/*
 * Gives tests a folder of their own that lives as long as its TempDir, and moves whole files in
 * and out of strings in binary mode, so line endings stay as written.
 */
#pragma once
// Files for tests: a fresh folder removed afterwards, and whole-file text reads and writes.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sauria-test-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so the pattern holds the real
        // path afterwards.
        if (mkdtemp(pattern.data()) != nullptr) mPath = pattern;
    }
    ~TempDir() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteText(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
