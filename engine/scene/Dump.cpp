/*
 * Turns the state of a running world into one indented JSON text. DumpState gathers the world's
 * own values, then the preferences and statics, then walks the objects and, inside each, its
 * components. Statics and component fields both go through SaveField, so a value looks the same in
 * either place.
 */
#include "engine/scene/Dump.h"

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Statics.h"
#include "engine/scene/FieldKinds.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Ui.h"

namespace engine {

using json = nlohmann::json;

namespace {

json Vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }

}  // namespace

std::string DumpState(World& w) {
    json d;
    d["scene"] = {{"name", w.SceneName()}, {"index", w.SceneIndex()}};
    d["time"] = {{"time", w.Time()}, {"realTime", w.RealTime()}, {"frameTime", w.FrameTime()},
                 {"timeScale", w.TimeScale()}, {"frame", w.FrameCount()}, {"physicsStep", w.PhysicsStep()}};
    // Starts as an empty object, so a world without preferences prints {} and not null.
    json prefs = json::object();
    if (w.HasPreferences())
        for (auto& [k, v] : w.Prefs().Values()) prefs[k] = v;
    d["preferences"] = prefs;
    json statics = json::object();
    for (auto& e : Statics::Get().Entries()) statics[std::string(e.name)] = SaveField(e.field);
    d["statics"] = statics;
    json objects = json::array();
    for (Object* o : w.AllObjects()) {
        json j;
        j["path"] = o->Path();
        j["tag"] = o->tag;
        j["shown"] = o->Shown();
        j["position"] = Vec(o->Position());
        j["rotation"] = Vec(o->Rotation().EulerAngles());
        // Only objects with a UiRect get this key; for others it is absent, not null.
        if (auto* r = o->Get<UiRect>()) {
            Rect s = r->ScreenRect();
            j["rect"] = json::array({s.x, s.y, s.width, s.height});
        }
        json comps = json::array();
        for (auto& c : o->Components()) {
            json fields = json::object();
            // TypeInfo lists the fields of the type; At ties each to this component before its
            // value is read.
            for (auto& f : TypeInfo::Of(*c).fields) fields[std::string(f.name)] = SaveField(TypeInfo::At(f, *c));
            comps.push_back({{"type", std::string(c->TypeName())}, {"enabled", c->Enabled()}, {"fields", fields}});
        }
        j["components"] = comps;
        objects.push_back(std::move(j));
    }
    d["objects"] = objects;
    return d.dump(1);
}

}  // namespace engine
