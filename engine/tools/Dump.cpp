/*
 * Gathers a world's state into one JSON document and returns it as text. DumpState fills the
 * sections in turn, and RenderSection supplies the one on drawing, counting the frame first if its
 * statistics are out of date. Component fields and process-wide values both go through SaveField,
 * so they come out in the same form.
 */
#include "engine/tools/Dump.h"

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Statics.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderScene.h"
#include "engine/content/FieldKinds.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Ui.h"

namespace engine {

using json = nlohmann::json;

namespace {

json Vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }

// What each camera drew in the last frame; a headless run, which draws nothing, counts the frame
// as a 1280x720 window would have drawn it.
json RenderSection(World& w) {
    RenderScene& scene = w.Module<engine::RenderScene>();
    // Statistics that carry another frame's number mean this frame was not drawn. Once a frame has
    // been drawn or counted under the current number, its figures are used as they stand.
    if (scene.Stats().frame != w.FrameCount()) {
        DrawList list;
        CountFrame(scene, list, 1280, 720, w.FrameCount());
    }
    json cameras = json::array();
    for (const CameraRenderStats& c : scene.Stats().cameras) {
        // The statistics name a camera by object id, so the path is looked up among the scene's
        // cameras; it stays empty if none has that id.
        std::string path;
        for (Camera* camera : scene.Cameras())
            if (camera->GetObject().Id() == c.cameraObjectId) path = camera->GetObject().Path();
        cameras.push_back({{"camera", path},
                           {"drawCalls", c.stats.drawCalls},
                           {"triangles", c.stats.triangles},
                           {"instances", c.stats.instances},
                           {"culled", c.stats.culled}});
    }
    return {{"frame", scene.Stats().frame}, {"cameras", cameras}};
}

}  // namespace

std::string DumpState(World& w) {
    json d;
    d["scene"] = {{"name", w.SceneName()}, {"index", w.SceneIndex()}};
    d["time"] = {{"time", w.Time()},           {"realTime", w.RealTime()}, {"frameTime", w.FrameTime()},
                 {"timeScale", w.TimeScale()}, {"frame", w.FrameCount()},  {"physicsStep", w.PhysicsStep()}};
    json prefs = json::object();
    // A world without the module still gets the key, with an empty object as its value.
    if (w.FindModule<engine::Preferences>())
        for (auto& [k, v] : w.Module<engine::Preferences>().Values()) prefs[k] = v;
    d["preferences"] = prefs;
    json statics = json::object();
    for (auto& e : Statics::Get().Entries()) statics[std::string(e.name)] = SaveField(e.field);
    d["statics"] = statics;
    d["render"] = RenderSection(w);
    json objects = json::array();
    for (Object* o : w.AllObjects()) {
        json j;
        j["path"] = o->Path();
        j["tag"] = o->tag;
        j["shown"] = o->Shown();
        j["position"] = Vec(o->Position());
        j["rotation"] = Vec(o->Rotation().EulerAngles());
        if (auto* r = o->Get<UiRect>()) {
            Rect s = r->ScreenRect();
            j["rect"] = json::array({s.x, s.y, s.width, s.height});
        }
        json comps = json::array();
        for (auto& c : o->Components()) {
            json fields = json::object();
            // The type's field list is shared by its components; At ties an entry to this one, so
            // that its own value is saved.
            for (auto& f : TypeInfo::Of(*c).fields) fields[std::string(f.name)] = SaveField(TypeInfo::At(f, *c));
            comps.push_back({{"type", std::string(c->TypeName())}, {"enabled", c->Enabled()}, {"fields", fields}});
        }
        j["components"] = comps;
        objects.push_back(std::move(j));
    }
    d["objects"] = objects;
    // The stated range of each number field of the types in the scene, as load messages say it.
    json ranges = json::object();
    for (Object* o : w.AllObjects())
        for (auto& c : o->Components()) {
            const std::string type(c->TypeName());
            for (auto& f : TypeInfo::Of(*c).fields)
                if (f.HasRange()) ranges[type + "." + std::string(f.name)] = f.RangeText();
        }
    d["ranges"] = ranges;
    return d.dump(1);
}

}  // namespace engine
