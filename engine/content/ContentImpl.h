#pragma once
// Inside the content loader: the steps shared by the files that build scenes, apply fields and
// read recipes. Only those files include it; the JSON type is forward-declared here, since the
// full library header is slow to compile.
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/Content.h"

namespace engine {

struct Content::Impl {
    using json = nlohmann::json;

    // Limits on what a file may nest; the walks below recurse once per level.
    static constexpr int kMaxTemplateDepth = 16;  // templates copied inside templates
    static constexpr int kMaxObjectDepth = 64;    // objects under objects in one file
    // Objects one scene file may make, its template copies' included: ample room over the
    // largest shipped scene (about 360) and over scenes of a few hundred thousand props.
    static constexpr std::size_t kMaxSceneObjects = 500000;

    struct Ctx {
        World& world;
        Content& content;
        std::string file;
        int depth = 0;
        std::vector<Object*> roots;
        // Reference fields, resolved once the whole file exists.
        std::vector<std::function<bool(Ctx&, std::string&)>> refs;
        // Components made from this file, checked once its references are resolved.
        std::vector<Component*> made;
        int objectDepth = 0;            // ancestors of the object being built, within this file
        std::vector<Component*> scene;  // every component made, for the checks of the whole file
        std::size_t objects = 0;        // objects made, template copies' included
        // The children of an object (null: the roots) that reference paths step through, while
        // references are resolved (the names are final by then). The first path looks through
        // them in turn; the second puts them by name, so that many paths through one list of
        // siblings cost one look at each, however long the list.
        struct Siblings {
            struct Named {
                Object* object = nullptr;  // the first of that name
                bool twice = false;        // another has the same name: a path through it is ambiguous
            };
            bool looked = false;
            bool named = false;
            std::unordered_map<std::string_view, Named> byName;
        };
        std::unordered_map<const Object*, Siblings> siblings;
    };

    // Files and JSON text.
    // False, and why, unless `path` is relative to the content folder and stays inside it.
    static bool InsideFolder(const std::string& path, std::string_view what, std::string& error);
    static bool ReadText(const std::filesystem::path& path, std::string& text, std::string& error);
    static bool Parse(std::string_view text, const std::string& file, json& out, std::string& error);
    // A value cut short for messages.
    static std::string Describe(const json& v);

    // The scene tree.
    static std::string Where(Ctx& c, Object& o, std::string_view field);
    // The object at `path` from the file's roots; nullptr and `why` when none, or two, are there.
    static Object* Resolve(Ctx& c, std::string_view path, std::string& why);
    static Object* BuildNode(Ctx& c, const json& node, Object* parent, std::string& error);
    static Object* BuildTemplateInstance(Ctx& c, const json& path, Object* parent, std::string& error);
    // Builds a template's prototype, a staged root, references resolved within the template.
    static Object* BuildPrototype(World& w, Content& content, const std::string& file, const json& root, int depth,
                                  std::string& error);
    static bool ResolveAll(Ctx& c, std::string& error);
    static bool ValidateAll(Ctx& c, std::string& error);
    // Each component's check against the whole scene file.
    static bool ValidateScene(Ctx& c, std::string& error);
    static bool BuildRoots(Ctx& c, const json& doc, std::vector<Object*>& roots, std::string& error);

    // JSON to fields.
    // A finite number that fits a float.
    static bool Number(const json& v, double& out);
    // A whole number from `low` to `high`, signed or not as the parser stored it.
    static bool Integer(const json& v, long long low, long long high, long long& out);
    // The levels of lists and objects in `v`, counted no further than `limit` + 1.
    static int ValueDepth(const json& v, int limit);
    static bool Floats(const json& v, std::size_t n, float* out);
    static bool ParseColor(const json& v, Color& c);
    static bool ParseArg(const json& v, ArgValue& arg);
    static bool ApplyComponent(Ctx& c, const json& node, Object& o, std::string& error);
    static bool ApplyTransform(Ctx& c, const json& node, Object& o, std::string& error);
};

}  // namespace engine
