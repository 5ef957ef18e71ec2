#pragma once
// Pictures the game makes while it runs (the map page's), by name: raw images and images name
// them as they name the procedural ones. Setting a name again replaces its picture from the next
// drawn frame.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/WorldModule.h"
#include "engine/render/Image.h"

namespace engine {

class RuntimePictures : public WorldModule {
public:
    // Copies the picture in; a picture of the same size takes no new memory.
    void Set(std::string_view name, const Picture& picture) {
        auto it = mEntries.find(name);
        if (it == mEntries.end()) it = mEntries.emplace(std::string(name), Entry{}).first;
        Entry& e = it->second;
        e.picture.width = picture.width;
        e.picture.height = picture.height;
        e.picture.rgba.assign(picture.rgba.begin(), picture.rgba.end());
        ++e.revision;
    }
    // The picture of that name and its revision (grows with each Set), or nullptr.
    const Picture* Find(std::string_view name, int& revision) const {
        auto it = mEntries.find(name);
        if (it == mEntries.end()) return nullptr;
        revision = it->second.revision;
        return &it->second.picture;
    }

private:
    struct Entry {
        Picture picture;
        int revision = 0;
    };
    std::map<std::string, Entry, std::less<>> mEntries;
};

}  // namespace engine
