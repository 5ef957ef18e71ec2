// The scene tree: scene and template files built into staged objects, templates read, checked
// and cached, references resolved by path once a whole file exists.
#include "engine/scene/Content.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/ContentImpl.h"

namespace engine {

using json = nlohmann::json;

class TemplateDesc {
public:
    std::string file;
    json root;
};

namespace {

constexpr std::size_t kMaxFileBytes = 16u << 20;

}  // namespace

bool Content::Impl::ReadText(const std::filesystem::path& path, std::string& text, std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) { error = path.string() + ": cannot read: " + ec.message(); return false; }
    if (size > kMaxFileBytes) { error = path.string() + ": file too large"; return false; }
    std::ifstream in(path, std::ios::binary);
    if (!in) { error = path.string() + ": cannot open"; return false; }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

bool Content::Impl::Parse(std::string_view text, const std::string& file, json& out, std::string& error) {
    try {
        out = json::parse(text);
        return true;
    } catch (const json::parse_error& e) {
        error = file + ": JSON syntax error at byte " + std::to_string(e.byte) + ": " + e.what();
        return false;
    } catch (const json::exception& e) {
        // A number too large for a double, and the like.
        error = file + ": unreadable JSON: " + e.what();
        return false;
    }
}

std::string Content::Impl::Where(Ctx& c, Object& o, std::string_view field) {
    std::string s = c.file + ": object \"" + o.Path() + "\"";
    if (!field.empty()) s += ": field \"" + std::string(field) + "\"";
    return s;
}

Object* Content::Impl::Resolve(Ctx& c, std::string_view path) {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    Object* o = nullptr;
    for (Object* r : c.roots)
        if (r->name == first) { o = r; break; }
    while (o && slash != std::string_view::npos) {
        path = path.substr(slash + 1);
        slash = path.find('/');
        o = o->Child(path.substr(0, slash));
    }
    return o;
}

Object* Content::Impl::BuildNode(Ctx& c, const json& node, Object* parent, std::string& error) {
    std::string parentPath = parent ? parent->Path() + "/" : "";
    if (!node.is_object()) { error = c.file + ": under \"" + parentPath + "\": an object must be a JSON object"; return nullptr; }
    for (auto& item : node.items()) {
        const std::string key = item.key();
        static const char* kKeys[] = {"name", "tag", "layer", "shown", "position", "rotation",
                                      "scale", "components", "children", "template"};
        if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; })) {
            error = c.file + ": object \"" + parentPath + node.value("name", std::string("?")) +
                    "\": unknown key \"" + key + "\"";
            return nullptr;
        }
    }
    Object* o = nullptr;
    if (node.contains("template")) {
        o = BuildTemplateInstance(c, node["template"], parent, error);
        if (!o) return nullptr;
    } else {
        if (!node.contains("name") || !node["name"].is_string()) {
            error = c.file + ": under \"" + parentPath + "\": an object needs a \"name\"";
            return nullptr;
        }
        o = &c.world.CreateStaged(node["name"].get<std::string>(), parent);
    }
    if (!parent) c.roots.push_back(o);
    if (!ApplyTransform(c, node, *o, error)) return nullptr;
    if (node.contains("components")) {
        const json& comps = node["components"];
        if (!comps.is_array()) { error = Where(c, *o, "components") + ": expected a list"; return nullptr; }
        for (auto& cn : comps)
            if (!ApplyComponent(c, cn, *o, error)) return nullptr;
    }
    if (node.contains("children")) {
        const json& children = node["children"];
        if (!children.is_array()) { error = Where(c, *o, "children") + ": expected a list"; return nullptr; }
        for (auto& ch : children)
            if (!BuildNode(c, ch, o, error)) return nullptr;
    }
    return o;
}

Object* Content::Impl::BuildTemplateInstance(Ctx& c, const json& path, Object* parent, std::string& error) {
    std::string where = c.file + ": under \"" + (parent ? parent->Path() : std::string()) + "\"";
    if (!path.is_string()) { error = where + ": \"template\" must be a file path"; return nullptr; }
    if (c.depth >= kMaxTemplateDepth) { error = where + ": templates nest too deep"; return nullptr; }
    TemplateRef ref;
    std::string why;
    if (!c.content.LoadTemplate(c.world, path.get<std::string>(), ref, why)) { error = where + ": " + why; return nullptr; }
    return BuildDesc(c.world, c.content, *ref.desc, parent, c.depth + 1, error);
}

Object* Content::Impl::BuildDesc(World& w, Content& content, const TemplateDesc& desc, Object* parent, int depth,
                                 std::string& error) {
    Ctx t{w, content, desc.file, depth, {}, {}};
    Object* root = BuildNode(t, desc.root, nullptr, error);
    if (root && !ResolveAll(t, error)) root = nullptr;
    if (!root) {
        for (Object* r : t.roots) w.Discard(*r);
        return nullptr;
    }
    if (parent) {
        // Staged objects: link by hand, no hook runs.
        root->SetParent(parent);
    }
    return root;
}

bool Content::Impl::ResolveAll(Ctx& c, std::string& error) {
    for (auto& r : c.refs)
        if (!r(c, error)) return false;
    c.refs.clear();
    return true;
}

bool Content::Impl::BuildRoots(Ctx& c, const json& doc, std::vector<Object*>& roots, std::string& error) {
    bool ok = true;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = c.file + ": expected {\"objects\": [...]}";
        ok = false;
    }
    if (ok)
        for (auto& [key, value] : doc.items())
            if (key != "objects") { error = c.file + ": unknown key \"" + key + "\""; ok = false; break; }
    if (ok)
        for (auto& node : doc["objects"])
            if (!BuildNode(c, node, nullptr, error)) { ok = false; break; }
    if (ok) ok = ResolveAll(c, error);
    if (!ok) {
        for (Object* r : c.roots) c.world.Discard(*r);
        return false;
    }
    roots = c.roots;
    return true;
}

Content::~Content() = default;

bool Content::Open(std::string& error) {
    std::string text;
    json doc;
    auto buildFile = (mFolder / "build.json").string();
    if (!Impl::ReadText(mFolder / "build.json", text, error) || !Impl::Parse(text, buildFile, doc, error)) return false;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array() || doc["scenes"].empty()) {
        error = buildFile + ": expected {\"scenes\": [\"name\", ...]}";
        return false;
    }
    mBuildList.clear();
    for (auto& s : doc["scenes"]) {
        if (!s.is_string()) { error = buildFile + ": scene names must be texts"; return false; }
        mBuildList.push_back(s.get<std::string>());
    }

    return OpenSounds(error) && OpenMeshes(error);
}

void Content::Attach(World& world) {
    world.SetBuildList(mBuildList);
    world.SetSceneBuilder([this](World& w, const std::string& name, std::vector<Object*>& roots, std::string& error) {
        return BuildScene(w, name, roots, error);
    });
    world.SetTemplateBuilder([this](World& w, const TemplateDesc& desc) -> Object* {
        std::string error;
        Object* o = Impl::BuildDesc(w, *this, desc, nullptr, 0, error);
        if (!o) Log(error);
        return o;
    });
}

bool Content::BuildScene(World& world, const std::string& name, std::vector<Object*>& roots, std::string& error) {
    auto path = mFolder / "scenes" / (name + ".json");
    std::string text;
    if (!Impl::ReadText(path, text, error)) return false;
    return BuildFromText(world, text, path.string(), roots, error);
}

bool Content::BuildFromText(World& world, std::string_view text, const std::string& file,
                            std::vector<Object*>& roots, std::string& error) {
    json doc;
    if (!Impl::Parse(text, file, doc, error)) return false;
    Impl::Ctx c{world, *this, file, 0, {}, {}};
    return Impl::BuildRoots(c, doc, roots, error);
}

bool Content::LoadTemplate(World& world, const std::string& path, TemplateRef& out, std::string& error) {
    // Template paths stay inside the content folder.
    std::filesystem::path rel(path);
    if (path.empty() || rel.is_absolute() || path.find("..") != std::string::npos) {
        error = "template path \"" + path + "\" must be relative to the content folder";
        return false;
    }
    if (auto it = mTemplates.find(path); it != mTemplates.end()) {
        out = {path, it->second};
        return true;
    }
    auto full = mFolder / rel;
    std::string text;
    auto desc = std::make_shared<TemplateDesc>();
    desc->file = full.string();
    if (!Impl::ReadText(full, text, error) || !Impl::Parse(text, desc->file, desc->root, error)) return false;
    // Build it once apart to check it; a template that cannot be built is refused here.
    Object* probe = Impl::BuildDesc(world, *this, *desc, nullptr, 1, error);
    if (!probe) return false;
    world.Discard(*probe);
    mTemplates[path] = desc;
    out = {path, desc};
    return true;
}

}  // namespace engine
