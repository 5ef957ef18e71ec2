#pragma once
// The game's content folder: the build list, scene files, template files, animation controllers
// and sound and mesh recipes.
// Scene and template files are JSON; components come from the registry and their fields from
// their declarations. A bad file is refused whole, with a message naming the file, the object
// path and the field.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimController.h"
#include "engine/core/World.h"
#include "engine/input/Bindings.h"

namespace engine {

class Content {
public:
    explicit Content(std::filesystem::path folder) : mFolder(std::move(folder)) {}
    ~Content();

    // Reads the build list ("build.json"), the sound recipes ("sounds.json") and the mesh
    // recipes ("meshes.json") into the clip and mesh libraries, and the bindings ("input.json").
    bool Open(std::string& error);
    const std::vector<std::string>& BuildList() const { return mBuildList; }
    const std::filesystem::path& Folder() const { return mFolder; }

    // Hooks this content into a world: scene loads and template copies go through it.
    void Attach(World& world);

    // Builds the scene "scenes/<name>.json" as staged roots; false and the message if refused.
    bool BuildScene(World& world, const std::string& name, std::vector<Object*>& roots, std::string& error);
    // Builds objects from JSON text as staged roots (tests, tools). `file` names it in messages.
    bool BuildFromText(World& world, std::string_view text, const std::string& file, std::vector<Object*>& roots,
                       std::string& error);
    // A template file (path relative to the folder), read and checked once, then cached.
    bool LoadTemplate(const std::string& path, TemplateRef& out, std::string& error);
    // An animation controller file (path relative to the folder), read and checked once, then
    // shared by every animator that names it.
    bool LoadController(const std::string& path, ControllerRef& out, std::string& error);

    struct Impl;

private:
    bool OpenSounds(std::string& error);
    bool OpenMeshes(std::string& error);
    bool OpenBindings(std::string& error);
    std::filesystem::path mFolder;
    std::vector<std::string> mBuildList;
    bool mQueriesHitTriggers = true;
    Bindings mBindings;  // the game's own physics setting, from build.json
    std::map<std::string, std::shared_ptr<const TemplateDesc>> mTemplates;
    std::map<std::string, std::shared_ptr<const AnimController>> mControllers;
    std::vector<std::string> mLoading;   // templates being checked, outermost first
    std::unique_ptr<World> mPrototypes;  // holds the templates' prototypes, never run
};

// Registers the engine's own component types (UI, audio, clip player).
void RegisterEngineComponents();

// The prototype a template is copied from, to read its designer values without a copy; null for
// an unset reference or once its content is gone. Never run, never to be changed.
const Object* TemplatePrototype(const TemplateRef& t);

}  // namespace engine
