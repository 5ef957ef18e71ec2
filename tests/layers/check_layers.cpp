// Checks the includes of engine/, game/ and app/ against the layers that the build links: a
// folder may include its own headers and those of the folders its library uses, directly or
// through them, and no two folders may include each other round a cycle.
//
//   check_layers SOURCE_ROOT LAYERS_FILE
//
// LAYERS_FILE has a line per library, "folder=library=used libraries" (an empty folder for a
// library that only gathers others). Prints each include the layers refuse and each cycle.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Library {
    std::string folder;
    std::vector<std::string> uses;
};

bool ReadLayers(const std::string& path, std::map<std::string, Library>& libraries, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        const auto a = line.find('='), b = line.find('=', a + 1);
        if (a == std::string::npos || b == std::string::npos) {
            error = path + ":" + std::to_string(number) + ": not folder=library=uses";
            return false;
        }
        Library lib{line.substr(0, a), {}};
        std::istringstream uses(line.substr(b + 1));
        for (std::string u; uses >> u;) lib.uses.push_back(u);
        libraries[line.substr(a + 1, b - a - 1)] = lib;
    }
    return true;
}

// The folders a library may include: its own and those of every library it uses, transitively.
std::set<std::string> Reach(const std::map<std::string, Library>& libraries, const std::string& name) {
    std::set<std::string> folders, seen;
    std::function<void(const std::string&)> visit = [&](const std::string& n) {
        if (!seen.insert(n).second) return;
        auto it = libraries.find(n);
        if (it == libraries.end()) return;  // a library of the system's
        if (!it->second.folder.empty()) folders.insert(it->second.folder);
        for (const std::string& u : it->second.uses) visit(u);
    };
    visit(name);
    return folders;
}

// Folders that include each other round a cycle: the strongly connected parts of more than one.
std::vector<std::vector<std::string>> Cycles(const std::map<std::string, std::set<std::string>>& edges) {
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> parts;
    int next = 0;
    std::function<void(const std::string&)> connect = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        if (auto it = edges.find(v); it != edges.end())
            for (const std::string& w : it->second) {
                if (!index.count(w)) {
                    connect(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        if (low[v] != index[v]) return;
        std::vector<std::string> part;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            part.push_back(w);
        } while (w != v);
        if (part.size() > 1) parts.push_back(part);
    };
    for (const auto& [v, _] : edges)
        if (!index.count(v)) connect(v);
    return parts;
}

}  // namespace

static int Check(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: check_layers SOURCE_ROOT LAYERS_FILE\n";
        return 2;
    }
    const fs::path root = argv[1];
    std::map<std::string, Library> libraries;
    std::string error;
    if (!ReadLayers(argv[2], libraries, error)) {
        std::cerr << error << "\n";
        return 2;
    }
    std::map<std::string, std::string> libraryOf;  // folder -> library
    for (const auto& [name, lib] : libraries)
        if (!lib.folder.empty()) libraryOf[lib.folder] = name;

    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::map<std::string, std::set<std::string>> edges;
    int refused = 0, files = 0, includes = 0;
    std::vector<fs::path> sources;
    for (const char* top : {"engine", "game", "app"})
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) sources.push_back(entry.path());
        }
    std::sort(sources.begin(), sources.end());
    for (const fs::path& path : sources) {
        ++files;
        const std::string file = fs::relative(path, root).generic_string();
        const std::string folder = fs::path(file).parent_path().generic_string();
        auto lib = libraryOf.find(folder);
        if (lib == libraryOf.end()) {
            std::cout << file << ": its folder " << folder << " is no library of the build\n";
            ++refused;
            continue;
        }
        const std::set<std::string> reach = Reach(libraries, lib->second);
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = m[1].str();
            if (target.find('/') == std::string::npos) continue;  // beside the file
            if (!fs::exists(root / target)) continue;             // not one of ours
            ++includes;
            const std::string to = fs::path(target).parent_path().generic_string();
            if (to == folder) continue;
            edges[folder].insert(to);
            if (!reach.count(to)) {
                std::cout << file << ":" << number << ": includes " << target << ", but " << lib->second
                          << " does not link " << (libraryOf.count(to) ? libraryOf[to] : to) << "\n";
                ++refused;
            }
        }
    }
    const auto cycles = Cycles(edges);
    for (const auto& part : cycles) {
        std::cout << "cycle:";
        for (const std::string& f : part) std::cout << " " << f;
        std::cout << "\n";
    }
    std::cout << files << " files, " << includes << " includes of our headers: " << refused << " against the layers, "
              << cycles.size() << " cycles between folders\n";
    return refused == 0 && cycles.empty() ? 0 : 1;
}

int main(int argc, char** argv) {
    try {
        return Check(argc, argv);
    } catch (const std::exception& e) {  // an unreadable folder, a bad path
        std::cerr << "check_layers: " << e.what() << "\n";
        return 2;
    }
}
