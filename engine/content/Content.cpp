// The scene tree: scene and template files built into staged objects, templates read, checked
// and cached, references resolved by path once a whole file exists.
#include "engine/content/Content.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/content/ContentImpl.h"
#include "engine/content/Copy.h"

namespace engine {

using json = nlohmann::json;

// A template read once into a prototype: a staged tree in the content's own world, never run,
// from which every copy is made.
class TemplateDesc {
public:
    // The full path, so messages can still name the template once its prototype is gone.
    std::string file;
    Ref<Object> prototype;  // empty once the content that holds it is gone
};

namespace {

constexpr std::size_t kMaxFileBytes = 16u << 20;
// Deeper brackets are refused before parsing: the walks over a parsed value recurse per level.
// Above what the object and value limits allow in a scene file.
constexpr int kMaxTextDepth = 200;

// One pass over the raw text, without recursion. It only counts brackets outside quoted texts;
// mismatched or missing ones are left for the parser to report.
bool CheckNesting(std::string_view text, const std::string& file, std::string& error) {
    int depth = 0;
    int line = 1;
    bool inText = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\n') ++line;
        if (inText) {
            // Skips the character after a backslash, so an escaped quote does not end the text. A
            // line break is not skipped, or the line count would miss it.
            if (ch == '\\' && i + 1 < text.size() && text[i + 1] != '\n') ++i;
            else if (ch == '"') inText = false;
            continue;
        }
        if (ch == '"') inText = true;
        else if (ch == ']' || ch == '}') --depth;
        else if ((ch == '[' || ch == '{') && ++depth > kMaxTextDepth) {
            error = file + ": line " + std::to_string(line) + ": brackets nest deeper than " +
                    std::to_string(kMaxTextDepth) + " levels";
            return false;
        }
    }
    return true;
}

// Builds the document from the parser's events and notes the first key that an object repeats
// (the library's own reader would keep its last value silently). Each event costs the same
// however many values came before it: the library's reader with a callback looks through every
// value of the enclosing list each time an object ends, which made large files slow.
class DocumentReader {
public:
    using json = nlohmann::json;
    explicit DocumentReader(json& root) : mRoot(root) {}

    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(json::number_integer_t v) { return Value(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Value(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Value(v); }
    bool string(json::string_t& v) { return Value(std::move(v)); }
    bool binary(json::binary_t& v) { return Value(std::move(v)); }

    bool start_object(std::size_t) {
        // The pointer stays good while the value is open: a list grows only while it is innermost,
        // so the elements that may move then are already closed, and an object's members do not
        // move when others are added.
        mOpen.push_back(Place(json::value_t::object));
        return true;
    }
    bool key(json::string_t& key) {
        // A repeated key finds the member already there, and the value that follows overwrites it.
        // Parsing goes on, and Parse refuses the document afterwards.
        auto [at, added] = mOpen.back()->get_ref<json::object_t&>().try_emplace(key);
        if (!added && mKey.empty()) {
            mKey = key;
            // Remembers which open object holds the repeat. Objects opened inside it later make
            // mOpen longer, so their ends do not match this depth.
            mDepth = mOpen.size();
        }
        mMember = &at->second;
        return true;
    }
    bool end_object() {
        if (mOpen.size() == mDepth) {
            // The name is looked up only when the object ends, because "name" may stand after the
            // repeated key. In {"tag": 1, "tag": {"x": 2}, "name": "A"} the inner object ends at
            // depth 2 and is passed over; the outer one ends at depth 1 and gives object "A".
            mWhere = Name(*mOpen.back());
            mDepth = 0;  // later objects at this depth are not the one at fault
        }
        mOpen.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        mOpen.push_back(Place(json::value_t::array));
        return true;
    }
    bool end_array() {
        mOpen.pop_back();
        return true;
    }
    // Throws the parser's error on, as the library's own reader does: the caller reads its byte
    // and message.
    template <class Error>
    bool parse_error(std::size_t, const std::string&, const Error& error) {
        // The error's type is a template parameter so that the throw keeps the exact type; Parse
        // has separate handlers for syntax errors and for other exceptions.
        throw error;
    }

    bool Found() const { return !mKey.empty(); }
    std::string Message() const { return "duplicate key \"" + mKey + "\" in " + mWhere; }

private:
    template <class V>
    bool Value(V&& v) {
        Place(std::forward<V>(v));
        return true;
    }
    // Puts a value where the parser stands: the root, the end of the open list, or the member
    // whose key came last.
    template <class V>
    json* Place(V&& v) {
        // Returns where the value now lives, so that start_object and start_array can push it as
        // the innermost open container.
        if (mOpen.empty()) {
            mRoot = json(std::forward<V>(v));
            return &mRoot;
        }
        json& open = *mOpen.back();
        if (open.is_array()) {
            auto& list = open.get_ref<json::array_t&>();
            list.emplace_back(std::forward<V>(v));
            return &list.back();
        }
        *mMember = json(std::forward<V>(v));
        return mMember;
    }

    // Picks the most telling label: an object's name, else a component's type, else a description
    // of the value itself.
    static std::string Name(const json& object) {
        auto name = object.find("name");
        if (name != object.end() && name->is_string()) return "object \"" + name->get<std::string>() + "\"";
        auto type = object.find("type");
        if (type != object.end() && type->is_string()) return "component \"" + type->get<std::string>() + "\"";
        return Content::Impl::Describe(object);
    }

    json& mRoot;
    std::vector<json*> mOpen;  // the lists and objects not yet closed, outermost first
    json* mMember = nullptr;   // the member of the innermost object whose key came last
    std::string mKey;
    std::size_t mDepth = 0;  // the open objects while the one at fault is innermost; 0 once it ends
    std::string mWhere;
};

// An object's name for messages, whatever its "name" holds.
std::string NodeName(const nlohmann::json& node) {
    auto name = node.find("name");
    return name != node.end() && name->is_string() ? name->get<std::string>() : std::string("?");
}

// An object and everything below it.
std::size_t CountTree(const Object& o) {
    // Counts the object itself too: a root with two childless children gives 3.
    std::size_t n = 1;
    for (const Object* child : o.Children()) n += CountTree(*child);
    return n;
}

}  // namespace

bool Content::Impl::ReadText(const std::filesystem::path& path, std::string& text, std::string& error) {
    return ReadWholeText(path, kMaxFileBytes, text, error);
}

// Judges the text of the path alone, without looking at the disk. Two dots anywhere refuse it,
// even inside a file name such as "a..b.json". `what` only words the message.
bool Content::Impl::InsideFolder(const std::string& path, std::string_view what, std::string& error) {
    if (!path.empty() && !std::filesystem::path(path).is_absolute() && path.find("..") == std::string::npos)
        return true;
    error = std::string(what) + " path \"" + path + "\" must be relative to the content folder";
    return false;
}

// `out` is written only on success. The nesting check must come first, since later walks over the
// value recurse once per level.
bool Content::Impl::Parse(std::string_view text, const std::string& file, json& out, std::string& error) {
    if (!CheckNesting(text, file, error)) return false;
    json doc;
    DocumentReader reader(doc);
    try {
        // The result is not read: the reader's handlers return true or throw, so a failure arrives
        // as an exception.
        json::sax_parse(text, &reader);
    } catch (const json::parse_error& e) {
        error = file + ": JSON syntax error at byte " + std::to_string(e.byte) + ": " + e.what();
        return false;
    } catch (const json::exception& e) {
        // A number too large for a double, and the like.
        error = file + ": unreadable JSON: " + e.what();
        return false;
    }
    // Asked only after the whole text has parsed, so a syntax error anywhere is reported before a
    // repeated key.
    if (reader.Found()) {
        error = file + ": " + reader.Message();
        return false;
    }
    out = std::move(doc);
    return true;
}

// The common start of messages, such as: arena.json: object "Base/Door": field "scale". An empty
// field leaves the last part out.
std::string Content::Impl::Where(Ctx& c, Object& o, std::string_view field) {
    std::string s = c.file + ": object \"" + o.Path() + "\"";
    if (!field.empty()) s += ": field \"" + std::string(field) + "\"";
    return s;
}

// Walks a path such as "Base/Door/Handle" from the file's roots, one name per step. Null means
// that a step failed, and `why` then holds the reason.
Object* Content::Impl::Resolve(Ctx& c, std::string_view path, std::string& why) {
    // Each step must name exactly one object: of two siblings of one name, either could be meant.
    auto pick = [&](std::string_view name, Object* under) -> Object* {
        const std::vector<Object*>& list = under ? under->Children() : c.roots;
        // One record per parent, with null standing for the roots. Names and child lists must stay
        // as they are until ResolveAll clears the records, or the index would no longer match the
        // tree.
        Ctx::Siblings& siblings = c.siblings[under];
        Object* found = nullptr;
        bool twice = false;
        // The first lookup under a parent scans the list, so a parent asked once costs no index.
        // The second lookup builds the map, and later ones use it; without it, many references
        // into one long list would take quadratic time.
        if (!siblings.looked) {
            siblings.looked = true;
            for (Object* o : list) {
                if (o->name != name) continue;
                if (found) {
                    twice = true;
                    break;
                }
                found = o;
            }
        } else {
            if (!siblings.named) {
                siblings.named = true;
                siblings.byName.reserve(list.size());
                for (Object* o : list) {
                    auto [entry, added] = siblings.byName.try_emplace(o->name, Ctx::Siblings::Named{o, false});
                    // The first object of a name stays in the entry and is marked. Siblings
                    // sharing a name are an error only when a path asks for that name.
                    if (!added) entry->second.twice = true;
                }
            }
            if (auto it = siblings.byName.find(name); it != siblings.byName.end()) {
                found = it->second.object;
                twice = it->second.twice;
            }
        }
        if (twice) {
            why = "path \"" + std::string(path) + "\" is ambiguous: two objects named \"" + std::string(name) + "\" " +
                  (under ? "under \"" + under->Path() + "\"" : std::string("at the top"));
            return nullptr;
        }
        if (!found) why = "no object at path \"" + std::string(path) + "\"";
        return found;
    };
    std::size_t start = 0;
    std::size_t slash = path.find('/');
    Object* o = pick(path.substr(0, slash), nullptr);
    while (o && slash != std::string_view::npos) {
        start = slash + 1;
        slash = path.find('/', start);
        // For "A/B/C" the first slash is at 1, so start is 2, the next slash is at 3 and the piece
        // is "B", of length 1. Without a further slash the piece runs to the end.
        o = pick(path.substr(start, slash == std::string_view::npos ? slash : slash - start), o);
    }
    return o;
}

// Makes one object and, by recursion, its children. On failure it returns null and leaves what it
// has built in place: BuildRoots and BuildPrototype then hand c.roots to Discard, so nothing is
// undone here.
Object* Content::Impl::BuildNode(Ctx& c, const json& node, Object* parent, std::string& error) {
    // The parent's path only for a message: making it for every object is quadratic in depth.
    auto under = [&] { return c.file + ": under \"" + (parent ? parent->Path() + "/" : std::string()) + "\""; };
    if (!node.is_object()) {
        error = under() + ": an object must be a JSON object";
        return nullptr;
    }
    auto named = [&] {
        return c.file + ": object \"" + (parent ? parent->Path() + "/" : std::string()) + NodeName(node) + "\"";
    };
    // Roots stand at depth 0, so the deepest allowed object is at kMaxObjectDepth - 1.
    if (c.objectDepth >= kMaxObjectDepth) {
        error = named() + ": objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels";
        return nullptr;
    }
    for (auto& item : node.items()) {
        const std::string& key = item.key();
        static const char* kKeys[] = {"name",     "tag",   "layer",      "shown",    "position",
                                      "rotation", "scale", "components", "children", "template"};
        // Keys are checked before anything is made, so a misspelt key is refused instead of being
        // silently ignored.
        if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; })) {
            error = named() + ": unknown key \"" + key + "\"";
            return nullptr;
        }
    }
    Object* o = nullptr;
    if (node.contains("template")) {
        // The copy comes first; the node's own transform, components and children are then applied
        // on top of it. "name" is required only where there is no template.
        o = BuildTemplateInstance(c, node["template"], parent, error);
        if (!o) return nullptr;
        // The copy's root is left out here because the shared increment below counts it: a
        // template of 5 objects adds 4 here and 1 there.
        c.objects += CountTree(*o) - 1;
    } else {
        if (!node.contains("name") || !node["name"].is_string()) {
            error = under() + ": an object needs a \"name\"";
            return nullptr;
        }
        o = &c.world.CreateStaged(node["name"].get<std::string>(), parent);
    }
    // Recorded before any step below can fail, or the caller's Discard would miss this root.
    // Children are reached through their parents and are not listed.
    if (!parent) c.roots.push_back(o);
    if (++c.objects > kMaxSceneObjects) {
        error = Where(c, *o, "") + ": the file makes more than " + std::to_string(kMaxSceneObjects) +
                " objects, its template copies' included";
        return nullptr;
    }
    if (!ApplyTransform(c, node, *o, error)) return nullptr;
    if (node.contains("components")) {
        const json& comps = node["components"];
        if (!comps.is_array()) {
            error = Where(c, *o, "components") + ": expected a list";
            return nullptr;
        }
        for (auto& cn : comps)
            if (!ApplyComponent(c, cn, *o, error)) return nullptr;
    }
    if (node.contains("children")) {
        const json& children = node["children"];
        if (!children.is_array()) {
            error = Where(c, *o, "children") + ": expected a list";
            return nullptr;
        }
        // Not set back when a child fails, since the whole build is given up then and the context
        // with it.
        ++c.objectDepth;
        for (auto& ch : children)
            if (!BuildNode(c, ch, o, error)) return nullptr;
        --c.objectDepth;
    }
    return o;
}

// Loads the template, which on first use builds its prototype through BuildNode again with a
// context of its own, then copies that prototype under `parent` in this context's world.
Object* Content::Impl::BuildTemplateInstance(Ctx& c, const json& path, Object* parent, std::string& error) {
    auto where = [&] { return c.file + ": under \"" + (parent ? parent->Path() : std::string()) + "\""; };
    if (!path.is_string()) {
        error = where() + ": \"template\" must be a file path";
        return nullptr;
    }
    // The depth is 0 for a scene file. For a template being built it is the number of templates on
    // the way, itself included.
    if (c.depth >= kMaxTemplateDepth) {
        error = where() + ": templates nest too deep";
        return nullptr;
    }
    TemplateRef ref;
    std::string why;
    if (!c.content.LoadTemplate(path.get<std::string>(), ref, why)) {
        error = where() + ": " + why;
        return nullptr;
    }
    Object* copy = CopyTree(*ref.desc->prototype, c.world, parent, why);
    if (!copy) error = where() + ": " + why;
    return copy;
}

// Builds a template's tree in the world that holds prototypes. The context is new, so reference
// paths start at the template's own root and cannot reach the file that uses it. ValidateScene is
// not run here, as there is no scene around the template yet.
Object* Content::Impl::BuildPrototype(World& w, Content& content, const std::string& file, const json& root, int depth,
                                      std::string& error) {
    Ctx t{w, content, file, depth, {}, {}, {}, 0, {}, 0, {}};
    Object* built = BuildNode(t, root, nullptr, error);
    // BuildNode may have recorded a root and still failed, so the discard below goes by t.roots
    // and not by the returned pointer.
    if (built && (!ResolveAll(t, error) || !ValidateAll(t, error))) built = nullptr;
    if (!built) {
        w.Discard(t.roots);
        return nullptr;
    }
    return built;
}

// Runs the lookups put off while building; they wait until the file's objects all exist, so a
// reference may name one that comes later. It stops at the first failure.
bool Content::Impl::ResolveAll(Ctx& c, std::string& error) {
    bool ok = true;
    for (auto& r : c.refs)
        if (!r(c, error)) {
            ok = false;
            break;
        }
    c.refs.clear();
    // The records hold object pointers and names from this moment's tree, so they are dropped on
    // success and failure alike.
    c.siblings.clear();
    return ok;
}

// Checks components against the whole set of roots. It goes through c.scene, which ValidateAll
// fills, so it must run after that.
bool Content::Impl::ValidateScene(Ctx& c, std::string& error) {
    for (Component* comp : c.scene) {
        std::string field, why;
        if (comp->ValidateInScene(c.file, c.roots, field, why)) continue;
        error = Where(c, comp->GetObject(), std::string(comp->TypeName()) + (field.empty() ? "" : "." + field)) + ": " +
                why;
        return false;
    }
    return true;
}

bool Content::Impl::ValidateAll(Ctx& c, std::string& error) {
    // Copied before c.made is cleared below; otherwise ValidateScene would have nothing to go
    // through.
    c.scene.insert(c.scene.end(), c.made.begin(), c.made.end());
    for (Component* comp : c.made) {
        std::string field, why;
        if (comp->Validate(field, why)) continue;
        error = Where(c, comp->GetObject(), std::string(comp->TypeName()) + (field.empty() ? "" : "." + field)) + ": " +
                why;
        return false;
    }
    c.made.clear();
    return true;
}

// All or nothing: `roots` is set only once every step has passed, and on any failure the staged
// objects are discarded. An empty "objects" list is accepted and gives no roots.
bool Content::Impl::BuildRoots(Ctx& c, const json& doc, std::vector<Object*>& roots, std::string& error) {
    bool ok = true;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = c.file + ": expected {\"objects\": [...]}";
        ok = false;
    }
    if (ok)
        for (auto& [key, value] : doc.items())
            if (key != "objects") {
                error = c.file + ": unknown key \"" + key + "\"";
                ok = false;
                break;
            }
    if (ok)
        for (auto& node : doc["objects"])
            if (!BuildNode(c, node, nullptr, error)) {
                ok = false;
                break;
            }
    // The order matters: the checks may look at references, so these are resolved first, and the
    // scene check needs the list that ValidateAll makes. The first failure ends the chain with its
    // message.
    if (ok) ok = ResolveAll(c, error) && ValidateAll(c, error) && ValidateScene(c, error);
    if (!ok) {
        c.world.Discard(c.roots);
        return false;
    }
    roots = c.roots;
    return true;
}

// Members are destroyed in reverse order, so the prototypes' world goes before the template cache.
// A TemplateRef held elsewhere keeps its TemplateDesc alive, but the prototype in it is then
// empty.
Content::~Content() = default;

// The build list must name at least one scene. It is replaced, not added to, when Open is called
// again.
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
        if (!s.is_string()) {
            error = buildFile + ": scene names must be texts";
            return false;
        }
        mBuildList.push_back(s.get<std::string>());
    }
    // Set back to the default first, so a value from an earlier Open does not linger when the key
    // is absent.
    mQueriesHitTriggers = true;
    if (doc.contains("queriesHitTriggers")) {
        if (!doc["queriesHitTriggers"].is_boolean()) {
            error = buildFile + ": queriesHitTriggers: expected true or false";
            return false;
        }
        mQueriesHitTriggers = doc["queriesHitTriggers"].get<bool>();
    }

    return OpenSounds(error) && OpenMeshes(error) && OpenBindings(error);
}

// "input.json": the actions' bindings; without one the built-in bindings hold.
bool Content::OpenBindings(std::string& error) {
    const auto file = mFolder / "input.json";
    std::error_code ec;
    // Reset before looking for the file, so opening again without one returns to the built-in
    // bindings.
    mBindings = Bindings{};
    if (!std::filesystem::exists(file, ec)) return true;
    std::string text;
    if (!Impl::ReadText(file, text, error)) return false;
    return Bindings::Parse(text, file.string(), mBindings, error);
}

// Call it after Open; before that the build list is empty and the other settings are defaults.
void Content::Attach(World& world) {
    world.SetBuildList(mBuildList);
    world.Module<engine::Input>().SetBindings(mBindings);
    world.Module<engine::PhysicsWorld>().queriesHitTriggers = mQueriesHitTriggers;
    // Captures this content by pointer, so the content must outlive any scene load the world makes
    // through it.
    world.SetSceneBuilder([this](World& w, const std::string& name, std::vector<Object*>& roots, std::string& error) {
        return BuildScene(w, name, roots, error);
    });
    // Captures nothing and works from the descriptor alone, so it can still be called when the
    // content is gone; the empty prototype is then logged and null returned.
    world.SetTemplateBuilder([](World& w, const TemplateDesc& desc) -> Object* {
        Object* prototype = desc.prototype.get();
        if (!prototype) {
            Log(desc.file + ": the content that read this template is gone");
            return nullptr;
        }
        std::string error;
        Object* o = CopyTree(*prototype, w, nullptr, error);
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

bool Content::BuildFromText(World& world, std::string_view text, const std::string& file, std::vector<Object*>& roots,
                            std::string& error) {
    json doc;
    if (!Impl::Parse(text, file, doc, error)) return false;
    // Depth 0 marks a file that is not itself a template.
    Impl::Ctx c{world, *this, file, 0, {}, {}, {}, 0, {}, 0, {}};
    return Impl::BuildRoots(c, doc, roots, error);
}

// The cache key is the path as written, so two spellings of one file are read and built
// separately.
bool Content::LoadTemplate(const std::string& path, TemplateRef& out, std::string& error) {
    if (!Impl::InsideFolder(path, "template", error)) return false;
    std::filesystem::path rel(path);
    // Only finished templates are in the cache, so a hit cannot be part of a loop.
    if (auto it = mTemplates.find(path); it != mTemplates.end()) {
        out = {path, it->second};
        return true;
    }
    // A template on the way to being checked that is asked for again copies itself without end.
    for (std::size_t i = 0; i < mLoading.size(); ++i) {
        if (mLoading[i] != path) continue;
        error = "templates copy each other without end: ";
        // Lists just the loop: with A, B and C loading, in that order, and B asked for again, the
        // message ends in "B -> C -> B" and leaves A out.
        for (std::size_t j = i; j < mLoading.size(); ++j) error += mLoading[j] + " -> ";
        error += path;
        return false;
    }
    auto full = mFolder / rel;
    std::string text;
    json root;
    auto desc = std::make_shared<TemplateDesc>();
    desc->file = full.string();
    if (!Impl::ReadText(full, text, error) || !Impl::Parse(text, desc->file, root, error)) return false;
    // Built once, as deep as it will be copied; a template that cannot be built is refused here.
    if (!mPrototypes) mPrototypes = std::make_unique<World>();
    // Entered before building, because BuildNode comes back here for templates inside this one,
    // and that is how a loop is noticed. The list's size, now at least 1, is also the depth passed
    // on.
    mLoading.push_back(path);
    Object* prototype = Impl::BuildPrototype(*mPrototypes, *this, desc->file, root, static_cast<int>(mLoading.size()),
                                             error);
    // Removed on failure too, or the next request for this path would be taken for a loop.
    mLoading.pop_back();
    if (!prototype) return false;
    desc->prototype = prototype;
    // Stored only after a full build, so a refused file is read afresh the next time it is asked
    // for.
    mTemplates[path] = desc;
    out = {path, desc};
    return true;
}

const Object* TemplatePrototype(const TemplateRef& t) { return t.desc ? t.desc->prototype.get() : nullptr; }

}  // namespace engine
