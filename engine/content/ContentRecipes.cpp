// Sound and mesh recipes: "sounds.json" and "meshes.json" read into the clip and mesh libraries.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/render/Mesh.h"
#include "engine/content/Content.h"
#include "engine/content/ContentImpl.h"

namespace engine {

using json = nlohmann::json;

namespace {

// One sound recipe with its layers; `where` names it in messages.
bool ParseSound(const json& s, const std::string& where, SynthRecipe& r, int depth, std::string& error) {
    // Fills `r` from the keys present; the others keep the recipe's defaults. A layer is read by
    // this same function and may hold the same keys, layers of its own included.
    if (!s.is_object()) {
        error = where + ": expected an object";
        return false;
    }
    // A sound itself is at depth 0, so layers may nest four levels below it and the fifth is
    // refused.
    if (depth > 4) {
        error = where + ": layers nest too deep";
        return false;
    }
    for (auto& [key, value] : s.items()) {
        if (key == "name") {
            if (!value.is_string()) {
                error = where + ": \"name\" must be a text";
                return false;
            }
            r.name = value.get<std::string>();
            continue;
        }
        if (key == "wave") {
            // The index found is cast straight to Wave, so this list must keep the order of that
            // enum. A value that is not a text matches none and leaves `found` at -1.
            static const char* kWaves[] = {"sine", "square", "saw", "noise"};
            int found = -1;
            for (int i = 0; i < 4; ++i)
                if (value.is_string() && value.get<std::string>() == kWaves[i]) found = i;
            if (found < 0) {
                error = where + ": \"wave\" must be sine, square, saw or noise";
                return false;
            }
            r.wave = static_cast<Wave>(found);
            continue;
        }
        if (key == "layers") {
            if (!value.is_array()) {
                error = where + ": \"layers\" must be a list";
                return false;
            }
            // Sized once before the loop, so each layer is parsed in place and no reference into
            // the list is lost to growth. Messages count the layers from 1.
            r.layers.resize(value.size());
            for (std::size_t i = 0; i < value.size(); ++i)
                if (!ParseSound(value[i], where + ": layer " + std::to_string(i + 1), r.layers[i], depth + 1, error))
                    return false;
            continue;
        }
        if (key == "seed") {
            long long seed;
            // The upper bound is the largest 32-bit unsigned number, so the cast below loses
            // nothing.
            if (!Content::Impl::Integer(value, 0, 4294967295LL, seed)) {
                error = where + ": \"seed\" must be a whole number from 0 to 4294967295";
                return false;
            }
            r.seed = static_cast<std::uint32_t>(seed);
            continue;
        }
        double d;
        // The keys not handled above are all taken as numbers, and the type is tested first
        // because reading a text as a double throws. An unknown key therefore reaches the "unknown
        // key" message only when its value is a number of 0 or more.
        if (!value.is_number() || !std::isfinite(d = value.get<double>()) || d < 0) {
            error = where + ": \"" + key + "\" must be a number of 0 or more";
            return false;
        }
        if (key == "length") r.length = d;
        else if (key == "frequency") {
            r.frequency = d;
            // Without an end the pitch holds steady: a frequency of 440 alone sets both to 440.
            // The test looks at the whole object, so a given end is kept whichever of the two keys
            // is visited first. An end given alone leaves the start at its default.
            if (!s.contains("frequencyEnd")) r.frequencyEnd = d;
        } else if (key == "frequencyEnd") r.frequencyEnd = d;
        else if (key == "volume") r.volume = d;
        else if (key == "attack") r.attack = d;
        else if (key == "decay") r.decay = d;
        else if (key == "noise") r.noise = d;
        else if (key == "vibrato") r.vibrato = d;
        else if (key == "vibratoDepth") r.vibratoDepth = d;
        else if (key == "lowpass") r.lowpass = d;
        else if (key == "lowpassEnd") r.lowpassEnd = d;
        else if (key == "delay") r.delay = d;
        else {
            error = where + ": unknown key \"" + key + "\"";
            return false;
        }
    }
    return true;
}

// The three numbers are gathered first, so `out` keeps its old value when one of them is bad.
bool ParseVec3(const json& v, Vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    float f[3];
    for (std::size_t i = 0; i < 3; ++i) {
        double d;
        if (!Content::Impl::Number(v[i], d)) return false;
        f[i] = static_cast<float>(d);
    }
    out = {f[0], f[1], f[2]};
    return true;
}

bool ParsePart(const json& p, const std::string& where, MeshPart& part, std::string& error) {
    if (!p.is_object()) {
        error = where + ": expected an object";
        return false;
    }
    // Gives back false in every case, so a caller can set the message and leave in one statement.
    auto bad = [&](const std::string& key, const char* expected) {
        error = where + ": \"" + key + "\" must be " + expected;
        return false;
    };
    for (auto& [key, value] : p.items()) {
        if (key == "shape") {
            // As with the waves, the index is cast to the enum, so the order here must match
            // Shape.
            static const char* kShapes[] = {"box", "sphere", "cylinder", "cone", "plane"};
            int found = -1;
            for (int i = 0; i < 5; ++i)
                if (value.is_string() && value.get<std::string>() == kShapes[i]) found = i;
            if (found < 0) return bad(key, "box, sphere, cylinder, cone or plane");
            part.shape = static_cast<Shape>(found);
        } else if (key == "position" || key == "rotation") {
            if (!ParseVec3(value, key == "position" ? part.position : part.rotation)) return bad(key, "[x, y, z]");
        } else if (key == "size") {
            // The parse comes first, so the comparisons see the new size and not the default. One
            // side of 0 is enough for a refusal: [1, 0, 1] fails.
            if (!ParseVec3(value, part.size) || part.size.x <= 0 || part.size.y <= 0 || part.size.z <= 0)
                return bad(key, "[x, y, z], each above 0");
        } else if (key == "color") {
            if (!Content::Impl::ParseColor(value, part.color)) return bad(key, "[r, g, b(, a)] or \"#rrggbb(aa)\"");
        } else if (key == "segments") {
            long long segments;
            // Three is the fewest sides that can enclose an area.
            if (!Content::Impl::Integer(value, 3, 48, segments)) return bad(key, "a whole number from 3 to 48");
            part.segments = static_cast<int>(segments);
        } else if (key == "taper") {
            // The range is tested on the double and both ends are allowed; the value is narrowed
            // to a float only once it has passed. The jitter below is treated the same way.
            if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 4)
                return bad(key, "a number from 0 to 4");
            part.taper = value.get<float>();
        } else if (key == "jitter") {
            if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 0.5)
                return bad(key, "a number from 0 to 0.5");
            part.jitter = value.get<float>();
        } else if (key == "seed") {
            long long seed;
            if (!Content::Impl::Integer(value, 0, 4294967295LL, seed))
                return bad(key, "a whole number from 0 to 4294967295");
            part.seed = static_cast<std::uint32_t>(seed);
        } else {
            error = where + ": unknown key \"" + key + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

bool Content::OpenSounds(std::string& error) {
    auto soundsFile = mFolder / "sounds.json";
    // The file is optional: a content folder without it opens successfully and adds no sounds.
    if (!std::filesystem::exists(soundsFile)) return true;
    std::string text;
    json doc;
    if (!Impl::ReadText(soundsFile, text, error) || !Impl::Parse(text, soundsFile.string(), doc, error)) return false;
    if (!doc.is_object() || !doc.contains("sounds") || !doc["sounds"].is_array()) {
        error = soundsFile.string() + ": expected {\"sounds\": [...]}";
        return false;
    }
    // Finished clips wait here, so an error in the fifth sound leaves none of the first four in
    // the library.
    std::vector<AudioClip> clips;
    for (auto& s : doc["sounds"]) {
        // Made before the name is checked, so even that error can point at the entry: sound
        // "jump", or sound null when there is no name. The test for an object is needed because
        // `value` throws on any other type.
        std::string where = soundsFile.string() + ": sound " +
                            Impl::Describe(s.is_object() ? s.value("name", json()) : json());
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            error = where + ": needs a \"name\"";
            return false;
        }
        SynthRecipe r;
        if (!ParseSound(s, where, r, 0, error)) return false;
        // The samples are made while the file is being read, so a long list of sounds costs its
        // synthesis time here and not at first play.
        clips.push_back(Synthesize(r));
    }
    // Only a file read whole changes the library.
    for (auto& c : clips) ClipLibrary::Get().Add(std::move(c));
    return true;
}

// Follows the same steps as OpenSounds: an absent file is fine, and the library changes only after
// the last mesh has been read.
bool Content::OpenMeshes(std::string& error) {
    auto meshesFile = mFolder / "meshes.json";
    if (!std::filesystem::exists(meshesFile)) return true;
    std::string text;
    json doc;
    if (!Impl::ReadText(meshesFile, text, error) || !Impl::Parse(text, meshesFile.string(), doc, error)) return false;
    if (!doc.is_object() || !doc.contains("meshes") || !doc["meshes"].is_array()) {
        error = meshesFile.string() + ": expected {\"meshes\": [...]}";
        return false;
    }
    std::vector<Mesh> meshes;
    for (auto& m : doc["meshes"]) {
        std::string where = meshesFile.string() + ": mesh " +
                            Impl::Describe(m.is_object() ? m.value("name", json()) : json());
        if (!m.is_object() || !m.contains("name") || !m["name"].is_string()) {
            error = where + ": needs a \"name\"";
            return false;
        }
        MeshRecipe recipe;
        recipe.name = m["name"].get<std::string>();
        // Keys are checked against the full list, so a misspelled one such as "porp" stops the
        // load and is not silently ignored.
        for (auto& [key, value] : m.items())
            if (key != "name" && key != "parts" && key != "prop") {
                error = where + ": unknown key \"" + key + "\"";
                return false;
            }
        if (m.contains("prop")) {
            if (!m["prop"].is_boolean()) {
                error = where + ": \"prop\" must be true or false";
                return false;
            }
            recipe.prop = m["prop"].get<bool>();
        }
        // An empty list is refused too, so each recipe passed to BuildMesh has at least one part.
        if (!m.contains("parts") || !m["parts"].is_array() || m["parts"].empty()) {
            error = where + ": needs a list of \"parts\"";
            return false;
        }
        for (std::size_t i = 0; i < m["parts"].size(); ++i) {
            // A fresh part each time, so keys left out take the defaults and not the values of the
            // part before.
            MeshPart part;
            if (!ParsePart(m["parts"][i], where + ": part " + std::to_string(i + 1), part, error)) return false;
            recipe.parts.push_back(part);
        }
        meshes.push_back(BuildMesh(recipe));
    }
    // Each mesh is moved out, so the local list holds only emptied meshes afterwards.
    for (auto& m : meshes) MeshLibrary::Get().Add(std::move(m));
    return true;
}

}  // namespace engine
