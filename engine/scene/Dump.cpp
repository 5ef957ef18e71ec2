#include "engine/scene/Dump.h"

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Ui.h"

namespace engine {

using json = nlohmann::json;

namespace {

json Vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }

json ArgJson(const ArgValue& a) {
    switch (a.index()) {
        case 1: return std::get<bool>(a);
        case 2: return std::get<int>(a);
        case 3: return std::get<float>(a);
        case 4: return std::get<std::string>(a);
        default: return nullptr;
    }
}

json FieldJson(const FieldInfo& f) {
    switch (f.kind) {
        case FieldKind::Bool:
        case FieldKind::BoolEntry: return GetBool(f);
        case FieldKind::Int: return *static_cast<int*>(f.ptr);
        case FieldKind::Float: return *static_cast<float*>(f.ptr);
        case FieldKind::Text: return *static_cast<std::string*>(f.ptr);
        case FieldKind::Vec2: { auto* v = static_cast<Vec2*>(f.ptr); return json::array({v->x, v->y}); }
        case FieldKind::Vec3: return Vec(*static_cast<Vec3*>(f.ptr));
        case FieldKind::Color: { auto* c = static_cast<Color*>(f.ptr); return json::array({c->r, c->g, c->b, c->a}); }
        case FieldKind::Enum: {
            int i = *static_cast<int*>(f.ptr);
            if (i >= 0 && std::size_t(i) < f.enumNames.size()) return f.enumNames[i];
            return i;
        }
        case FieldKind::Object: {
            Object* o = static_cast<Ref<Object>*>(f.ptr)->get();
            return o ? json(o->Path()) : json(nullptr);
        }
        case FieldKind::Component: {
            Component* c = f.getRef(f.ptr);
            return c ? json(c->GetObject().Path()) : json(nullptr);
        }
        case FieldKind::Template: {
            auto* t = static_cast<TemplateRef*>(f.ptr);
            return t->desc ? json(t->path) : json(nullptr);
        }
        case FieldKind::Clip: {
            auto* c = *static_cast<const AudioClip**>(f.ptr);
            return c ? json(c->name) : json(nullptr);
        }
        case FieldKind::Call: {
            auto* c = static_cast<CallBinding*>(f.ptr);
            return {{"target", c->target ? json(c->target->Path()) : json(nullptr)},
                    {"type", c->type}, {"call", c->operation}, {"arg", ArgJson(c->arg)}};
        }
        case FieldKind::Record: {
            Fields fs;
            f.describe(f.ptr, fs);
            json o = json::object();
            for (auto& sub : fs.items) o[std::string(sub.name)] = FieldJson(sub);
            return o;
        }
        case FieldKind::List: {
            json a = json::array();
            for (std::size_t i = 0, n = f.listSize(f.ptr); i < n; ++i) a.push_back(FieldJson(f.Element(i)));
            return a;
        }
    }
    return nullptr;
}

}  // namespace

std::string DumpState(World& w) {
    json d;
    d["scene"] = {{"name", w.SceneName()}, {"index", w.SceneIndex()}};
    d["time"] = {{"time", w.Time()}, {"realTime", w.RealTime()}, {"frameTime", w.FrameTime()},
                 {"timeScale", w.TimeScale()}, {"frame", w.FrameCount()}, {"physicsStep", w.PhysicsStep()}};
    json prefs = json::object();
    if (w.HasPreferences())
        for (auto& [k, v] : w.Prefs().Values()) prefs[k] = v;
    d["preferences"] = prefs;
    json statics = json::object();
    for (auto& e : Statics::Get().Entries()) statics[std::string(e.name)] = FieldJson(e.field);
    d["statics"] = statics;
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
            for (auto& f : TypeInfo::Of(*c).fields) fields[std::string(f.name)] = FieldJson(TypeInfo::At(f, *c));
            comps.push_back({{"type", std::string(c->TypeName())}, {"enabled", c->Enabled()}, {"fields", fields}});
        }
        j["components"] = comps;
        objects.push_back(std::move(j));
    }
    d["objects"] = objects;
    return d.dump(1);
}

}  // namespace engine
