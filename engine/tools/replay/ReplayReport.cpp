/*
 * Turns a mismatch between two runs into readable lines. DescribeMismatch compares the object
 * hashes by index, names the objects that differ through the live world, and collects their paths.
 * Given the recording's dump, it dumps the live world too and passes both to DiffDumps, limited to
 * those paths; without one it can only print the fields as replayed. The world must still be in
 * the state that the replayed hashes were taken from, as indices and values are read from it.
 */
#include "engine/tools/replay/ReplayReport.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tools/Dump.h"
#include "engine/content/FieldKinds.h"

namespace engine {

using json = nlohmann::json;

namespace {

// Further differing objects are summed up in one line, so that an early divergence does not flood
// the output.
constexpr std::size_t kMostObjects = 12;

std::string Hex(std::uint64_t v) {
    // Sixteen digits and the terminator take 17 of the 20 characters.
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// Cuts a long value to 117 characters and three dots, 120 in all. Only the printing is cut:
// DiffValues compares the whole values first.
std::string Short(const json& j) {
    std::string s = j.dump();
    return s.size() > 120 ? s.substr(0, 117) + "..." : s;
}

// Objects by path; a path that several objects share gets "#2", "#3" after the first.
std::map<std::string, const json*> ByPath(const json& dump) {
    std::map<std::string, const json*> out;
    if (!dump.contains("objects") || !dump["objects"].is_array()) return out;
    for (const json& o : dump["objects"]) {
        std::string path = o.value("path", "");
        std::string key = path;
        // Three objects at "Level/Enemy" become "Level/Enemy", "Level/Enemy#2" and "Level/Enemy#3"
        // in dump order, so the two dumps pair them by that order. The map points into `dump`,
        // which must outlive it.
        for (int n = 2; out.count(key); ++n) key = path + "#" + std::to_string(n);
        out[key] = &o;
    }
    return out;
}

void DiffValues(const std::string& where, const json& a, const json& b, std::string& out) {
    if (a == b) return;
    out += "  " + where + ": recorded " + Short(a) + ", replayed " + Short(b) + "\n";
}

// A key that only one side has is compared with null, so it shows up as a difference instead of
// being skipped.
void DiffObject(const std::string& path, const json& a, const json& b, std::string& out) {
    for (const char* key : {"tag", "shown", "position", "rotation", "rect"})
        if (a.contains(key) || b.contains(key))
            DiffValues(path + ": " + key, a.value(key, json()), b.value(key, json()), out);
    const json none = json::array();
    const json& ca = a.contains("components") ? a["components"] : none;
    const json& cb = b.contains("components") ? b["components"] : none;
    // Components are paired by index, not by type. With A, B recorded and only B replayed, index 0
    // reports A against B and index 1 reports B against none; the fields of such pairs are not
    // compared, as they belong to different types.
    for (std::size_t i = 0; i < std::max(ca.size(), cb.size()); ++i) {
        if (i >= ca.size() || i >= cb.size() || ca[i].value("type", "") != cb[i].value("type", "")) {
            out += "  " + path + ": component " + std::to_string(i) + ": recorded " +
                   (i < ca.size() ? ca[i].value("type", "?") : "none") + ", replayed " +
                   (i < cb.size() ? cb[i].value("type", "?") : "none") + "\n";
            continue;
        }
        const std::string type = ca[i].value("type", "");
        DiffValues(path + ": " + type + ".enabled", ca[i].value("enabled", json()), cb[i].value("enabled", json()),
                   out);
        const json& fa = ca[i].contains("fields") ? ca[i]["fields"] : json::object();
        const json& fb = cb[i].contains("fields") ? cb[i]["fields"] : json::object();
        // The first pass covers the recorded fields, with null for those the replay lacks; the
        // second adds only the fields that the recording lacks, so no field is reported twice.
        for (auto it = fa.begin(); it != fa.end(); ++it)
            DiffValues(path + ": " + type + "." + it.key(), it.value(), fb.value(it.key(), json()), out);
        for (auto it = fb.begin(); it != fb.end(); ++it)
            if (!fa.contains(it.key())) DiffValues(path + ": " + type + "." + it.key(), json(), it.value(), out);
    }
}

}  // namespace

std::string DiffDumps(const std::string& recordedDump, const std::string& replayedDump,
                      const std::vector<std::string>& paths) {
    // Parsing without exceptions gives a discarded value for bad text, which the next lines turn
    // into a message. An empty result therefore means that nothing compared differs.
    json a = json::parse(recordedDump, nullptr, false), b = json::parse(replayedDump, nullptr, false);
    if (a.is_discarded() || !a.is_object()) return "  the recording's dump is not a state dump\n";
    if (b.is_discarded() || !b.is_object()) return "  the replay's dump is not a state dump\n";
    std::string out;
    for (const char* section : {"scene", "time", "preferences", "statics"}) {
        const json& sa = a.value(section, json::object());
        const json& sb = b.value(section, json::object());
        if (!sa.is_object() || !sb.is_object()) continue;
        for (auto it = sa.begin(); it != sa.end(); ++it)
            DiffValues(std::string(section) + "." + it.key(), it.value(), sb.value(it.key(), json()), out);
        for (auto it = sb.begin(); it != sb.end(); ++it)
            if (!sa.contains(it.key())) DiffValues(std::string(section) + "." + it.key(), json(), it.value(), out);
    }
    auto oa = ByPath(a), ob = ByPath(b);
    auto wanted = [&](const std::string& key) {
        if (paths.empty()) return true;
        // The number added by ByPath is dropped before the comparison: asking for "Level/Enemy"
        // also takes "Level/Enemy#2", since the caller's paths carry no such numbers.
        std::string path = key.substr(0, key.find('#'));
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    };
    for (auto& [key, o] : oa) {
        if (!wanted(key)) continue;
        auto other = ob.find(key);
        if (other == ob.end()) out += "  " + key + ": only in the recording\n";
        else DiffObject(key, *o, *other->second, out);
    }
    for (auto& [key, o] : ob)
        if (wanted(key) && !oa.count(key)) out += "  " + key + ": only in the replay\n";
    return out;
}

std::string DescribeMismatch(World& world, std::uint64_t frame, const StateHashes& recorded,
                             const StateHashes& replayed, const std::string& recordedDump) {
    std::string out = "the replay parts from its recording at frame " + std::to_string(frame) + ": recorded state " +
                      Hex(recorded.state) + ", replayed " + Hex(replayed.state) + "\n";
    // The hashes carry no names. Index i in the replayed hashes is taken to be objects[i], which
    // holds only while both follow the world's order.
    std::vector<Object*> objects = world.AllObjects();
    if (recorded.objects.size() != replayed.objects.size())
        out += "  the recording has " + std::to_string(recorded.objects.size()) + " objects, the replay " +
               std::to_string(replayed.objects.size()) + "\n";
    std::vector<std::string> paths;
    std::size_t shown = 0;
    const std::size_t n = std::max(recorded.objects.size(), replayed.objects.size());
    for (std::size_t i = 0; i < n; ++i) {
        bool both = i < recorded.objects.size() && i < replayed.objects.size();
        if (both && recorded.objects[i] == replayed.objects[i]) continue;
        // Twelve objects are printed; the thirteenth only sets off the closing line.
        if (++shown > kMostObjects) {
            out += "  (more objects differ)\n";
            break;
        }
        // An object that only the recording has can't be named, as there is no live object to ask,
        // so its index stands in and no path is collected.
        if (i >= replayed.objects.size() || i >= objects.size()) {
            out += "  object " + std::to_string(i) + ": only in the recording\n";
            continue;
        }
        Object& o = *objects[i];
        paths.push_back(o.Path());
        out += "  object " + paths.back() + ": " + (both ? "differs" : "only in the replay") + "\n";
        // With a dump at hand the differing fields are listed further down. Without one, a hash
        // tells only that something in the object differs, so every field is printed for the
        // reader to judge.
        if (!recordedDump.empty()) continue;
        for (auto& c : o.Components())
            for (const FieldInfo& f : TypeInfo::Of(*c).fields)
                out += "    " + std::string(c->TypeName()) + "." + std::string(f.name) + " = " +
                       Short(SaveField(TypeInfo::At(f, *c))) + "\n";
    }
    // The state hash also covers values outside the objects, so it can differ while the object
    // hashes agree.
    if (shown == 0)
        out +=
            "  every object matches: the time, the scene, the random generator, the preferences or a "
            "process-wide value differs\n";
    if (recordedDump.empty()) {
        out += "  (for the fields that differ: write the recording's state at this frame with --dump-frame " +
               std::to_string(frame) + " --dump FILE, and verify --against FILE)\n";
        return out;
    }
    out += "fields that differ (recorded, replayed):\n";
    // If no path was collected, the empty list makes DiffDumps compare all objects, along with the
    // sections outside them.
    std::string diff = DiffDumps(recordedDump, DumpState(world), paths);
    out += diff.empty() ? "  none in the dump\n" : diff;
    return out;
}

}  // namespace engine
