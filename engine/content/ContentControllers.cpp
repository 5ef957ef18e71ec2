// Animation controller files: read once into a shared controller, checked as a whole.
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimController.h"
#include "engine/content/ContentImpl.h"
#include "engine/content/FieldKinds.h"

namespace engine {

using json = nlohmann::json;

namespace {

// A controller file's values: plain data, so references, calls and templates have no place.
class ControllerSource : public FieldSource {
public:
    // Keeps references to both arguments, so the file name and the document must outlive this
    // object, as they do inside ReadController.
    ControllerSource(const std::string& file, const json& doc) : mFile(file), mDoc(doc) {}

    // "file: state "Walk": key "tracks[0].part"" for a key inside a state, else the key alone.
    std::string Where(const std::string& field) const override {
        constexpr std::string_view kStates = "states[";
        if (field.rfind(kStates, 0) == 0) {
            const std::size_t close = field.find(']');
            // For "states[2].tracks[0].part" the index is 2, and the text after "]." is
            // "tracks[0].part".
            const std::size_t index = std::strtoul(field.c_str() + kStates.size(), nullptr, 10);
            const json& states = mDoc["states"];
            // A state without a usable name is shown by its index, such as "#2". The message may
            // concern a malformed state, so its type is tested before its name is read.
            std::string name = "#" + std::to_string(index);
            if (index < states.size() && states[index].is_object() && states[index].contains("name") &&
                states[index]["name"].is_string())
                name = states[index]["name"].get<std::string>();
            // For "states[2]" alone nothing follows the bracket, and the message names just the
            // state.
            std::string rest = close + 2 <= field.size() ? field.substr(close + 2) : std::string();
            return mFile + ": state \"" + name + "\"" + (rest.empty() ? "" : ": key \"" + rest + "\"");
        }
        return mFile + ": key \"" + field + "\"";
    }
    bool Reference(const FieldInfo&, const std::string&, const std::string& field, std::string& error) override {
        return Refuse(field, error);
    }
    bool CallTarget(CallBinding&, const std::string&, const std::string& field, std::string& error) override {
        return Refuse(field, error);
    }
    bool Template(TemplateRef&, const std::string&, const std::string& field, std::string& error) override {
        return Refuse(field, error);
    }
    bool Controller(ControllerRef&, const std::string&, const std::string& field, std::string& error) override {
        return Refuse(field, error);
    }

private:
    bool Refuse(const std::string& field, std::string& error) const {
        error = Where(field) + ": a controller file holds no references";
        return false;
    }
    const std::string& mFile;
    const json& mDoc;
};

// Fills `out` key by key through its described fields; a key missing from the file leaves that
// field as it was constructed. On failure `out` may be half filled, so the caller must drop it.
bool ReadController(const std::string& file, const json& doc, AnimController& out, std::string& error) {
    if (!doc.is_object()) {
        error = file + ": expected {\"parameters\": [...], \"states\": [...], \"transitions\": [...]}";
        return false;
    }
    ControllerSource source(file, doc);
    Fields fields;
    out.Describe(fields);
    for (auto& [key, value] : doc.items()) {
        const FieldInfo* f = fields.Find(key);
        if (!f) {
            error = file + ": unknown key \"" + key + "\"";
            return false;
        }
        if (!LoadField(source, *f, value, key, error)) return false;
    }
    AnimLists lists;
    // Checked after all keys are loaded, since the check takes the three lists and the default
    // state together.
    lists.Add(out.parameters, out.states, out.transitions);
    std::string where;
    if (CheckLists(lists, out.defaultState, where, error)) {
        // Runs only on states that passed the check.
        PrepareStates(out.states);
        return true;
    }
    // The right side is built before the assignment, so the message from CheckLists is kept behind
    // the file and the place.
    error = file + ": " + where + ": " + error;
    return false;
}

}  // namespace

// Works like LoadTemplate but needs no guard against loops: a controller file cannot name another
// one, because ControllerSource refuses such fields.
bool Content::LoadController(const std::string& path, ControllerRef& out, std::string& error) {
    if (!Impl::InsideFolder(path, "controller", error)) return false;
    if (auto it = mControllers.find(path); it != mControllers.end()) {
        out = {path, it->second};
        return true;
    }
    const std::string file = (mFolder / path).string();
    std::string text;
    json doc;
    if (!Impl::ReadText(mFolder / path, text, error) || !Impl::Parse(text, file, doc, error)) return false;
    auto controller = std::make_shared<AnimController>();
    if (!ReadController(file, doc, *controller, error)) return false;
    // Cached only when the whole file was accepted; later requests for this path share the same
    // controller, held as const.
    mControllers[path] = controller;
    out = {path, controller};
    return true;
}

}  // namespace engine
